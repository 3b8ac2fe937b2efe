// The sales window from the keyboard alone: where the focus goes (the grid, Esc, the panels
// closing, the amount received), the payment panel by arrows and Enter, the current line
// after a refused entry, the help's keys, and one whole sale without a click.
#include "JanelaVenda.h"

#include "ReportPreviewer.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace
{
// The price in each comment is what produtos() gives that product, and the totals checked below
// come from these prices: cabo plus mouse is 4,00 + 10,00 = 14,00, and three mice are 30,00.
const QString kCabo = QStringLiteral("7891000100103");    // 4,00
const QString kMouse = QStringLiteral("7891000100110");   // 10,00
const QString kPilha = QStringLiteral("7891000100127");   // 2,50
const QString kTeclado = QStringLiteral("7891000100134"); // 18,30

// Returns the object name of the focused widget after the event queue has run, or "<nenhum>" when
// no widget has focus, so a QCOMPARE against a name fails readably instead of dereferencing null.
QString foco()
{
    QApplication::processEvents(); // whatever the window queued has run
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<nenhum>");
}

// Keys typed one by one where the focus is, as the operator (or the barcode reader, which
// types its code and Enter) does.
void teclas(JanelaVenda &t, const QString &texto)
{
    QApplication::processEvents();
    // The focus widget is looked up again for every character because a key may move the focus.
    // When nothing has focus, the key goes to the window itself.
    for (QChar c : texto) {
        QWidget *alvo = QApplication::focusWidget();
        QTest::keyClicks(alvo ? alvo : t.janela.get(), QString(c));
    }
}

// Simulates one barcode read: the code is typed where the focus is and then Enter is pressed, so
// it only adds an item when the code field has the focus.
void leitor(JanelaVenda &t, const QString &codigo)
{
    QApplication::processEvents();
    teclas(t, codigo);
    t.tecla(Qt::Key_Return);
}

// Counts the item rows linked by Link to the Chave of the control record in view, ignoring rows
// whose Codigo is null. The tests compare this count before and after one scan.
int itensDoPedido(JanelaVenda &t)
{
    return t
        .sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l AND Codigo IS NOT NULL",
             {{"l", t.janela->tabelaControle().value("Chave")}})
        .toInt();
}

// Lists the Conteúdo of the current order's items in insertion order (rowid). Joining on commas
// and splitting with SkipEmptyParts drops empty values, so the result lists only lines that have a
// description.
QStringList linhasDoPedido(JanelaVenda &t)
{
    return t
        .column("SELECT [Conteúdo] FROM tbItem WHERE Link = :l AND Codigo IS NOT NULL "
                "ORDER BY rowid",
                {{"l", t.janela->tabelaControle().value("Chave")}})
        .join(',')
        .split(',', Qt::SkipEmptyParts);
}

// Registers the four products under the numeric value of their barcode strings, so a scan of kCabo
// finds "CABO USB" at 4,00, and so on.
void produtos(JanelaVenda &t)
{
    t.produto(kCabo.toDouble(), "CABO USB", 4.00);
    t.produto(kMouse.toDouble(), "MOUSE", 10.00);
    t.produto(kPilha.toDouble(), "PILHA", 2.50);
    t.produto(kTeclado.toDouble(), "TECLADO", 18.30);
}
} // namespace

// Each test slot builds its own JanelaVenda, so no state passes from one test to the next. Each
// *_data slot fills the rows that its test of the same name reads with QFETCH.
class TestTeclado : public QObject
{
    Q_OBJECT
private slots:
    // Installed once for the whole run, because the texts compared below use the comma as the
    // decimal separator, for example "40,00".
    void initTestCase() { Formats::installBrazilianLocale(); }

    void gradeSoltaOFoco();
    void teclasDaJanelaNaGrade_data();
    void teclasDaJanelaNaGrade();
    void escVoltaAoCodigo_data();
    void escVoltaAoCodigo();
    void painelFechadoVoltaAoCodigo_data();
    void painelFechadoVoltaAoCodigo();
    void valorRecebidoNaoPrendeOFoco_data();
    void valorRecebidoNaoPrendeOFoco();
    void recebimentoPorSetasEEnter_data();
    void recebimentoPorSetasEEnter();
    void recusaMantemALinha_data();
    void recusaMantemALinha();
    void ajudaDizOQueAsTeclasFazem();
    void vendaInteiraSoPeloTeclado();
};

