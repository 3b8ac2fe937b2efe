// Finishing: quotes locked, sales through the payment panel with one receivable written in
// the same transaction, the duplicate test, the amount received and the change.
#include "JanelaVenda.h"

#include <QLabel>

namespace
{
// The product codes as the scanner types them. produtos registers each under its numeric value at
// the price noted.
const QString kCabo = QStringLiteral("7891000100103");    // 4,00
const QString kMouse = QStringLiteral("7891000100110");   // 10,00
const QString kPilha = QStringLiteral("7891000100127");   // 2,50
const QString kTeclado = QStringLiteral("7891000100134"); // 18,30
const QString kFone = QStringLiteral("7891000100141");    // 37,40

// A receivable already stored. A sale's own (Nome "Pedido de Venda") written by an earlier
// version has no order key.
struct Conta {
    int codigo;
    QDate vencimento;
    QString fantasia;
    // This default is the name a paid sale's receivable carries. duplicidade rows pass an
    // upper-case name for an unpaid sale, and ALUGUEL for one entered by hand.
    QString nome = QStringLiteral("Pedido de Venda");
    // Null leaves the row without an order key, the case that the duplicate test matches by
    // number, due date and name.
    QVariant pedido = QVariant(); // ChavePedido
};
} // namespace

// Registration lets duplicidade_data use the list as a column type.
Q_DECLARE_METATYPE(QList<Conta>)

class TestFinalizacao : public QObject
{
    Q_OBJECT
private slots:
    // Amounts are typed and shown with comma decimals only under this locale.
    void initTestCase() { Formats::installBrazilianLocale(); }

    void vendaInteiraPeloTeclado();
    void orcamento();
    void recusas_data();
    void recusas();
    void naoPago();
    void dataDoCaixaAlterada();
    void pagoSemDataDoCaixa();
    void painelSegueOPedido();
    void parceladoUmaContaSo();
    void f11SoConfirmaOQueOPainelMostra_data();
    void f11SoConfirmaOQueOPainelMostra();
    void duplicidade_data();
    void duplicidade();
    void refinalizarNaoDuplica();
    void troco_data();
    void troco();
    void falhaNaoFinalizaNada_data();
    void falhaNaoFinalizaNada();
    void releituraRecusadaAposCaixa();

private:
    // Called before abre in every test, so the scans and totals below find these products and
    // prices.
    static void produtos(JanelaVenda &t)
    {
        t.produto(kCabo.toDouble(), "CABO USB", 4.00);
        t.produto(kMouse.toDouble(), "MOUSE", 10.00);
        t.produto(kPilha.toDouble(), "PILHA", 2.50);
        t.produto(kTeclado.toDouble(), "TECLADO", 18.30);
        t.produto(kFone.toDouble(), "FONE", 37.40);
    }
    // An open sale of one line, its payment panel up.
    static void vendaNoPainel(JanelaVenda &t, const QString &codigo = kCabo)
    {
        // novoPedido() starts a sale, while novoPedido(false) starts a quote, as orcamento shows.
        // The Yes answers the question F6 asks, and F6 then opens the payment panel with Pago
        // checked.
        t.novoPedido();
        t.escaneia(codigo);
        t.dialogs.answerYes();
        t.tecla(Qt::Key_F6);
    }
    static int contas(JanelaVenda &t) { return t.sql("SELECT COUNT(*) FROM tbreceber").toInt(); }
};

