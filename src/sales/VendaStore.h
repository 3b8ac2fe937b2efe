#pragma once

#include "Money.h"
#include "TotaisVenda.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Database;
class Table;

// Store functions of the sales window: the items' values, the receivable written for a finished
// sale and the supervisor's password.
namespace VendaStore
{

// The QTD and Punitario of every item of one order; a line with either blank stays blank.
QList<TotaisVenda::Item> itens(Database &db, const QVariant &link);

// The tbreceber row that a finished sale writes.
struct ContaReceber {
    QDate dataEmissao;
    QDate dataVencimento;
    QVariant pedido;  // the order's key (Chave): its identity, whatever its number
    QVariant codigo;  // the order number
    QString fantasia; // the customer's name, cut to the field's 30 characters
    QString nome;     // "Pedido de Venda" (paid) or "PEDIDO DE VENDA" (not paid)
    Money valorDocumento;
    QDate dataPagamento; // blank leaves the row open
    QString emitente;    // payment form; blank for an unpaid sale

    // From the current row of a tbControle view.
    static ContaReceber daVenda(const Table &controle, bool pago);
};

// The duplicate test: whether the order already has its receivable, found by the order's key
// (ChavePedido). A receivable written before the key was kept has none: for those, one row
// that a sale wrote with the order's number, due date and customer name counts.
bool contaJaExiste(Database &db, const ContaReceber &conta);
void incluiConta(Database &db, const ContaReceber &conta);

// The password check for the supervisor's row of USUARIOS (LOGIN "SUP"). `usuarios` is an
// open view of the users table; false when there is no such row.
bool senhaSupervisorConfere(Table &usuarios, const QString &digitada);

} // namespace VendaStore