// Checks that the grid lets go of the focus. Arrows move inside it, while Tab and Shift+Tab always
// take the focus to a neighbouring control.
void TestTeclado::gradeSoltaOFoco()
{
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido();
    leitor(t, kCabo);
    leitor(t, kMouse);
    // From the code field, three Tabs must land on the grid. That sets the tab order the later
    // Shift+Tab and Tab steps depend on.
    auto *grade = t.w<QTableView>("DBGrid1");
    t.tecla(Qt::Key_Tab);
    t.tecla(Qt::Key_Tab);
    t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("DBGrid1"));
    // Inside the grid the arrows walk the cells; Tab and Shift+Tab leave it.
    t.tecla(Qt::Key_Up);
    // After two scans the current row is the last one read (row 1), so one Up reaches row 0 while
    // the focus stays in the grid.
    QCOMPARE(grade->currentIndex().row(), 0);
    t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab from the grid goes back to the discount field, and the next Tab returns to the
    // grid, so the grid sits between the two in the tab order.
    QCOMPARE(foco(), QStringLiteral("DbDesconto"));
    t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("DBGrid1"));
    t.tecla(Qt::Key_Tab);
    // QVERIFY2 prints the name of the widget that holds the focus if the grid kept it.
    QVERIFY2(foco() != QLatin1String("DBGrid1"), qPrintable(foco()));
    QVERIFY(t.semSurpresas());
}

// Function keys that belong to the whole window. Each row checks that the key still works while
// the grid, which takes arrow keys for itself, has the focus.
void TestTeclado::teclasDaJanelaNaGrade_data()
{
    QTest::addColumn<int>("tecla");
    QTest::newRow("F9 nova venda") << int(Qt::Key_F9);
    QTest::newRow("F4 endereço de entrega") << int(Qt::Key_F4);
    QTest::newRow("F6 finaliza") << int(Qt::Key_F6);
    QTest::newRow("F7 prévia do cupom") << int(Qt::Key_F7);
}

void TestTeclado::teclasDaJanelaNaGrade()
{
    QFETCH(int, tecla);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido(false);
    leitor(t, kCabo);
    // The focus is put on the grid directly, and message boxes from the setup are cleared, so
    // caixas() afterwards holds only what the tested key produced.
    t.w("DBGrid1")->setFocus(Qt::TabFocusReason);
    t.dialogs.clear();
    PreviewRecorder previas(t.ctx);
    t.tecla(tecla);
    // Only F7 opens a report preview. Every other key must produce none.
    QCOMPARE(previas.count(), tecla == Qt::Key_F7 ? 1 : 0);
    switch (tecla) {
    case Qt::Key_F9:
        // F9 from the grid starts order number 2 after the first, and it sends the focus back to
        // the code field.
        QCOMPARE(t.numeroAtual(), 2.0);
        QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
        break;
    case Qt::Key_F4:
        QVERIFY(t.w("PanelEndereco")->isVisible());
        break;
    case Qt::Key_F7:
        // The preview holds the single line scanned so far, and F7 shows no message box.
        QCOMPARE(previas.last().texts("Conteúdo"), QStringList{"CABO USB"});
        QVERIFY(t.caixas().isEmpty());
        break;
    default:
        // Only the F6 row reaches the default case. It finishes the order and shows the
        // confirmation text.
        QCOMPARE(t.caixas(), QStringList{QStringLiteral("Orçamento finalizado com sucesso!")});
        QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    }
}

// "coluna" is -1 when the origin is not the grid, and then no grid cell is set. "escs" counts the
// Esc presses the test makes.
void TestTeclado::escVoltaAoCodigo_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<int>("coluna"); // of the grid
    QTest::addColumn<int>("escs");   // to reach the code field; 0: the focus stays
    QTest::addColumn<bool>("painel");
    QTest::newRow("Qtd") << "Edit_Qtd" << -1 << 1 << false;
    QTest::newRow("Desconto") << "DbDesconto" << -1 << 1 << false;
    QTest::newRow("Remover Produto") << "BtnRemoverProduto" << -1 << 1 << false;
    QTest::newRow("Total") << "DBEditTotal" << -1 << 1 << false;
    QTest::newRow("grade, primeira coluna") << "DBGrid1" << 0 << 1 << false;
    // Starting in the third column (2), Esc moves back one column at a time: 2 to 1, then 1 to 0.
    // The third Esc leaves the grid, so three presses are needed.
    QTest::newRow("grade, terceira coluna") << "DBGrid1" << 2 << 3 << false;
    // With the delivery panel open, one Esc leaves the focus where it is and the panel stays up.
    // This is the escs = 0 case.
    QTest::newRow("Qtd com um painel aberto") << "Edit_Qtd" << -1 << 0 << true;
    QTest::newRow("grade com um painel aberto") << "DBGrid1" << 0 << 0 << true;
}