void TestFinalizacao::vendaInteiraPeloTeclado()
{
    JanelaVenda t;
    produtos(t);
    t.store.insert("tbCliente",
                   {{"Codigo", 12}, {"Nome", "JOÃO DA SILVA"}, {"Cidade", "NATAL"}, {"UF", "RN"}});
    t.store.insert("tbtecnicos", {{"Codigo", 1}, {"Nome_OS", "CARLOS"}});
    QVERIFY(t.abre());

    // F9 starts a new order and Ctrl+P makes it a sale. Customer code 12 fills the name, and one
    // Down in the seller combo picks CARLOS, the only technician inserted.
    t.tecla(Qt::Key_F9);
    t.tecla(Qt::Key_P, Qt::ControlModifier);
    t.digita("DBEditCodCliente", QStringLiteral("12"), true);
    auto *vendedor = t.w<QComboBox>("ComboVendedor");
    vendedor->setFocus(Qt::TabFocusReason);
    QTest::keyClick(vendedor, Qt::Key_Down);
    t.w("EditCodigoBarra")->setFocus(Qt::TabFocusReason);
    // Two cables at 4,00, the mouse at 10,00, the battery at 2,50 and the keyboard at 18,30 add to
    // 38,80. The 1,40 discount leaves the 37,40 checked below.
    for (const QString &c : {kCabo, kMouse, kCabo, kPilha, kTeclado})
        t.escaneia(c);
    t.digita("DbDesconto", QStringLiteral("1,40"), true);
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("37,40"));

    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    QCOMPARE(t.dialogs.boxes().last().caption, QStringLiteral("Comfirmar"));
    QVERIFY(t.w("P_Recebimento")->isVisible());
    QVERIFY(t.w<QRadioButton>("RbPago")->isChecked());
    QVERIFY(t.w("Bt_Pago")->isVisible());
    t.w("RbCartaoDebito")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(t.w("RbCartaoDebito"), Qt::Key_Space);
    t.dialogs.clear();
    // With the panel up and Pago checked, F11 finishes the sale and writes one paid receivable
    // with the card as Emitente. It then opens the receiving panel with focus on the amount
    // received.
    t.tecla(Qt::Key_F11);
    QCOMPARE(t.caixas(), (QStringList{QStringLiteral("Venda finalizada com sucesso!"),
                                      QStringLiteral("Venda Adicionada com sucesso a contas à "
                                                     "receber pagas!!")}));
    QVERIFY(!t.w("P_Recebimento")->isVisible());
    QVERIFY(t.w("Preceber")->isVisible());
    QVERIFY(t.w("EditValorRecebido")->hasFocus());
    QCOMPARE(t.texto("EditValorPagar"), QStringLiteral("37,40"));
    QCOMPARE(t.texto("EditValorTotal"), QStringLiteral("38,80"));
    // 50 received against 37,40 to pay leaves 12,60 of change, and Enter reformats the amount as
    // 50,00.
    QTest::keyClicks(t.w("EditValorRecebido"), QStringLiteral("50"));
    QTest::keyClick(t.w("EditValorRecebido"), Qt::Key_Return);
    QCOMPARE(t.texto("EditTroco"), QStringLiteral("12,60"));
    QCOMPARE(t.texto("EditValorRecebido"), QStringLiteral("50,00"));

    // The order as stored.
    const QVariant chave = t.janela->tabelaControle().value("Chave");
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l", {{"l", chave}}).toInt(), 5);
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(t.pedido("Status").toString(), QStringLiteral("Pedido de Venda"));
    QCOMPARE(t.pedido("Nome").toString(), QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(t.pedido("Codigo").toInt(), 12);
    QCOMPARE(t.pedido("Enviado").toString(), QStringLiteral("CARLOS"));
    QCOMPARE(t.pedido("FormaDePagamento").toString(), QStringLiteral("CARTAO DEBITO"));
    // Money units are ten-thousandths of a real: 388000 is the 38,80 before discount kept in Pago,
    // and 374000 the 37,40 kept in Valor.
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(388000));
    QCOMPARE(t.pedido("Valor2").toDouble(), 1.4);
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(374000));
    QCOMPARE(t.pedido("Datadevolucao").toDate(), JanelaVenda::hoje);

    // Its one receivable, received.
    QCOMPARE(contas(t), 1);
    auto conta = [&](const char *f) {
        return t.sql(QStringLiteral("SELECT [%1] FROM tbreceber").arg(QLatin1String(f)));
    };
    // The receivable's Codigo is the order's number, and its amount is the total after discount.
    QCOMPARE(conta("Codigo").toDouble(), t.numeroAtual());
    QCOMPARE(conta("Fantasia").toString(), QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(conta("Nome").toString(), QStringLiteral("Pedido de Venda"));
    QCOMPARE(conta("Valordocumento").toDouble(), 37.4);
    QCOMPARE(conta("DataEmissao").toDate(), JanelaVenda::hoje);
    QCOMPARE(conta("DataVencimento").toDate(), JanelaVenda::hoje);
    QCOMPARE(conta("DataPagamento").toDate(), JanelaVenda::hoje);
    QCOMPARE(conta("Emitente").toString(), QStringLiteral("CARTAO DEBITO"));
    QVERIFY(conta("DocParcela").isNull());
    QVERIFY(conta("NumeroPedido").isNull());

    // Locked; "Sair (F10)" closes the amounts.
    QVERIFY(t.w("btnAlterarVenda")->isVisible());
    // Once finished the order is locked: btnAlterarVenda appears and finishing is disabled until
    // the order is reopened.
    QVERIFY(!t.w("Br_finalizar")->isEnabled());
    // F10 closes the receiving panel and resets the received amount and the change to 0,00.
    t.tecla(Qt::Key_F10);
    QVERIFY(!t.w("Preceber")->isVisible());
    QCOMPARE(t.texto("EditValorRecebido"), QStringLiteral("0,00"));
    QCOMPARE(t.texto("EditTroco"), QStringLiteral("0,00"));
    QVERIFY(t.semSurpresas());
}

