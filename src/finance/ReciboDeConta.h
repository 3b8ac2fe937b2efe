#pragma once

#include "Money.h"

#include <QString>
#include <QVariant>

#include <optional>

struct AppContext;
class QWidget;

// What the receivables window hands to the receipts window for the entry on its screen.
// Everything is optional: an empty hand-over opens the receipt page as it stands.
struct DadosRecibo {
    QString pagador;    // payer ("Recebi(emos)")
    QString cpfPagador; // payer's CPF or CNPJ
    QString endereco;   // payer's address
    QString referente;  // what the payment is for
    std::optional<Money> valor;
    QVariant codigoCliente; // customer code, when the entry has one

    bool vazio() const
    {
        return pagador.isEmpty() && cpfPagador.isEmpty() && endereco.isEmpty() &&
               referente.isEmpty() && !valor && codigoCliente.isNull();
    }
};

// The receivables window's "Recibo" button: the receipts window on its receipt page, the
// customer search off. With values, a new receipt is started with them, its amount written
// out in words and dated today; nothing is stored until the operator saves it. Runs modally.
void abrirReciboDeConta(AppContext &ctx, QWidget *parent, const DadosRecibo &dados = {});