void TestTeclado::escVoltaAoCodigo()
{
    QFETCH(QString, origem);
    QFETCH(int, coluna);
    QFETCH(int, escs);
    QFETCH(bool, painel);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido();
    leitor(t, kCabo);
    t.tecla(Qt::Key_Tab);
    // Tab from the code field reaches the quantity field, where a "3" is typed without Enter. The
    // test later checks that Esc keeps this text.
    teclas(t, QStringLiteral("3")); // a quantity typed and not confirmed stays
    if (painel)
        t.tecla(Qt::Key_F4);
    // origem holds ASCII object names, so toLatin1 gives the char* lookup that t.w() takes.
    QWidget *w = t.w(origem.toLatin1());
    w->setFocus(Qt::TabFocusReason);
    auto *grade = t.w<QTableView>("DBGrid1");
    if (coluna >= 0)
        grade->setCurrentIndex(grade->model()->index(0, coluna));
    // Every Esc but the last must keep the focus on the origin and step the grid column back by
    // one. With escs = 3 and coluna = 2, the loop expects columns 1 and then 0.
    for (int i = 1; i < escs; ++i) {
        t.tecla(Qt::Key_Escape);
        QCOMPARE(foco(), origem);
        QCOMPARE(grade->currentIndex().column(), coluna - i); // back one column
    }
    t.tecla(Qt::Key_Escape);
    // After the last Esc, the focus is on the code field, or still on the origin when escs is 0
    // because a panel was open.
    QCOMPARE(foco(), escs ? QStringLiteral("EditCodigoBarra") : origem);
    // Esc never throws away the quantity typed earlier, never closes the window, and closes the
    // delivery panel only when none was opened.
    QCOMPARE(t.texto("Edit_Qtd"), QStringLiteral("3"));
    QVERIFY(t.janela->isVisible());
    QCOMPARE(t.w("PanelEndereco")->isVisible(), painel);
    QVERIFY(t.semSurpresas());
}

// Each row names the panel to open and what closes it. "F10" means pressing the key; every other
// value is the object name of a button that gets clicked.
void TestTeclado::painelFechadoVoltaAoCodigo_data()
{
    QTest::addColumn<QString>("painel");
    QTest::addColumn<QString>("fecha");
    QTest::newRow("entrega, X") << "entrega"
                                << "BtnFecharEndereco";
    QTest::newRow("entrega, Sair e Salvar") << "entrega"
                                            << "BtnSairSalvar";
    QTest::newRow("localizar, Sair") << "localizar"
                                     << "BtnSairLocalizar";
    QTest::newRow("recebimento, outro pedido") << "recebimento"
                                               << "btnAnterior";
    QTest::newRow("valor recebido, F10") << "valor recebido"
                                         << "F10";
    QTest::newRow("valor recebido, Sair (F10)") << "valor recebido"
                                                << "Bt_Finalizar";
    QTest::newRow("valor recebido, X") << "valor recebido"
                                       << "BtnFecharReceber";
    QTest::newRow("senha do preço, Cancelar") << "senha do preço"
                                              << "BtnCancelaPreco";
    QTest::newRow("edição de preço, FECHAR") << "edição de preço"
                                             << "BtnFecharEdicao";
    QTest::newRow("número inicial, Gravar e Sair") << "número inicial"
                                                   << "BtnGravarSairNumero";
}

