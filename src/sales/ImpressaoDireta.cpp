/*
 * Gathers the order row and its item rows into a receipt value, turns it into printer bytes and
 * sends them to the non-fiscal output configured for the program. The result is then reported in a
 * box.
 */
#include "ImpressaoDireta.h"

#include "AppContext.h"
#include "ConfigIni.h"
#include "Dialogs.h"
#include "SaidaNaoFiscal.h"
#include "Table.h"

namespace ImpressaoDireta
{

namespace
{

std::optional<Money> dinheiro(const QVariant &v)
{
    // A null price becomes no value rather than a converted zero.
    if (v.isNull())
        return std::nullopt;
    return Money::fromVariant(v);
}

} // namespace

CupomTexto::Pedido pedido(const Table &controle, const Table &itens, const QString &vendedor)
{
    CupomTexto::Pedido p;
    p.numero = controle.value(QStringLiteral("Nº Controle"));
    p.cliente = controle.value(QStringLiteral("Nome")).toString();
    p.subtotal = Money::fromVariant(controle.value(QStringLiteral("Pago")));
    p.desconto = Money::fromVariant(controle.value(QStringLiteral("Valor2")));
    p.total = Money::fromVariant(controle.value(QStringLiteral("Valor")));
    p.vendedor = vendedor;
    const int atual = itens.recNo();
    for (int i = 0; i < itens.recordCount(); ++i) {
        // The current row as it is being typed, the others as stored.
        auto campo = [&](const char *nome) {
            const QString f = QString::fromUtf8(nome);
            return i == atual ? itens.value(f) : itens.valueAt(i, f);
        };
        CupomTexto::Item item;
        const QVariant qtd = campo("QTD");
        // A null quantity is left unset, so the receipt leaves that column blank.
        if (!qtd.isNull())
            item.quantidade = qtd.toDouble();
        item.descricao = campo("Conteúdo").toString();
        item.precoUnitario = dinheiro(campo("Punitario"));
        item.subtotal = dinheiro(campo("subtotal"));
        p.itens << item;
    }
    return p;
}

void imprime(AppContext &ctx, Dialogs &dialogs, const Table &controle, const Table &itens,
             const QString &vendedor, QWidget *parent)
{
    // The values the main window kept: a change saved since then waits for the next start.
    const ConfigIni config =
        ctx.config ? *ctx.config : ConfigIni::read(ConfigIni::pathFor(ctx.programFolder));
    const CupomTexto::Pedido p = pedido(controle, itens, vendedor);
    const QByteArray bytes = CupomTexto::bytes(p, config, ctx.clock.now());
    SaidaNaoFiscal saida(config.naoFiscal);
    // The order number also names the print job; for example, number 42 gives "Pedido 42".
    if (!saida.envia(bytes, QStringLiteral("Pedido %1").arg(p.numero.toString()))) {
        // On failure the success message is not shown, and the box carries the output's own error
        // text.
        dialogs.error(saida.erro(), parent);
        return;
    }
    dialogs.message(QStringLiteral("Impressão Enviada Com Sucesso!"), QString(),
                    Dialogs::Kind::Plain, parent);
}

} // namespace ImpressaoDireta