void TestFinalizacao::orcamento()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido(false);
    t.escaneia(kMouse);
    t.dialogs.clear();
    // A quote finishes on F6 alone, with no question, no payment panel and no receivable. Its
    // Valor of 100000 units is the mouse's 10,00.
    t.tecla(Qt::Key_F6);
    QCOMPARE(t.caixas(), QStringList{QStringLiteral("Orçamento finalizado com sucesso!")});
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(100000));
    QCOMPARE(contas(t), 0);
    QVERIFY(t.w("btnAlterarVenda")->isVisible());
    QVERIFY(!t.w("P_Recebimento")->isVisible());
    QVERIFY(t.w("Bt_Finalizar")->isEnabled());
    QCOMPARE(t.texto("Edit_ValorUnitario"), QStringLiteral("0,00"));
    QVERIFY(t.texto("EditDescricaoProdu").isEmpty());

    // F11 on a quote, finished or still open, writes no receivable.
    t.tecla(Qt::Key_F11);
    // A second, unfinished quote: F11 leaves it EM ABERTO, just as it did for the finished one.
    t.novoPedido(false);
    t.escaneia(kMouse);
    t.tecla(Qt::Key_F11);
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("EM ABERTO"));
    QCOMPARE(contas(t), 0);
}

void TestFinalizacao::recusas_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem tipo") << "sem tipo"
                              << "Selecione se é Orçamento (Ctrl+O) ou Venda(Ctrl+P)";
    QTest::newRow("já finalizado") << "finalizado"
                                   << "Já finalizado! para alterar clique no botão alterar venda!";
    QTest::newRow("alterado sem gravar") << "alterado"
                                         << "Salve para finalizar (Ctrl+G)!";
    QTest::newRow("F6 de novo com o painel aberto") << "painel"
                                                    << "Salve para finalizar (Ctrl+G)!";
}

void TestFinalizacao::recusas()
{
    QFETCH(QString, situacao);
    QFETCH(QString, mensagem);
    JanelaVenda t;
    produtos(t);
    // One stored sale, finished only for the já finalizado row, so every situation reaches F6 on
    // the same saved order.
    t.pedidoGravado(1, {{"Status", "Pedido de Venda"},
                        {"MODELO", situacao == "finalizado" ? "FINALIZADO" : "EM ABERTO"}});
    QVERIFY(t.abre());
    // Each branch sets up one refusal. F9 leaves a new order with no type, F4 with an unsaved Obs
    // edit leaves changes pending, and a first F6 opens the panel that the second F6 then meets.
    if (situacao == QLatin1String("sem tipo")) {
        t.tecla(Qt::Key_F9);
    } else if (situacao == QLatin1String("alterado")) {
        t.tecla(Qt::Key_F4);
        t.digita("DBEditObs", QStringLiteral("LEVAR TROCO"));
    } else if (situacao == QLatin1String("painel")) {
        t.dialogs.answerYes();
        t.tecla(Qt::Key_F6);
        QVERIFY(t.w("P_Recebimento")->isVisible());
    }
    // A refusal must leave MODELO as it was and must write no receivable.
    const QString modelo = t.janela->tabelaControle().value("MODELO").toString();
    t.dialogs.clear();
    t.tecla(Qt::Key_F6);
    QCOMPARE(t.caixas(), QStringList{mensagem});
    QCOMPARE(t.janela->tabelaControle().value("MODELO").toString(), modelo);
    QCOMPARE(contas(t), 0);
    QVERIFY(t.semSurpresas());
}