// For every panel and every way of closing it, the focus must return to the code field, and the
// next scan must add exactly one item without a message box.
void TestTeclado::painelFechadoVoltaAoCodigo()
{
    QFETCH(QString, painel);
    QFETCH(QString, fecha);
    JanelaVenda t;
    produtos(t);
    // The supervisor password "sup" is what the price-edit rows type to get past the password
    // panel. The stored order 1 gives search and "outro pedido" an order to reach.
    t.supervisor(QStringLiteral("sup"));
    t.pedidoGravado(1, {{"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    t.novoPedido();
    leitor(t, kCabo);
    // The panel open with the operator working in it.
    if (painel == QLatin1String("entrega")) {
        t.tecla(Qt::Key_F4);
        t.digita("DBEditObs", QStringLiteral("levar troco"));
    } else if (painel == QLatin1String("localizar")) {
        t.clica("btnLocalizar");
        t.w("EditLocCliente")->setFocus(Qt::TabFocusReason);
        // The queued No answers the question the search raises, if any, so it never blocks the
        // test.
        t.dialogs.answerNo();
    } else if (painel == QLatin1String("recebimento")) {
        // Yes confirms the question F6 asks before finishing, which is what opens the
        // P_Recebimento panel.
        t.dialogs.answerYes();
        t.tecla(Qt::Key_F6);
        QVERIFY(t.w("P_Recebimento")->isVisible());
    } else if (painel == QLatin1String("valor recebido")) {
        t.dialogs.answerYes();
        t.tecla(Qt::Key_F6);
        // F11 moves from the payment panel to the amount-received field, and a "5" is left typed
        // in it, not confirmed, when the panel is closed.
        t.tecla(Qt::Key_F11);
        QCOMPARE(foco(), QStringLiteral("EditValorRecebido"));
        teclas(t, QStringLiteral("5"));
    } else if (painel == QStringLiteral("senha do preço") ||
               painel == QStringLiteral("edição de preço")) {
        // Price editing starts from a window action and asks for the password first. Typing "sup"
        // and Enter opens the price grid for the "edição de preço" row.
        t.janela->findChild<QAction *>("AlterarPrecoUnit")->trigger();
        QCOMPARE(foco(), QStringLiteral("EditSenhaPreco"));
        if (painel == QStringLiteral("edição de preço")) {
            teclas(t, QStringLiteral("sup"));
            t.tecla(Qt::Key_Return);
            QCOMPARE(foco(), QStringLiteral("GridEdicaoPreco"));
        }
    } else {
        QCOMPARE(painel, QStringLiteral("número inicial"));
        t.janela->findChild<QAction *>("AlterarNumeroInicial")->trigger();
        QCOMPARE(foco(), QStringLiteral("DBEditNumeroInicial"));
    }
    // A name starting with 'F' can only be the "F10" row. No button name used here starts with
    // that letter.
    if (fecha.startsWith('F'))
        t.tecla(Qt::Key_F10);
    else
        t.clica(fecha.toLatin1());
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));

    // The next scan is an item of the order in view (a finished sale takes none: a new one).
    if (painel == QLatin1String("valor recebido")) {
        // After the amount panel the sale is finished and takes no more items, so F9 and then
        // Ctrl+O are pressed before the count is taken.
        t.tecla(Qt::Key_F9);
        t.tecla(Qt::Key_O, Qt::ControlModifier);
    }
    // The count is taken after any panel work, so only the item from the next scan is measured.
    const int antes = itensDoPedido(t);
    t.dialogs.clear();
    leitor(t, kMouse);
    QCOMPARE(itensDoPedido(t), antes + 1);
    QVERIFY2(t.caixas().isEmpty(), qPrintable(t.caixas().join('|')));
    QVERIFY(t.semSurpresas());
}

// The keys that must carry the focus away from the amount-received field after a finished sale.
// Tab alone keeps the panel open.
void TestTeclado::valorRecebidoNaoPrendeOFoco_data()
{
    QTest::addColumn<QString>("acao");
    QTest::newRow("F9, nova venda") << "F9";
    QTest::newRow("Ctrl+G, gravar") << "Ctrl+G";
    QTest::newRow("F6, finalizar") << "F6";
    QTest::newRow("Tab, sai do campo") << "Tab";
}

void TestTeclado::valorRecebidoNaoPrendeOFoco()
{
    QFETCH(QString, acao);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido();
    leitor(t, kMouse);
    // Yes confirms finishing; F11 then puts the focus in the amount field.
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    t.tecla(Qt::Key_F11);
    QCOMPARE(foco(), QStringLiteral("EditValorRecebido"));
    teclas(t, QStringLiteral("50"));
    // The mouse costs 10,00, so receiving "50" gives change of 40,00. The change is shown while
    // typing, before any Enter.
    QCOMPARE(t.texto("EditTroco"), QStringLiteral("40,00"));
    // The number of the finished order; the new order must take the next number (vendido + 1).
    const double vendido = t.numeroAtual();
    t.dialogs.clear();

    if (acao == QLatin1String("Tab")) {
        // Leaving computes the change and lets the focus go; the panel stays up.
        t.tecla(Qt::Key_Tab);
        QVERIFY2(foco() != QLatin1String("EditValorRecebido"), qPrintable(foco()));
        QVERIFY(t.w("Preceber")->isVisible());
        // Leaving the field reformats the amount to "50,00", and the change stays 40,00.
        QCOMPARE(t.texto("EditValorRecebido"), QStringLiteral("50,00"));
        QCOMPARE(t.texto("EditTroco"), QStringLiteral("40,00"));
        QVERIFY(t.caixas().isEmpty());
        return;
    }
    if (acao == QLatin1String("F9"))
        t.tecla(Qt::Key_F9);
    else if (acao == QLatin1String("Ctrl+G"))
        t.tecla(Qt::Key_G, Qt::ControlModifier);
    else
        t.tecla(Qt::Key_F6);
    QVERIFY(!t.w("Preceber")->isVisible());
    // F9, Ctrl+G and a second F6 all hide the Preceber panel, reset the amount to "0,00" and send
    // the focus to the code field.
    QCOMPARE(t.texto("EditValorRecebido"), QStringLiteral("0,00"));
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    if (acao == QLatin1String("F6"))
        QCOMPARE(t.caixas(), QStringList{QStringLiteral("Já finalizado! para alterar clique no "
                                                        "botão alterar venda!")});
    else
        QVERIFY2(t.caixas().isEmpty(), qPrintable(t.caixas().join('|')));

    // The next scan is an item of a new order, never an amount.
    if (acao != QLatin1String("F9"))
        t.tecla(Qt::Key_F9);
    QCOMPARE(t.numeroAtual(), vendido + 1);
    t.dialogs.clear();
    leitor(t, kCabo);
    // The scan must become the new order's only item, with the amount field still "0,00", so the
    // code was not taken as an amount.
    QCOMPARE(linhasDoPedido(t), QStringList{QStringLiteral("CABO USB")});
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QVERIFY2(t.caixas().isEmpty(), qPrintable(t.caixas().join('|')));
    QCOMPARE(t.texto("EditValorRecebido"), QStringLiteral("0,00"));
    QVERIFY(t.semSurpresas());
}

// "setas" is the sequence of arrow keys pressed in the payment panel before Enter. "forma" and
// "pago" are what the stored order and receivable must then show.
void TestTeclado::recebimentoPorSetasEEnter_data()
{
    QTest::addColumn<QList<int>>("setas");
    QTest::addColumn<QString>("forma"); // FormaDePagamento of the order
    QTest::addColumn<bool>("pago");
    QTest::addColumn<QString>("data"); // typed into "Data da Entrada no caixa", Enter there
    const int cima = Qt::Key_Up, baixo = Qt::Key_Down, esq = Qt::Key_Left, dir = Qt::Key_Right;
    QTest::newRow("Enter logo: dinheiro, pago") << QList<int>{} << "DINHEIRO" << true << QString();
    QTest::newRow("cheque pré") << QList<int>{baixo, dir, dir} << "CHEQUE PRE" << true << QString();
    // A Right press past the last option of the row changes nothing, so it ends on the same CHEQUE
    // PRE as the row before.
    QTest::newRow("na borda fica")
        << QList<int>{baixo, dir, dir, dir} << "CHEQUE PRE" << true << QString();
    QTest::newRow("boleto") << QList<int>{baixo, baixo, baixo, dir} << "BOLETO" << true
                            << QString();
    QTest::newRow("cartão de débito")
        << QList<int>{baixo, baixo, dir, dir, esq, dir} << "CARTAO DEBITO" << true << QString();
    // A single Right from RbPago unchecks "pago" and leaves the default form, DINHEIRO.
    QTest::newRow("não pago") << QList<int>{dir} << "DINHEIRO" << false << QString();
    // Going back Up after choosing a form and then Right makes the sale unpaid while the chosen
    // form (CHEQUE A VISTA) is kept.
    QTest::newRow("forma, depois não pago")
        << QList<int>{baixo, dir, cima, dir} << "CHEQUE A VISTA" << false << QString();
    QTest::newRow("não pago, depois pago de novo")
        << QList<int>{dir, esq, baixo, baixo, baixo} << "PARCELADO" << true << QString();
    // The date is typed into the cashier-date field, and Enter is pressed there instead of on a
    // radio button.
    QTest::newRow("Enter na data do caixa")
        << QList<int>{baixo, dir} << "CHEQUE A VISTA" << true << "05032026";
}

void TestTeclado::recebimentoPorSetasEEnter()
{
    QFETCH(QList<int>, setas);
    QFETCH(QString, forma);
    QFETCH(bool, pago);
    QFETCH(QString, data);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.novoPedido();
    leitor(t, kMouse);
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    QVERIFY(t.w("P_Recebimento")->isVisible());
    // The panel must open with its first control focused, or the arrow sequences of the data rows
    // would start from somewhere else.
    QCOMPARE(foco(), QStringLiteral("RbPago")); // the panel's first control
    for (int seta : setas)
        t.tecla(seta);
    QCOMPARE(t.w<QRadioButton>("RbPago")->isChecked(), pago);
    // digita fills the cashier-date field only for the row that has a date. Enter then goes to
    // that field.
    if (!data.isEmpty())
        t.digita("DBEditDataCaixa", data);
    t.dialogs.clear();
    // Enter anywhere in the panel confirms it. The last message box tells which kind of receivable
    // was written.
    t.tecla(Qt::Key_Return);
    QCOMPARE(t.caixas().last(), pago ? QStringLiteral("Venda Adicionada com sucesso a contas à "
                                                      "receber pagas!!")
                                     : QStringLiteral("Venda Adicionada com sucesso a contas à "
                                                      "receber não pagas!!"));
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(t.pedido("FormaDePagamento").toString(), forma);
    // Exactly one receivable is created per finished sale, whatever was chosen.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbreceber").toInt(), 1);
    // An unpaid receivable has an empty Emitente and a null DataPagamento. A paid one carries the
    // form and either today (JanelaVenda::hoje) or the typed cashier date.
    QCOMPARE(t.sql("SELECT Emitente FROM tbreceber").toString(), pago ? forma : QString());
    QCOMPARE(t.sql("SELECT DataPagamento FROM tbreceber").toDate(), !pago ? QDate()
                                                                    : data.isEmpty()
                                                                        ? JanelaVenda::hoje
                                                                        : QDate(2026, 3, 5));
    QVERIFY(!t.w("P_Recebimento")->isVisible());
    // After the payment panel closes, the focus moves on to the amount-received field.
    QCOMPARE(foco(), QStringLiteral("EditValorRecebido"));
    QVERIFY(t.semSurpresas());
}

// A quantity of zero or a barcode typed into Qtd must be refused, either by Enter in that field or
// when the next scan would use it.
void TestTeclado::recusaMantemALinha_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<bool>("leitura"); // refused at the scan, else at Enter in "Qtd"
    QTest::newRow("zero, Enter em Qtd") << "0" << false;
    QTest::newRow("código de barras em Qtd") << kTeclado << false;
    QTest::newRow("zero, na leitura") << "0" << true;
    QTest::newRow("código de barras em Qtd, na leitura") << kTeclado << true;
}

