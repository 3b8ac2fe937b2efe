#pragma once

#include <QFrame>

#include <memory>

class Dialogs;
class FormBinder;
class Money;
class Table;
namespace Ui
{
class PainelValorRecebido;
}

// The amount-received panel of the sales window, shown once a sale is finished: the amount
// to pay, the items' total, the amount the customer hands over and the change.
class PainelValorRecebido : public QFrame
{
    Q_OBJECT
public:
    explicit PainelValorRecebido(QWidget *parent = nullptr);
    ~PainelValorRecebido() override;

    // The order view whose total is to be paid, and the window's boxes.
    void liga(Table &controle, Dialogs &dialogs, FormBinder &binder);

    // The items' sum of the last totals computation ("Valor Total").
    void mostraSoma(const Money &soma);
    // Shows the panel; "Sair (F10)" works from now on.
    void abre();
    void habilitaSaida();
    // The amount handed over is typed next.
    void focaValor();
    // "Sair (F10)" and "X": clear the amounts and close.
    void Bt_FinalizarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EditValorRecebidoChange(const QString &text);
    void EditValorRecebidoEnter();
    // The change of the amount typed; false (and the operator told) when it cannot be read.
    bool confereValor();
    void Calcula_ReceberExecute();

    std::unique_ptr<Ui::PainelValorRecebido> m_ui;
    Table *m_controle = nullptr;
    Dialogs *m_dialogs = nullptr;
};