void TestFinalizacao::naoPago()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    vendaNoPainel(t, kMouse);
    // Não Pago swaps the confirm button and disables the cash date, as an unpaid receivable gets
    // no payment day.
    t.clica("RbNaoPago");
    QVERIFY(!t.w("Bt_Pago")->isVisible());
    QVERIFY(t.w("Bt_NPago")->isVisible());
    QVERIFY(!t.w("DBEditDataCaixa")->isEnabled());
    t.dialogs.clear();
    t.clica("Bt_NPago");
    QCOMPARE(t.caixas().last(),
             QStringLiteral("Venda Adicionada com sucesso a contas à receber não pagas!!"));
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(contas(t), 1);
    // An unpaid receivable's name is in upper case, and its payment date and Emitente stay null.
    QCOMPARE(t.sql("SELECT Nome FROM tbreceber").toString(), QStringLiteral("PEDIDO DE VENDA"));
    QVERIFY(t.sql("SELECT DataPagamento FROM tbreceber").isNull());
    QVERIFY(t.sql("SELECT Emitente FROM tbreceber").isNull());
    QCOMPARE(t.sql("SELECT Valordocumento FROM tbreceber").toDouble(), 10.0);
    // Open: the filters of the receivables take a blank payment date as before 1990.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbreceber WHERE DataPagamento IS NULL").toInt(), 1);

    // "Pago" again brings the date back.
    JanelaVenda outra;
    produtos(outra);
    QVERIFY(outra.abre());
    vendaNoPainel(outra);
    outra.clica("RbNaoPago");
    // Switching back to Pago restores the button, the date field with its label and the order's
    // Datadevolucao, which is today again.
    outra.clica("RbPago");
    QVERIFY(outra.w("Bt_Pago")->isVisible());
    QVERIFY(outra.w("DBEditDataCaixa")->isEnabled());
    QCOMPARE(outra.w<QLabel>("LabelDataCaixa")->text(), QStringLiteral("Data de Entrada no caixa"));
    QCOMPARE(outra.janela->tabelaControle().value("Datadevolucao").toDate(), JanelaVenda::hoje);
}

void TestFinalizacao::dataDoCaixaAlterada()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    vendaNoPainel(t);
    // The typed day becomes both the receivable's payment date and the order's Datadevolucao,
    // while the due date stays today.
    t.digita("DBEditDataCaixa", QStringLiteral("05032026"));
    t.tecla(Qt::Key_F11);
    QCOMPARE(t.sql("SELECT DataPagamento FROM tbreceber").toDate(), QDate(2026, 3, 5));
    QCOMPARE(t.sql("SELECT DataVencimento FROM tbreceber").toDate(), JanelaVenda::hoje);
    QCOMPARE(t.pedido("Datadevolucao").toDate(), QDate(2026, 3, 5));
}

void TestFinalizacao::pagoSemDataDoCaixa()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    vendaNoPainel(t);
    auto *data = t.edit("DBEditDataCaixa");
    data->setFocus(Qt::TabFocusReason);
    // Select-all followed by Delete empties the date field.
    QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(data, Qt::Key_Delete);
    t.dialogs.clear();
    t.tecla(Qt::Key_F11);
    // The refusal keeps the order unfinished and the panel open, so the operator can type the day
    // and press F11 again.
    QCOMPARE(t.caixas(), QStringList{QStringLiteral("Informe a Data de Entrada no caixa para comfirmar!")});
    QCOMPARE(contas(t), 0);
    QVERIFY(t.pedido("MODELO").toString() != QLatin1String("FINALIZADO"));
    QVERIFY(t.w("P_Recebimento")->isVisible());
    // With the day typed again it goes through, paid on that day.
    t.digita("DBEditDataCaixa", QStringLiteral("09032026"));
    t.tecla(Qt::Key_F11);
    QCOMPARE(t.sql("SELECT DataPagamento FROM tbreceber").toDate(), QDate(2026, 3, 9));
}

