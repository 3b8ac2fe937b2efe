#pragma once

#include <QComboBox>

#include <functional>

// A list of salesperson short names that its window refills just before it drops down, so a
// salesperson registered meanwhile is there.
class ListaVendedores : public QComboBox
{
    Q_OBJECT
public:
    explicit ListaVendedores(QWidget *parent = nullptr) : QComboBox(parent) {}

    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};
