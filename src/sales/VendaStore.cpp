/*
 * Reads an order's item values and writes the receivable that a finished sale leaves in tbreceber.
 * itens feeds TotaisVenda with one Item per tbItem row. daVenda builds a ContaReceber from the
 * current tbControle row, contaJaExiste checks whether that receivable is already stored, and
 * incluiConta inserts it, so a caller tests before it inserts. Blank dates and texts become NULL
 * through the two helpers, and the duplicate test uses the same mapping, so it matches what
 * incluiConta wrote. The supervisor check reloads the users view before it looks up its row.
 */
#include "VendaStore.h"

#include "Database.h"
#include "Passwords.h"
#include "Query.h"
#include "Table.h"

namespace VendaStore
{

namespace
{

// Width of the Fantasia column; daVenda cuts the name to it, so the stored value and the value the
// duplicate test compares are the same.
constexpr int kFantasiaMax = 30;

// An invalid or blank date is written as NULL rather than as a date value.
QVariant dateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// An empty text is written as NULL, which contaJaExiste then matches with IS NULL.
QVariant textOrNull(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

QList<TotaisVenda::Item> itens(Database &db, const QVariant &link)
{
    QList<TotaisVenda::Item> lista;
    // A null link has no items: the empty list is returned without running a query.
    if (link.isNull())
        return lista;
    Query q(db, QStringLiteral("SELECT QTD, Punitario FROM tbItem WHERE Link = :link"));
    q.bind(QStringLiteral("link"), link);
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
        const QVariant qtd = q.valueAt(i, QStringLiteral("QTD"));
        const QVariant preco = q.valueAt(i, QStringLiteral("Punitario"));
        TotaisVenda::Item item;
        // Both values are needed. A row with either one NULL becomes an Item with both fields left
        // empty, which TotaisVenda::linha turns into nothing.
        if (!qtd.isNull() && !preco.isNull()) {
            item.quantidade = qtd.toDouble();
            item.precoUnitario = Money::fromVariant(preco);
        }
        lista << item;
    }
    return lista;
}

ContaReceber ContaReceber::daVenda(const Table &controle, bool pago)
{
    ContaReceber c;
    // The issue date and the due date are both the sale's Data.
    const QDate data = controle.value(QStringLiteral("Data")).toDate();
    c.dataEmissao = data;
    c.dataVencimento = data;
    c.pedido = controle.value(QStringLiteral("Chave"));
    c.codigo = controle.value(QStringLiteral("Nº Controle"));
    c.fantasia = controle.value(QStringLiteral("Nome")).toString().left(kFantasiaMax);
    // The paid flag picks the casing of Nome, and contaJaExiste looks for both forms; only a paid
    // sale gets an Emitente.
    c.nome = pago ? QStringLiteral("Pedido de Venda") : QStringLiteral("PEDIDO DE VENDA");
    c.valorDocumento = controle.money(QStringLiteral("Valor"));
    // Datadevolucao becomes the payment date. An invalid date is bound as NULL on insert, which
    // leaves the row open.
    c.dataPagamento = controle.value(QStringLiteral("Datadevolucao")).toDate();
    if (pago)
        c.emitente = controle.value(QStringLiteral("FormaDePagamento")).toString();
    return c;
}

// The row is looked up by ChavePedido first; the match on number, due date and name is tried only
// when no row carries the key.
bool contaJaExiste(Database &db, const ContaReceber &conta)
{
    Query q(db, QStringLiteral("SELECT 1 FROM tbreceber WHERE ChavePedido = :pedido LIMIT 1"));
    q.bind(QStringLiteral("pedido"), conta.pedido);
    q.open();
    if (!q.isEmpty())
        return true;
    // A receivable of an earlier version: the sale wrote the number, date and name together.
    QString sql = QStringLiteral("SELECT 1 FROM tbreceber WHERE ChavePedido IS NULL "
                                 "AND Nome IN ('Pedido de Venda', 'PEDIDO DE VENDA')");
    QVariantMap binds;
    const QList<QPair<QString, QVariant>> campos = {
        {QStringLiteral("Codigo"), conta.codigo},
        {QStringLiteral("DataVencimento"), dateOrNull(conta.dataVencimento)},
        {QStringLiteral("Fantasia"), textOrNull(conta.fantasia)}};
    // A NULL value needs IS NULL, because = never matches NULL. For example, a sale with no name
    // adds "AND Fantasia IS NULL" and binds only Codigo and DataVencimento.
    for (const auto &[campo, valor] : campos) {
        if (valor.isNull()) {
            sql += QStringLiteral(" AND %1 IS NULL").arg(campo);
        } else {
            // The placeholder is named after the column, so each key in binds is the exact name
            // that the bind loop below uses.
            sql += QStringLiteral(" AND %1 = :%1").arg(campo);
            binds.insert(campo, valor);
        }
    }
    Query antiga(db, sql + QStringLiteral(" LIMIT 1"));
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        antiga.bind(it.key(), it.value());
    antiga.open();
    return !antiga.isEmpty();
}

void incluiConta(Database &db, const ContaReceber &conta)
{
    Query q(db, QStringLiteral(
                    "INSERT INTO tbreceber (DataEmissao, DataVencimento, Codigo, Fantasia, Nome, "
                    "Valordocumento, DataPagamento, Emitente, ChavePedido) VALUES (:emissao, "
                    ":vencimento, :codigo, :fantasia, :nome, :valor, :pagamento, :emitente, "
                    ":pedido)"));
    q.bind(QStringLiteral("emissao"), dateOrNull(conta.dataEmissao));
    q.bind(QStringLiteral("vencimento"), dateOrNull(conta.dataVencimento));
    q.bind(QStringLiteral("codigo"), conta.codigo);
    q.bind(QStringLiteral("fantasia"), textOrNull(conta.fantasia));
    q.bind(QStringLiteral("nome"), conta.nome);
    // The amount is bound as a double.
    q.bind(QStringLiteral("valor"), conta.valorDocumento.toDouble());
    q.bind(QStringLiteral("pagamento"), dateOrNull(conta.dataPagamento));
    q.bind(QStringLiteral("emitente"), textOrNull(conta.emitente));
    q.bind(QStringLiteral("pedido"), conta.pedido);
    q.exec();
}

bool senhaSupervisorConfere(Table &usuarios, const QString &digitada)
{
    // The view is opened, or refreshed when it is already open, so a password changed since the
    // last look is the one read.
    if (!usuarios.isOpen())
        usuarios.open();
    else
        usuarios.refresh();
    if (!usuarios.locate(QStringLiteral("LOGIN"), QStringLiteral("SUP")))
        return false;
    // locate has made the SUP row current, so SENHA is read from it; Passwords::check compares it
    // with the typed text.
    return Passwords::check(digitada, usuarios.value(QStringLiteral("SENHA")).toString());
}

} // namespace VendaStore