void TestFinalizacao::painelSegueOPedido()
{
    // The panel opened for one order never confirms another that became current meanwhile.
    JanelaVenda t;
    produtos(t);
    t.pedidoGravado(1, {{"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    vendaNoPainel(t);
    QVERIFY(t.w("P_Recebimento")->isVisible());
    // Moving to order 1 hides the panel that was opened for the new sale.
    t.clica("btnAnterior");
    QCOMPARE(t.numeroAtual(), 1.0);
    QVERIFY(!t.w("P_Recebimento")->isVisible());
    // No to the question keeps the panel closed, so nothing is written.
    t.dialogs.answerNo();
    t.tecla(Qt::Key_F11);   // hidden panel: F11 asks as F6 does
    QCOMPARE(contas(t), 0);
}

void TestFinalizacao::parceladoUmaContaSo()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kFone);
    t.escaneia(kTeclado);
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    // Parcelado still writes a single receivable, for the whole 55,70 (37,40 plus 18,30), due
    // today, with PARCELADO as Emitente.
    t.clica("RbParcelado");
    t.tecla(Qt::Key_F11);
    QCOMPARE(contas(t), 1);
    QCOMPARE(t.sql("SELECT Emitente FROM tbreceber").toString(), QStringLiteral("PARCELADO"));
    QCOMPARE(t.sql("SELECT Valordocumento FROM tbreceber").toDouble(), 55.7);
    QCOMPARE(t.sql("SELECT DataVencimento FROM tbreceber").toDate(), JanelaVenda::hoje);
}

void TestFinalizacao::f11SoConfirmaOQueOPainelMostra_data()
{
    // Columns: the setup before F11, the boxes F11 shows, whether the panel is visible afterwards,
    // and the receivables counted then.
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QStringList>("caixas");
    QTest::addColumn<bool>("painel");
    QTest::addColumn<int>("contasDepois");
    const QString pergunta = QStringLiteral("Deseja Mesmo Finalizar essa Venda?");
    QTest::newRow("painel escondido: abre o painel, como F6")
        << "escondido" << QStringList{pergunta} << true << 0;
    QTest::newRow("painel escondido, Não à pergunta")
        << "escondido nao" << QStringList{pergunta} << false << 0;
    QTest::newRow("painel com Não Pago: não é o botão da tecla")
        << "nao pago" << QStringList{} << true << 0;
    QTest::newRow("venda já finalizada, painel escondido")
        << "finalizada"
        << QStringList{QStringLiteral("Já finalizado! para alterar clique no botão alterar venda!")}
        << false << 1;
}

void TestFinalizacao::f11SoConfirmaOQueOPainelMostra()
{
    QFETCH(QString, situacao);
    QFETCH(QStringList, caixas);
    QFETCH(bool, painel);
    QFETCH(int, contasDepois);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    // Every row starts from an open sale of one battery.
    t.novoPedido();
    t.escaneia(kPilha);
    if (situacao == QLatin1String("nao pago")) {
        t.dialogs.answerYes();
        t.tecla(Qt::Key_F6);
        t.clica("RbNaoPago");
    } else if (situacao == QLatin1String("finalizada")) {
        t.dialogs.answerYes();
        t.tecla(Qt::Key_F6);
        // The finalizada row confirms the sale and closes the receiving panel, leaving one
        // receivable before the F11 under test.
        t.tecla(Qt::Key_F11);
        t.tecla(Qt::Key_F10);
        QCOMPARE(contas(t), 1);
    }
    const QString modelo = t.pedido("MODELO").toString();
    if (situacao.startsWith(QLatin1String("escondido")))
        t.dialogs.answer(situacao == QLatin1String("escondido"));
    t.dialogs.clear();
    t.tecla(Qt::Key_F11);
    QCOMPARE(t.caixas(), caixas);
    QCOMPARE(t.w("P_Recebimento")->isVisible(), painel);
    QCOMPARE(contas(t), contasDepois);
    QCOMPARE(t.pedido("MODELO").toString(), modelo);
    QVERIFY(t.semSurpresas());
    if (situacao == QLatin1String("escondido")) {
        // The panel opened by the key is the panel of F6: the cash date is there, F11 again
        // confirms it.
        QVERIFY(t.w<QRadioButton>("RbPago")->isChecked());
        // The second F11 finds the panel showing Pago and confirms it: a paid receivable dated
        // today, with DINHEIRO as Emitente since no other form was picked.
        t.tecla(Qt::Key_F11);
        QCOMPARE(contas(t), 1);
        QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
        QCOMPARE(t.sql("SELECT Nome FROM tbreceber").toString(), QStringLiteral("Pedido de Venda"));
        QCOMPARE(t.sql("SELECT DataPagamento FROM tbreceber").toDate(), JanelaVenda::hoje);
        QCOMPARE(t.sql("SELECT Emitente FROM tbreceber").toString(), QStringLiteral("DINHEIRO"));
    } else if (situacao == QLatin1String("nao pago")) {
        // Its own button confirms what the panel shows: an open receivable.
        t.clica("Bt_NPago");
        QCOMPARE(contas(t), 1);
        QCOMPARE(t.sql("SELECT Nome FROM tbreceber").toString(), QStringLiteral("PEDIDO DE VENDA"));
        QVERIFY(t.sql("SELECT DataPagamento FROM tbreceber").isNull());
    }
    // Never a receivable marked paid without the day the money came in.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbreceber WHERE Nome = 'Pedido de Venda' AND "
                   "DataPagamento IS NULL")
                 .toInt(),
             0);
}

