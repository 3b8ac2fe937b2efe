#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class TF_ajudaos;
}

// Help of the sales window: how to work it and its keys.
class TF_ajudaos : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ajudaos(QWidget *parent = nullptr);
    ~TF_ajudaos() override;

private:
    std::unique_ptr<Ui::TF_ajudaos> m_ui;
};
