// One terminal of the sales window, without its widgets: it creates orders and finishes them
// through the order document the window uses (PedidoVenda), each action under the window's
// error guard, and reports every box the operator would have seen. The store comes from the
// arguments, as the program takes it from its settings:
//   terminal_venda --motor sqlite --dados PASTA [--servidor CONEXAO] --pedidos N --nome NOME
//   terminal_venda ... --finaliza-abertos   finishes every open order of the store
// It prints one line per box ("caixa <function>: <text>") and ends with "caixas N".
#include "Database.h"
#include "Guard.h"
#include "PedidoVenda.h"
#include "ScriptedDialogs.h"
#include "StoreError.h"
#include "Table.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QTextStream>

namespace
{

const QString kDuplicada = QStringLiteral("Essa Venda ja foi inclusa em contas a receber ou ja "
                                          "existe uma conta com esse numéro da venda!");

// F6 (Yes) and F11 on the order in view, as the sales window does them.
void finaliza(PedidoVenda &pedido, Dialogs &dialogs, const QDate &hoje)
{
    pedido.escreve(QStringLiteral("Datadevolucao"), hoje);
    if (pedido.finalizaVenda(true))
        dialogs.message(kDuplicada, QString(), Dialogs::Kind::Plain, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption motor(QStringLiteral("motor"), QString(), QStringLiteral("m"),
                                   QStringLiteral("sqlite"));
    const QCommandLineOption dados(QStringLiteral("dados"), QString(), QStringLiteral("d"));
    const QCommandLineOption servidor(QStringLiteral("servidor"), QString(), QStringLiteral("s"));
    const QCommandLineOption pedidos(QStringLiteral("pedidos"), QString(), QStringLiteral("n"),
                                     QStringLiteral("0"));
    const QCommandLineOption nome(QStringLiteral("nome"), QString(), QStringLiteral("nome"),
                                  QStringLiteral("CLIENTE"));
    const QCommandLineOption produto(QStringLiteral("produto"), QString(), QStringLiteral("c"));
    const QCommandLineOption abertos(QStringLiteral("finaliza-abertos"));
    p.addOptions({motor, dados, servidor, pedidos, nome, produto, abertos});
    p.process(app);

    DatabaseOptions o;
    o.engine = p.value(motor);
    o.dataFolder = p.value(dados);
    o.server = p.value(servidor);
    Database db(o);
    ScriptedDialogs dialogs;
    const QDate hoje(2024, 3, 15);
    PedidoVenda pedido(db);
    guarded(dialogs, nullptr, [&] { pedido.abre(); });

    const int n = p.value(pedidos).toInt();
    for (int i = 0; i < n; ++i) {
        guarded(dialogs, nullptr, [&] {
            pedido.novo(hoje); // F9
            pedido.escreve(QStringLiteral("Status"), PedidoVenda::Venda); // Ctrl+P
            pedido.escreve(QStringLiteral("Nome"), p.value(nome));
            if (!pedido.produtos().locate(QStringLiteral("Codigo"), p.value(produto).toDouble()))
                throw StoreError(QStringLiteral("Produto não cadastrado"));
            pedido.incluiItem(QStringLiteral("4,00"), QStringLiteral("01")); // the scan
            finaliza(pedido, dialogs, hoje);
        });
    }

    if (p.isSet(abertos)) {
        // Every order open when this terminal looked; another terminal may finish it first.
        QList<QVariant> chaves;
        guarded(dialogs, nullptr, [&] {
            Table &c = pedido.controle();
            for (int i = 0; i < c.recordCount(); ++i)
                if (c.valueAt(i, QStringLiteral("MODELO")).toString() != PedidoVenda::Finalizado)
                    chaves << c.valueAt(i, QStringLiteral("Chave"));
        });
        for (const QVariant &chave : std::as_const(chaves))
            guarded(dialogs, nullptr, [&] {
                Table &c = pedido.controle();
                c.refresh();
                if (!c.locate(QStringLiteral("Chave"), chave))
                    throw StoreError(QStringLiteral("Pedido não encontrado"));
                if (pedido.finalizado()) // what F6 says when it sees the order finished
                    dialogs.message(QStringLiteral("Já finalizado! para alterar clique no botão "
                                                   "alterar venda!"),
                                    QString(), Dialogs::Kind::Plain, nullptr);
                else
                    finaliza(pedido, dialogs, hoje);
            });
    }

    QTextStream out(stdout);
    for (const ScriptedDialogs::Box &b : dialogs.boxes())
        out << "caixa " << b.function << ": " << b.text << '\n';
    out << "caixas " << dialogs.boxes().size() << '\n';
    return 0;
}