void TestFinalizacao::duplicidade_data()
{
    QTest::addColumn<QList<Conta>>("existentes");
    QTest::addColumn<bool>("duplicada");
    const QDate hoje = JanelaVenda::hoje;
    const QDate outroDia = hoje.addDays(-3);
    const QString manual = QStringLiteral("ALUGUEL");
    // Two orders are stored, number 2 with key 1 and number 5 with key 2, and the second is
    // finished. A duplicate is a row keyed 2, or an unkeyed row with number 5, today's due date,
    // ANA PAULA and a sale's name in either case.
    QTest::newRow("nenhuma conta") << QList<Conta>{} << false;
    // The order's key (2; 1 is another order's) finds its receivable, whatever its number,
    // date or name now.
    QTest::newRow("a mesma venda, pela chave")
        << QList<Conta>{{7, outroDia, "BIA", "Pedido de Venda", 2}} << true;
    // A key that names another order rules out a match, even when number, date and name all agree.
    QTest::newRow("outra venda, com o mesmo número")
        << QList<Conta>{{5, hoje, "ANA PAULA", "Pedido de Venda", 1}} << false;
    // A receivable that an earlier version wrote for this sale: one row with all three.
    QTest::newRow("a mesma venda já lançada antes") << QList<Conta>{{5, hoje, "ANA PAULA"}}
                                                    << true;
    QTest::newRow("lançada antes, não paga")
        << QList<Conta>{{5, hoje, "ANA PAULA", "PEDIDO DE VENDA"}} << true;
    // Number, date and name found only in different rows are no receivable of this sale.
    QTest::newRow("os três em contas diferentes")
        << QList<Conta>{{5, outroDia, "BIA"}, {9, hoje, "CAIO"}, {8, outroDia, "ANA PAULA"}}
        << false;
    // Number, date and customer all match, but the name ALUGUEL is no sale's name, so the row does
    // not count.
    QTest::newRow("uma conta lançada à mão com os três")
        << QList<Conta>{{5, hoje, "ANA PAULA", manual}} << false;
    QTest::newRow("número e data, outro nome") << QList<Conta>{{5, hoje, "BIA"}} << false;
    QTest::newRow("só o número") << QList<Conta>{{5, outroDia, "BIA"}} << false;
    QTest::newRow("nome e data, outro número") << QList<Conta>{{6, hoje, "ANA PAULA"}} << false;
    QTest::newRow("número e nome, outra data") << QList<Conta>{{5, outroDia, "ANA PAULA"}} << false;
}

void TestFinalizacao::duplicidade()
{
    QFETCH(QList<Conta>, existentes);
    QFETCH(bool, duplicada);
    JanelaVenda t;
    // Every existing row gets amount 1.0; only the fields that identify it vary.
    for (const Conta &c : existentes)
        t.store.insert("tbreceber", {{"Codigo", c.codigo},
                                     {"DataVencimento", c.vencimento},
                                     {"Fantasia", c.fantasia},
                                     {"Nome", c.nome},
                                     {"ChavePedido", c.pedido},
                                     {"Valordocumento", 1.0}});
    t.pedidoGravado(2, {{"Status", "Pedido de Venda"}, {"Nome", "OUTRA"}});
    const qint64 chave = t.pedidoGravado(
        5,
        {{"Status", "Pedido de Venda"}, {"Nome", "ANA PAULA"}, {"FormaDePagamento", "DINHEIRO"}});
    QCOMPARE(chave, 2); // the order's key the rows of the table name (1 is the other order)
    QVERIFY(t.abre());
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    t.dialogs.clear();
    t.tecla(Qt::Key_F11);
    // A duplicate adds no row, yet the order still becomes FINALIZADO and the receiving panel
    // opens, with a message saying why nothing was added.
    QCOMPARE(contas(t), existentes.size() + (duplicada ? 0 : 1));
    QCOMPARE(t.caixas().last(),
             duplicada
                 ? QStringLiteral("Essa Venda ja foi inclusa em contas a receber ou ja existe "
                                  "uma conta com esse numéro da venda!")
                 : QStringLiteral("Venda Adicionada com sucesso a contas à receber pagas!!"));
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QVERIFY(t.w("EditValorRecebido")->hasFocus());
}

