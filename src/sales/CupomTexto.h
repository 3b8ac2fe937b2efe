#pragma once

#include "ConfigIni.h"
#include "Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The plain-text receipt of an order (F12 in the sales window), for a narrow non-fiscal
// printer: the company header of CONFIG.INI, the order, its items and totals, in condensed
// print (0x0F on, 0x12 off for the three totals), lines ending in CR LF, five empty lines to
// the tear bar. Widths count characters, whatever the code page makes of them.
namespace CupomTexto
{

// One item row as the order's item view holds it.
struct Item {
    std::optional<double> quantidade;   // QTD
    QString descricao;                  // Conteúdo
    std::optional<Money> precoUnitario; // Punitario
    std::optional<Money> subtotal;      // QTD x Punitario
};

// The order row and what the sales window shows of it.
struct Pedido {
    QVariant numero;  // Nº Controle; null prints no number
    QString cliente;  // Nome
    Money subtotal;   // Pago
    Money desconto;   // Valor2
    Money total;      // Valor
    QString vendedor; // the text of the salesperson box
    QList<Item> itens;
};

// The receipt as text, with the printer's control characters in it.
QString texto(const Pedido &pedido, const ConfigIni &config, const QDateTime &agora);
// The same as the printer's bytes, in the code page CONFIG.INI names (CODEPAGE; Windows-1252
// when it names none of those known).
QByteArray bytes(const Pedido &pedido, const ConfigIni &config, const QDateTime &agora);

} // namespace CupomTexto
