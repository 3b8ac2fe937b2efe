#pragma once

#include <QGroupBox>

#include <memory>

class FormBinder;
namespace Ui
{
class PainelEndereco;
}

// The delivery panel of the sales window (F4): the order's phone numbers, delivery address,
// notes, delivery day and time and the quote's validity.
class PainelEndereco : public QGroupBox
{
    Q_OBJECT
public:
    explicit PainelEndereco(QWidget *parent = nullptr);
    ~PainelEndereco() override;

    // Binds the fields to the current order through the window's binder.
    void liga(FormBinder &binder);
    // The fields whose entering reminds the operator of a finished order.
    QList<QObject *> campos() const;

Q_SIGNALS:
    // "Sair e Salvar".
    void sairSalvar();

private:
    std::unique_ptr<Ui::PainelEndereco> m_ui;
};