void TestTeclado::recusaMantemALinha()
{
    QFETCH(QString, quantidade);
    QFETCH(bool, leitura);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    // F9 starts the order; the sale kind is picked by Ctrl+P only after the three scans.
    t.tecla(Qt::Key_F9);
    for (const QString &c : {kCabo, kMouse, kPilha})
        leitor(t, c);
    t.tecla(Qt::Key_P, Qt::ControlModifier); // the kind is chosen after the scans
    // Right after the scans, the current item is the last one read, PILHA, at recNo 2.
    QCOMPARE(t.janela->tabelaItem().recNo(), 2);

    t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("Edit_Qtd"));
    teclas(t, quantidade);
    t.dialogs.clear();
    if (leitura) {
        // In the scan case, Shift+Tab returns to the code field with the bad quantity still
        // pending. The reader then tries to add kTeclado with it.
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        leitor(t, kTeclado);
    } else {
        t.tecla(Qt::Key_Return);
    }
    // Each way must show exactly one box, of the "error" kind, and put the focus back on Qtd for
    // correction.
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QCOMPARE(foco(), QStringLiteral("Edit_Qtd"));
    // Leaving Qtd for the code field stores the order, which keeps the status "Pedido de Venda".
    t.tecla(Qt::Key_Backtab, Qt::ShiftModifier); // back to the code field: the order is stored
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QCOMPARE(t.pedido("Status").toString(), QStringLiteral("Pedido de Venda"));

    // The line read last is still the current one, and it is the one removed.
    QCOMPARE(t.janela->tabelaItem().recNo(), 2);
    // The refusal must not move the record or the grid off PILHA, so the remove button takes that
    // line.
    QCOMPARE(t.w<QTableView>("DBGrid1")->currentIndex().row(), 2);
    t.clica("BtnRemoverProduto");
    QCOMPARE(linhasDoPedido(t), (QStringList{"CABO USB", "MOUSE"}));
    // Cabo 4,00 plus mouse 10,00 leaves 14,00, which fromUnits(140000) expresses in
    // ten-thousandths.
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(140000));
    QVERIFY(t.semSurpresas());
}

