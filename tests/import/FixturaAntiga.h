/*
 * Writes a folder of Paradox tables, a CONFIG.INI and a pick list that the import tests read back
 * and compare value by value. escreve builds each table with EscritorParadox, one writer per file.
 * The helper functions build the memo and the bitmaps, and the tests call them again to rebuild
 * the expected values. The numbers are chosen to agree with one another: item prices add up to the
 * order totals, and the product's stock matches its sales.
 */
#pragma once

// A small older installation written with pxlib: the tables the import tests read, with the
// values they check.

#include "EscritorParadox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace FixturaAntiga
{

// Password of the protected usuarios.db. The tests' Importa answers with it by default, and
// protegidaComMemoEFigura reuses it for the tables it rewrites as protected.
inline const QByteArray kSenhaUsuarios = "abcd";
// A memo longer than its part in the row (one character) and than a sub-allocated slot.
inline QString memoLongo()
{
    // 300 'm' plus " fim" makes 304 characters. Mensagem01 and Obs keep only one character of
    // their memo in the row.
    return QString(300, u'm') + QStringLiteral(" fim");
}

// A real bitmap, larger than one block of the .MB file.
inline QByteArray bmpGrande()
{
    // Filled with one colour and saved as BMP into memory. The tests compare the imported bytes
    // with a fresh call and check that the decoded size is still 48 by 40.
    QImage img(48, 40, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 40));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return b;
}

// A 4 by 3 bitmap, stored beside the large one in the same row of LOGO.DB.
inline QByteArray bmpPequeno()
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return b;
}