void TestFinalizacao::refinalizarNaoDuplica()
{
    JanelaVenda t;
    produtos(t);
    // btnAlterarVenda asks for this supervisor password before it reopens a finished order.
    t.supervisor(QStringLiteral("sup"));
    QVERIFY(t.abre());
    vendaNoPainel(t);
    t.tecla(Qt::Key_F11);
    t.tecla(Qt::Key_F10);
    QCOMPARE(contas(t), 1);

    t.clica("btnAlterarVenda");
    t.digita("EditSenha", QStringLiteral("sup"));
    t.clica("BtnOkSenha");
    // Ctrl+G saves the reopened order, which puts it back to EM ABERTO so it can be finished
    // again.
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("EM ABERTO"));
    t.escaneia(kMouse);
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    t.tecla(Qt::Key_F11);
    QCOMPARE(contas(t), 1); // the same order: no second row
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    // The new total of 140000 units is the cable's 4,00 plus the mouse's 10,00, while the
    // receivable count stays at 1.
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(140000));

    // Nor after its customer's name changed: the receivable is found by the order's key.
    t.clica("btnAlterarVenda");
    t.digita("EditSenha", QStringLiteral("sup"));
    t.clica("BtnOkSenha");
    t.tecla(Qt::Key_G, Qt::ControlModifier);
    // Only the customer's name changes in the store; the order key still matches the receivable,
    // so the duplicate message appears.
    t.store.db().exec(QStringLiteral("UPDATE tbcontrole SET \"Nome\" = 'OUTRO NOME'"));
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    t.dialogs.clear();
    t.tecla(Qt::Key_F11);
    QCOMPARE(contas(t), 1);
    QCOMPARE(t.caixas().last(),
             QStringLiteral("Essa Venda ja foi inclusa em contas a receber ou ja existe uma "
                            "conta com esse numéro da venda!"));
}

void TestFinalizacao::troco_data()
{
    QTest::addColumn<QString>("recebido");
    QTest::addColumn<QString>("troco");
    // Change is the amount received minus the headphone's 37,40 and may be negative: 30 gives
    // -7,40.
    QTest::newRow("50 por 37,40") << "50"
                                  << "12,60";
    QTest::newRow("menos que o total") << "30"
                                       << "-7,40";
    QTest::newRow("o valor exato") << "37,4"
                                   << "0,00";
    QTest::newRow("em branco") << ""
                               << "0,00";
    // An amount that cannot be read derives no change, and Enter says why.
    QTest::newRow("além do limite") << "999999999999999" << "";
    // Two decimal separators also make the amount unreadable.
    QTest::newRow("dois separadores") << "50,0,0" << "";
}

void TestFinalizacao::troco()
{
    QFETCH(QString, recebido);
    QFETCH(QString, troco);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    vendaNoPainel(t, kFone);
    t.tecla(Qt::Key_F11);
    QVERIFY(t.w("EditValorRecebido")->hasFocus());
    // An empty amount is reached by typing 9 and erasing it, so the field goes through an edit and
    // the change is recomputed to 0,00.
    t.digita("EditValorRecebido", recebido.isEmpty() ? QStringLiteral("9") : recebido);
    if (recebido.isEmpty())
        QTest::keyClick(t.w("EditValorRecebido"), Qt::Key_Backspace);
    QCOMPARE(t.texto("EditTroco"), troco);
    t.dialogs.clear();
    QTest::keyClick(t.w("EditValorRecebido"), Qt::Key_Return);
    QCOMPARE(t.texto("EditTroco"), troco);
    QVERIFY(t.w("EditValorRecebido")->hasFocus());
    // Enter shows a box only for an unreadable amount, and the focus stays on the field in every
    // case.
    QCOMPARE(t.dialogs.boxes().size(), troco.isEmpty() ? 1 : 0);
    if (troco.isEmpty())
        QVERIFY2(t.dialogs.lastText().startsWith(QStringLiteral("Valor Recebido: ")),
                 qPrintable(t.dialogs.lastText()));

    // "X" closes without keeping anything; the next scan goes to the code field.
    t.clica("BtnFecharReceber");
    QVERIFY(!t.w("Preceber")->isVisible());
    QCOMPARE(t.texto("EditTroco"), QStringLiteral("0,00"));
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
}