// Opens the help on a stored budget, reads its two key tables and its text, and checks them
// against what the window does. It then checks that F7 behaves as the help says.
void TestTeclado::ajudaDizOQueAsTeclasFazem()
{
    JanelaVenda t;
    t.pedidoGravado(1, {{"Status", "Orçamento"}});
    QVERIFY(t.abre());
    QList<QStringList> legenda, todas;
    QString texto;
    // Turns each row of a grid layout into the texts of its labels; empty cells are skipped, and a
    // missing layout gives an empty list. Every widget in these grids is expected to be a QLabel.
    auto linhas = [](QGridLayout *g) {
        QList<QStringList> r;
        if (!g)
            return r;
        for (int i = 0; i < g->rowCount(); ++i) {
            QStringList l;
            for (int j = 0; j < g->columnCount(); ++j)
                if (auto *item = g->itemAtPosition(i, j))
                    l << qobject_cast<QLabel *>(item->widget())->text();
            r << l;
        }
        return r;
    };
    // The help is a modal dialog, so its contents are read inside the callback run when it opens.
    // The callback then closes it with its own button so that clica() can return.
    t.quandoAbrir([&](QDialog *ajuda) {
        legenda = linhas(ajuda->findChild<QGridLayout *>("gridTeclas"));
        todas = linhas(ajuda->findChild<QGridLayout *>("gridTodasTeclas"));
        texto = ajuda->findChild<QLabel *>("TextoAjuda")->text();
        QTest::mouseClick(ajuda->findChild<QPushButton *>("BtnFecharAjuda"), Qt::LeftButton);
    });
    t.clica("btnAjuda");

    // The legend as the shop has it.
    const QList<QStringList> escrita{{"F3", "- Localizar Clientes"},
                                     {"F4", "Incluir Observação Na nota"},
                                     {"F4", "Altera Endereço do Cliente"},
                                     {"F5", "Consulta Preço"},
                                     {"F6", "Finaliza Venda"},
                                     {"F7", "Imp. Impressora ñ Fiscal"},
                                     {"F8", "- Localizar Pedidos Nº"},
                                     {"F9", "Nova Venda / Orçamento"}};
    // The legend must match this list exactly, row by row, including its spelling and the two F4
    // rows.
    QCOMPARE(legenda, escrita);

    // Below it, each key the window handles, once, with what it does here.
    QStringList nomes;
    // Each row of the full table has exactly a key cell and a description, and the description
    // must not be blank.
    for (const QStringList &l : todas) {
        QCOMPARE(l.size(), 2);
        QVERIFY2(!l[1].trimmed().isEmpty(), qPrintable(l[0]));
        nomes << l[0];
    }
    // A key cell may name several keys separated by "/" or ",", as in "F2 / F5". The descriptions
    // of every row naming the key are joined, and an empty result means the key is missing.
    auto descricao = [&](const QString &tecla) {
        QString achada;
        for (const QStringList &l : todas)
            if (l[0].split(QRegularExpression(QStringLiteral("\\s*[/,]\\s*"))).contains(tecla))
                achada += l[1];
        return achada;
    };
    for (const char *tecla :
         {"F2",     "F3",  "F4",    "F5",          "F6",         "F7",       "F8",
          "F9",     "F10", "F11",   "F12",         "Ctrl+Alt+C", "Ctrl+O",   "Ctrl+P",
          "Ctrl+G", "Esc", "Enter", "Ctrl+Delete", "Tab",        "Shift+Tab"})
        QVERIFY2(!descricao(QLatin1String(tecla)).isEmpty(), tecla);
    // removeDuplicates returns how many entries it dropped, so 0 means that no key cell appears
    // twice.
    QCOMPARE(nomes.removeDuplicates(), 0);
    QVERIFY(descricao("Esc").contains(QStringLiteral("campo do código")));
    QVERIFY(descricao("F4").contains(QStringLiteral("Endereço")));
    QVERIFY(descricao("F4").contains(QStringLiteral("observações")));
    // F2 and F5 must be described by the same row, which both keys share.
    QVERIFY(descricao("F2") == descricao("F5"));
    // F7 is the receipt's preview; F12 and Ctrl+Alt+C print the receipt.
    QVERIFY(descricao("F7").contains(QStringLiteral("Prévia do cupom")));
    QVERIFY(!descricao("F7").contains(QStringLiteral("não disponível")));
    QVERIFY(descricao("F12").contains(QStringLiteral("cupom")));
    QVERIFY(descricao("Ctrl+Alt+C").contains(QStringLiteral("cupom")));
    QVERIFY(texto.contains(QStringLiteral("Ctrl+Alt+C")));
    QVERIFY(texto.contains(QStringLiteral("F7 mostra o cupom")));
    QVERIFY(!texto.contains(QStringLiteral("não está disponível")));

    // F7 does what the help says: the receipt's preview, and back to the code field.
    QVERIFY(t.reativa());
    t.w("EditCodigoBarra")->setFocus(Qt::TabFocusReason);
    t.dialogs.clear();
    PreviewRecorder previas(t.ctx);
    t.tecla(Qt::Key_F7);
    QCOMPARE(previas.count(), 1);
    QCOMPARE(previas.last().title, QStringLiteral("Impressão para Impressoras Não Fiscal!"));
    // The preview is of the stored order 1, whose number is shown padded to five digits as
    // "00001".
    QCOMPARE(previas.last().texts("Nº Controle"), QStringList{"00001"});
    QVERIFY(t.caixas().isEmpty());
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QVERIFY(t.janela->isActiveWindow());
}

