#pragma once

#include <QComboBox>

#include <functional>

// A combo box that lets its window refill the list just before it drops down.
class ListaProdutos : public QComboBox
{
    Q_OBJECT
public:
    explicit ListaProdutos(QWidget *parent = nullptr) : QComboBox(parent) {}

    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};