void TestFinalizacao::falhaNaoFinalizaNada_data()
{
    QTest::addColumn<QString>("gatilho");
    QTest::addColumn<QString>("condicao");
    // Each row makes one write of finishing fail: the receivable's insert, or the order's update
    // to FINALIZADO. An empty condition fails every insert.
    QTest::newRow("a conta a receber não grava") << "BEFORE INSERT ON tbreceber" << QString();
    QTest::newRow("o pedido finalizado não grava")
        << "BEFORE UPDATE ON tbcontrole" << "NEW.\"MODELO\" = 'FINALIZADO'";
}

void TestFinalizacao::falhaNaoFinalizaNada()
{
    QFETCH(QString, gatilho);
    QFETCH(QString, condicao);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    vendaNoPainel(t, kFone);
    // The store raises disco cheio on the chosen write until stopFailing is called with the same
    // name.
    t.store.failWrites("falha", gatilho, "disco cheio", condicao);
    t.dialogs.clear();
    t.tecla(Qt::Key_F11);

    // The operator sees the store's error and the sale still open, ready to confirm again.
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QVERIFY(t.dialogs.lastText().contains(QStringLiteral("disco cheio")));
    // Either failure leaves neither write behind: the order stays EM ABERTO with its item, no
    // receivable exists, and the payment panel is still up.
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("EM ABERTO"));
    QCOMPARE(contas(t), 0);
    QCOMPARE(t.w<QComboBox>("ComboAndamento")->currentText(), QStringLiteral("EM ABERTO"));
    QVERIFY(!t.w("btnAlterarVenda")->isVisible());
    QVERIFY(t.w("P_Recebimento")->isVisible());
    QVERIFY(!t.w("Preceber")->isVisible());
    QCOMPARE(t.janela->tabelaItem().recordCount(), 1);

    // With the failure removed, F11 on the same panel finishes the sale and writes its one
    // receivable for 37,40.
    t.store.stopFailing("falha");
    t.dialogs.clear();
    t.tecla(Qt::Key_F11);
    QCOMPARE(t.caixas().first(), QStringLiteral("Venda finalizada com sucesso!"));
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(contas(t), 1);
    QCOMPARE(t.sql("SELECT Valordocumento FROM tbreceber").toDouble(), 37.4);
}

// When a box closes the window looks at its order again; a store that cannot be read then is
// said in an error box, the finishing goes on to its end, and what was stored stays.
void TestFinalizacao::releituraRecusadaAposCaixa()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    vendaNoPainel(t);
    t.dialogs.clear();
    // The order table is renamed when the success box appears, so the window's reread after that
    // box fails. The hook is cleared right after F11.
    t.dialogs.onBox = [&t](const ScriptedDialogs::Box &b) {
        if (b.text == QStringLiteral("Venda finalizada com sucesso!"))
            t.store.db().exec(QStringLiteral("ALTER TABLE tbcontrole RENAME TO tbcontrole_fora"));
    };
    t.tecla(Qt::Key_F11);
    t.dialogs.onBox = nullptr;
    // The error about tbcontrole comes between the success box and the receivable box, and the
    // window stays visible and enabled.
    QCOMPARE(t.caixas().value(0), QStringLiteral("Venda finalizada com sucesso!"));
    QCOMPARE(t.caixas().value(2), QStringLiteral("Venda Adicionada com sucesso a contas à "
                                                 "receber pagas!!"));
    const ScriptedDialogs::Box erro = t.dialogs.boxes().value(1);
    QCOMPARE(erro.function, QStringLiteral("error"));
    QVERIFY2(erro.text.contains(QStringLiteral("tbcontrole"), Qt::CaseInsensitive),
             qPrintable(erro.text));
    QVERIFY(t.janela->isVisible() && t.janela->isEnabled());

    // With the table's name restored, the finished order and its receivable are both still there.
    t.store.db().exec(QStringLiteral("ALTER TABLE tbcontrole_fora RENAME TO tbcontrole"));
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(contas(t), 1);
}

QTEST_MAIN(TestFinalizacao)
#include "test_finalizacao.moc"