// The tables, in the letter cases an installation may have: two orders (a sale of 3 units and
// a quote of 2 of the same product), a product of 10 received, receivables, users, a customer
// in CP850 and one whose name is wider than the program's field, pictures and permissions.
inline void escreve(const QString &pasta)
{
    // Creates the folder, parents included, if it does not exist yet.
    QDir().mkpath(pasta);
    auto em = [&](const char *nome) { return QDir(pasta).filePath(QLatin1String(nome)); };
    {
        // Each writer sits in its own block, so it goes out of scope before the next table is
        // started.
        EscritorParadox t(em("TBCONTROLE.DB"),
                          {pxAuto("Chave"), pxDate("Data"), pxAlpha("Nome", 50),
                           pxMoney("Valor"), pxMoney("Pago"), pxNumber("N\xBA Controle"),
                           pxAlpha("Status", 100), pxNumber("Valor2"), pxDate("Datevento"),
                           pxTime("Horadaentrega"), pxLong("Codigo"),
                           pxAlpha("Negocia\xE7\xE3o", 255), pxMemo("Mensagem01", 1),
                           pxAlpha("Extra", 10), pxAlpha("MODELO", 100)});
        // Nome and Negociação go in as raw bytes, and the tests expect them back as "João Ação €"
        // and "Entregar à tarde". Pago 1244.5677 is 3 × 333.3333 + 1 × 244.5678 from the items
        // linked to 41. Valor 1234.5677 is that sum less the 10 in Valor2.
        t.linha({41, QDate(2019, 5, 2), QByteArray("Jo\xE3o A\xE7\xE3o \x80"), 1234.5677,
                 1244.5677, 7, QStringLiteral("Pedido de Venda"), 10.0, QVariant(),
                 QTime(14, 30), 12, QByteArray("Entregar \xE0 tarde"), memoLongo(),
                 QStringLiteral("x"), QStringLiteral("FINALIZADO")});
        // "Or\xE7" "amento" is split because the hex escape would otherwise swallow the following
        // 'a'. This quote's one item, 2 × 10, gives both Valor and Pago 20.
        t.linha({42, QDate(2019, 5, 3), QStringLiteral("MARIA"), 20.0, 20.0, 8,
                 QByteArray("Or\xE7" "amento"), 0.0, QDate(2019, 6, 3), QVariant(), 13,
                 QVariant(), QVariant(), QVariant(), QStringLiteral("EM ABERTO")});
    }
    {
        // "Conte\xFA" "do" is split for the same reason: 'd' is a hex digit.
        EscritorParadox t(em("tbitem.DB"),
                          {pxAuto("Chave"), pxMoney("Valor"), pxAlpha("Conte\xFA" "do", 255),
                           pxLong("Link"), pxMoney("Punitario"), pxNumber("QTD"),
                           pxNumber("Codigo")});
        // Link ties each item to a TBCONTROLE Chave. Codigo 7891234567895 is the product code
        // shared with TbProduto.
        t.linha({100, 999.9999, QStringLiteral("CADEIRA"), 41, 333.3333, 3.0, 7891234567895.0});
        t.linha({101, 244.5678, QStringLiteral("MESA"), 41, 244.5678, 1.0, 555.0});
        t.linha({102, 20.0, QStringLiteral("CADEIRA"), 42, 10.0, 2.0, 7891234567895.0});
    }
    {
        EscritorParadox t(em("TbProduto.DB"),
                          {pxAuto("Chave"), pxDate("Data"), pxNumber("Qtd"), pxMoney("VrCompra"),
                           pxMoney("VrVenda"), pxAlpha("Produto", 45), pxNumber("RidovidAtual"),
                           pxNumber("Codigo")});
        // 10 received, 3 sold on order 41 and 2 only quoted on order 42, so RidovidAtual holds 7.
        // The tests expect the same balance when they recompute it.
        t.linha({5, QDate(2018, 1, 1), 10.0, 100.0, 333.3333, QStringLiteral("CADEIRA"), 7.0,
                 7891234567895.0});
    }
    {
        EscritorParadox t(em("TBRECEBER.DB"),
                          {pxAuto("Chave"), pxNumber("Codigo"), pxAlpha("Nome", 60),
                           pxDate("DataVencimento"), pxDate("DataPagamento"),
                           pxNumber("Valordocumento"), pxMemo("Intrucao", 15)});
        // Rows 1 and 3 have no payment date. Their 1234.5678 + 100 = 1334.5678 is the open total
        // the tests expect.
        t.linha({1, 7.0, QStringLiteral("JOÃO"), QDate(2019, 6, 2), QVariant(), 1234.5678,
                 QStringLiteral("curta")});
        t.linha({2, 9.0, QStringLiteral("ANA"), QDate(2019, 6, 5), QDate(2019, 6, 5), 50.25,
                 QVariant()});
        t.linha({3, 10.0, QStringLiteral("RUI"), QDate(2019, 7, 5), QVariant(), 100.0,
                 QVariant()});
    }
    {
        // Code page 1252 plus a password make this the one protected table in the folder.
        EscritorParadox t(em("usuarios.db"),
                          {pxAuto("ID"), pxAlpha("STATUS", 1), pxDate("DT_INC"),
                           pxAlpha("NOME", 30), pxAlpha("LOGIN", 15), pxAlpha("SENHA", 15)},
                          1252, kSenhaUsuarios);
        t.linha({1, QStringLiteral("S"), QDate(2015, 2, 1), QStringLiteral("SUPERVISOR"),
                 QStringLiteral("SUP"), QStringLiteral("segredo")});
        t.linha({2, QStringLiteral("N"), QVariant(), QStringLiteral("CAIXA"),
                 QStringLiteral("CX"), QStringLiteral("cx1")});
    }
    {
        // CP850: É is 0x90, Ç 0x80, Ã 0xC7.
        EscritorParadox t(em("tbCliente.DB"),
                          {pxAuto("Chave"), pxLong("Codigo"), pxAlpha("Nome", 80),
                           pxMemo("Obs", 1)},
                          850);
        t.linha({1, 1, QByteArray("JOS\x90 CONCEI\x80\xC7O"), QVariant()});
        // The row the import must refuse; the tests expect "registro 2" in its message.
        t.linha({2, 2, QByteArray(60, 'W'), QVariant()}); // wider than the program's 50
        t.linha({3, 3, QStringLiteral("ANA"), QStringLiteral("boa cliente")});
    }
    {
        // Only Logo and Logo2 exist here, so the tests expect a field named Logo3 to read as null.
        EscritorParadox t(em("LOGO.DB"),
                          {pxAuto("Chave"), pxGraphic("Logo", 2), pxGraphic("Logo2", 2),
                           pxAlpha("LogoCaminho", 255)});
        t.linha({1, bmpGrande(), bmpPequeno(), QVariant()});
    }
    {
        // A logical true beside the text "False"; the tests expect "True/False" once both are read
        // as text.
        EscritorParadox t(em("Checkbox.db"), {pxLogical("01"), pxAlpha("02", 5)});
        t.linha({true, QStringLiteral("False")});
    }
    QFile ini(QDir(pasta).filePath(QStringLiteral("CONFIG.INI")));
    ini.open(QIODevice::WriteOnly);
    // CRLF line ends and a single 0xC3 byte for the accent, which the tests expect back as "LOJA
    // DO JOÃO".
    ini.write("[EMPRESA]\r\nNOME=LOJA DO JO\xC3O\r\n[IMPRESSORAS]\r\nNAOFISCAL=LPT2\r\n");
    ini.close();
    QFile lista(QDir(pasta).filePath(QStringLiteral("LISTA_RECEBER.TXT")));
    lista.open(QIODevice::WriteOnly);
    // The QFile destructor closes this file when escreve returns. The tests expect the \xE1 byte
    // back as "Salário" in UTF-8 in the list the import copies.
    lista.write("Aluguel\r\nSal\xE1rio\r\n");
}

} // namespace FixturaAntiga