void TestTeclado::vendaInteiraSoPeloTeclado()
{
    JanelaVenda t;
    produtos(t);
    // Customer 12 and the salesperson CARLOS are the records the typed code and the combo's Down
    // must reach.
    t.store.insert("tbCliente",
                   {{"Codigo", 12}, {"Nome", "JOÃO DA SILVA"}, {"Cidade", "NATAL"}, {"UF", "RN"}});
    t.store.insert("tbtecnicos", {{"Codigo", 1}, {"Nome_OS", "CARLOS"}});
    QVERIFY(t.abre());
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));

    // New order, a sale, its customer by code and its salesperson.
    t.tecla(Qt::Key_F9);
    t.tecla(Qt::Key_P, Qt::ControlModifier);
    // Six Shift+Tabs from the code field reach the customer code field. Any change in the tab
    // order breaks this count.
    for (int i = 0; i < 6; ++i)
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(foco(), QStringLiteral("DBEditCodCliente"));
    teclas(t, QStringLiteral("12"));
    // Enter on the code "12" loads that customer into the order, which later shows Codigo 12 and
    // Nome "JOÃO DA SILVA".
    t.tecla(Qt::Key_Return);
    t.tecla(Qt::Key_Tab);
    t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("ComboVendedor"));
    // Down in the combo picks CARLOS, who ends up in the order's "Enviado" field. Four Tabs then
    // return to the code field.
    t.tecla(Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));

    // Scans, one with a quantity of three, one by mistake.
    leitor(t, kCabo);
    leitor(t, kPilha);
    // A quantity typed and confirmed after the PILHA scan applies to the next scan, so the mouse
    // enters with quantity 3 (30,00).
    t.tecla(Qt::Key_Tab);
    teclas(t, QStringLiteral("3"));
    t.tecla(Qt::Key_Return);
    leitor(t, kMouse);
    leitor(t, kTeclado);
    QCOMPARE(linhasDoPedido(t), (QStringList{"CABO USB", "PILHA", "MOUSE", "TECLADO"}));

    // The mistake out: in the grid, up to its line, Ctrl+Delete, Esc back to the code.
    for (int i = 0; i < 3; ++i)
        t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("DBGrid1"));
    // Four lines are listed and the current one is the last, TECLADO, so two Ups reach PILHA.
    t.tecla(Qt::Key_Up);
    t.tecla(Qt::Key_Up);
    QCOMPARE(t.janela->tabelaItem().value("Conteúdo").toString(), QStringLiteral("PILHA"));
    t.tecla(Qt::Key_Delete, Qt::ControlModifier);
    // Esc first walks back through the grid columns and then leaves. The loop stops once the focus
    // has left, and five presses bound it if the focus stays.
    for (int i = 0; i < 5 && foco() == QLatin1String("DBGrid1"); ++i)
        t.tecla(Qt::Key_Escape); // back through the columns, then out
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QCOMPARE(linhasDoPedido(t), (QStringList{"CABO USB", "MOUSE", "TECLADO"}));
    // With PILHA removed: 4,00 + 30,00 + 18,30 = 52,30.
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("52,30"));

    // The discount.
    t.tecla(Qt::Key_Tab);
    t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("DbDesconto"));
    // A discount of 2,30 on 52,30 leaves 50,00, and Enter in the discount field returns the focus
    // to the code field.
    teclas(t, QStringLiteral("2,30"));
    t.tecla(Qt::Key_Return);
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("50,00"));
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));

    // Finishing, paid by debit card chosen with the arrows, Enter to confirm.
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    QCOMPARE(foco(), QStringLiteral("RbPago"));
    // Down, Down, Right, Right from RbPago lands on the debit card option, the same path as the
    // "cartão de débito" row of the arrow test.
    for (int seta : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
        t.tecla(seta);
    QCOMPARE(foco(), QStringLiteral("RbCartaoDebito"));
    t.dialogs.clear();
    t.tecla(Qt::Key_Return);
    // Finishing gives two boxes in this order: the sale confirmation, then the paid receivable.
    QCOMPARE(t.caixas(), (QStringList{QStringLiteral("Venda finalizada com sucesso!"),
                                      QStringLiteral("Venda Adicionada com sucesso a contas à "
                                                     "receber pagas!!")}));

    // The amount handed over and the change.
    QCOMPARE(foco(), QStringLiteral("EditValorRecebido"));
    teclas(t, QStringLiteral("60"));
    t.tecla(Qt::Key_Return);
    // Receiving 60 on a total of 50,00 leaves 10,00 in change, and Enter formats the amount as
    // "60,00".
    QCOMPARE(t.texto("EditTroco"), QStringLiteral("10,00"));
    QCOMPARE(t.texto("EditValorRecebido"), QStringLiteral("60,00"));

    // What is stored.
    const QVariant chave = t.janela->tabelaControle().value("Chave");
    QCOMPARE(t.pedido("Nº Controle").toInt(), 1);
    QCOMPARE(t.pedido("Status").toString(), QStringLiteral("Pedido de Venda"));
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    QCOMPARE(t.pedido("Codigo").toInt(), 12);
    QCOMPARE(t.pedido("Nome").toString(), QStringLiteral("JOÃO DA SILVA"));
    QCOMPARE(t.pedido("Enviado").toString(), QStringLiteral("CARLOS"));
    QCOMPARE(t.pedido("FormaDePagamento").toString(), QStringLiteral("CARTAO DEBITO"));
    // In ten-thousandths: Pago is the 52,30 before the discount, Valor2 the 2,30 discount and
    // Valor the 50,00 owed.
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(523000));
    QCOMPARE(t.money(t.pedido("Valor2")), Money::fromUnits(23000));
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(500000));
    // All three rows are counted here, including any with a null Codigo, and PILHA is no longer
    // among them.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l", {{"l", chave}}).toInt(), 3);
    QCOMPARE(
        t.sql("SELECT QTD FROM tbItem WHERE Link = :l AND [Conteúdo] = 'MOUSE'", {{"l", chave}})
            .toDouble(),
        3.0);
    // Three mice at 10,00 make the line worth 30,00, that is 300000 units.
    QCOMPARE(t.money(t.sql("SELECT Valor FROM tbItem WHERE Link = :l AND [Conteúdo] = 'MOUSE'",
                           {{"l", chave}})),
             Money::fromUnits(300000));
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbreceber").toInt(), 1);
    QCOMPARE(t.sql("SELECT Codigo FROM tbreceber").toInt(), 1);
    // The receivable carries the discounted total, 50,00, and not the 52,30 before the discount.
    QCOMPARE(t.money(t.sql("SELECT Valordocumento FROM tbreceber")), Money::fromUnits(500000));
    QCOMPARE(t.sql("SELECT Emitente FROM tbreceber").toString(), QStringLiteral("CARTAO DEBITO"));
    QCOMPARE(t.sql("SELECT DataPagamento FROM tbreceber").toDate(), JanelaVenda::hoje);

    // The next order: the amount panel goes, the next scan is its first item.
    t.tecla(Qt::Key_F9);
    QVERIFY(!t.w("Preceber")->isVisible());
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QCOMPARE(t.numeroAtual(), 2.0);
    leitor(t, kCabo);
    QCOMPARE(linhasDoPedido(t), QStringList{QStringLiteral("CABO USB")});
    // Two control records now exist, and the finished order still has its three items, so the new
    // scan did not reach it.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbControle").toInt(), 2);
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l", {{"l", chave}}).toInt(), 3);
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QVERIFY(t.semSurpresas());
}

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
