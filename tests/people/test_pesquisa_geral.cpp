/*
 * Drives the general sales search window through its widgets, the way a user would, and checks the
 * grid, the total label and the printed document against a fixed set of orders. The helpers at the
 * top write orders and salespeople into the fixture's store, and each test then builds the window
 * over them; the salesperson list test also adds a row afterwards, to show the list is read again.
 * numeros, total and data read back the grid's order-number column, the total label and the date
 * edits by object name. The tests show that the status, salesperson and customer filters replace
 * one another, while a period set with OK stays under whichever filter is typed next.
 */
#include "MenuDoSupervisor.h"
#include "PeopleFixture.h"

#include "FeatureWindows.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "ReportPreviewer.h"
#include "TFLogin.h"
#include "TFormMenu.h"
#include "TForm_Pesquisa.h"
#include "Table.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// The general sales search: what each filter keeps, the total under the grid, the period and
// its dates, the printed list, leaving, the keyboard, and the main window's entry.
namespace
{

// One order as the tests describe it; pedido() maps each field onto a tbControle column.
struct Pedido {
    int numero;
    QDate data;
    QString nome;
    QString modelo;
    QString vendedor;
    QVariant valor; // a blank total stays null
};

// Datevento is set two days after Data and is the grid's "Data Saída" column. Status holds the
// same text for every order, so the status filter must be matching MODELO. Enviado holds the
// salesperson's short name, which the salesperson filter matches.
void pedido(PeopleFixture &f, const Pedido &p)
{
    f.store.insert(QStringLiteral("tbControle"), {{"Nº Controle", p.numero},
                                                  {"Data", p.data},
                                                  {"Datevento", p.data.addDays(2)},
                                                  {"Nome", p.nome},
                                                  {"MODELO", p.modelo},
                                                  {"Enviado", p.vendedor},
                                                  {"Valor", p.valor},
                                                  {"Status", "Pedido de Venda"}});
}

// Nome gets a suffix so it differs from Nome_OS; the list test reads back bare short names, so the
// list shows Nome_OS. Codigo sets the order of the list.
void vendedor(PeopleFixture &f, int codigo, const QString &nomeOS)
{
    f.store.insert(QStringLiteral("tbtecnicos"),
                   {{"Codigo", codigo}, {"Nome", nomeOS + " DA SILVA"}, {"Nome_OS", nomeOS}});
}

// d3 is the day the fixture treats as today: both date fields open on it, and the "De:" and "a"
// labels put it in.
const QDate d1(2026, 3, 1);
const QDate d2(2026, 3, 10);
const QDate d3(2026, 3, 16);

// Orders of every kind the filters tell apart.
void pedidos(PeopleFixture &f)
{
    // Open orders, whose MODELO starts with EM ABERTO, are 1, 2, 4 and 6; 3 is PENDENTE, 5
    // ENTREGUE and 7 FINALIZADO. Order 4's name holds a quote and order 5's a literal %, to show
    // the customer filter takes them as plain text.
    pedido(f, {1, d2, "ANA", "EM ABERTO", "ANA", 100.10});
    pedido(f, {2, d1, "ANALIA SOUZA", "EM ABERTO", "ANALIA", 200.20});
    pedido(f, {3, d3, "BRUNO", "PENDENTE", "CARLOS", 300.30});
    pedido(f, {4, d1, "D'AVILA", "EM ABERTO - LIGAR", "ANA", 0.1});
    pedido(f, {5, d3, "50% DESCONTO", "ENTREGUE", "PAULO", 0.2});
    pedido(f, {6, d2, "50 ANOS", "EM ABERTO", "PAULO", 1234567.89});
    pedido(f, {7, d2, "CARLA", "FINALIZADO", "JOANA", 10});
}

// The order numbers the grid shows, top to bottom.
QList<int> numeros(TForm_Pesquisa &w)
{
    // Column 1 shows the number padded to five digits, such as "00002"; toInt turns it back into
    // 2.
    auto *grid = child<QTableView>(w, "DBGrid1");
    QList<int> out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 1).data().toInt();
    return out;
}

QString total(TForm_Pesquisa &w)
{
    // The label shows a sum with no thousands separator, such as "1234868,29", and "R$ 0,00" when
    // no row is in view, as the empty cases below expect.
    return child<QLabel>(w, "PanelTotal")->text();
}

MaskedEdit *data(TForm_Pesquisa &w, const char *nome)
{
    return child<MaskedEdit>(w, nome);
}

using Menu = MenuDoSupervisor;

} // namespace

class TestPesquisaGeral : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void opensOnTodayAndOpenOrders();
    void filtersKeepTheStartOfTheText_data();
    void filtersKeepTheStartOfTheText();
    void totalCountsEveryRowInView();
    void period();
    void datesTypedWrongAreRefused_data();
    void datesTypedWrongAreRefused();
    void showAll();
    void salespersonListRefillsWhenOpened();
    void printout();
    void leaving();
    void keyboardOnly();
    void mainWindowOpensTheSearch();
};

void TestPesquisaGeral::opensOnTodayAndOpenOrders()
{
    PeopleFixture f;
    pedidos(f);
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Pesquisa Andamento Zoziru e Orçamentos"));
    QCOMPARE(data(w, "MaskEdit1")->maskedText(), QStringLiteral("16/03/2026"));
    QCOMPARE(data(w, "MaskEdit2")->maskedText(), QStringLiteral("16/03/2026"));
    QCOMPARE(Gui::text(w, "ComboAndamento"), QStringLiteral("EM ABERTO"));
    auto *andamento = child<QComboBox>(w, "ComboAndamento");
    QCOMPARE(andamento->count(), 8);
    QCOMPARE(andamento->itemText(6), QStringLiteral("EM ATENDIMENTO"));
    // No period yet: every open order, in date order ("EM ABERTO - LIGAR" starts the same).
    QCOMPARE(numeros(w), (QList<int>{2, 4, 1, 6}));
    // 200,20 + 0,10 + 100,10 + 1234567,89 for orders 2, 4, 1 and 6.
    QCOMPARE(total(w), QStringLiteral("1234868,29"));
    // No salesperson is chosen yet, so the salesperson print button stays hidden.
    QVERIFY(child<QPushButton>(w, "BtnImprimirVendedor")->isHidden());

    auto *grid = child<QTableView>(w, "DBGrid1");
    QStringList titulos;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titulos << grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"Data", "Nº  Venda", "Data Saída", "Nome do Cliente",
                                   "Situação", "Vendedor", "Valor"}));
    // Row 0 is order 2, dated d1; its "Data Saída" is two days later, from the Datevento that
    // pedido() writes.
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("01/03/2026"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("00002"));
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("03/03/2026"));
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("ANALIA SOUZA"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestPesquisaGeral::filtersKeepTheStartOfTheText_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("esperados");
    QTest::addColumn<QString>("soma");
    // Each row names the widget to type into, the text, the order numbers expected in grid order,
    // and the total label's text.
    QTest::newRow("status") << "ComboAndamento" << "PENDENTE" << QList<int>{3} << "300,30";
    QTest::newRow("status none") << "ComboAndamento" << "DEVOLVIDO" << QList<int>{} << "R$ 0,00";
    // ANA keeps orders 1 and 4, and also ANALIA's order 2: 200,20 + 0,10 + 100,10 = 300,40.
    QTest::newRow("salesperson ANA keeps ANALIA")
        << "ComboVendedor" << "ANA" << QList<int>{2, 4, 1} << "300,40";
    QTest::newRow("salesperson ANAL") << "ComboVendedor" << "ANAL" << QList<int>{2} << "200,20";
    // Typed in lower case, yet it matches ANA and ANALIA SOUZA, orders 2 and 1, for 100,10 +
    // 200,20 = 300,30.
    QTest::newRow("customer ANA keeps ANALIA")
        << "EditCliente" << "ana" << QList<int>{2, 1} << "300,30";
    QTest::newRow("customer with a quote")
        << "EditCliente" << "D'AV" << QList<int>{4} << "0,10";
    // Only "50% DESCONTO" matches, not "50 ANOS", so the % is taken literally. Order 5 is ENTREGUE
    // and still shows, since the customer filter drops the status filter.
    QTest::newRow("customer with %") << "EditCliente" << "50%" << QList<int>{5} << "0,20";
    QTest::newRow("a lone % is no wildcard") << "EditCliente" << "%" << QList<int>{} << "R$ 0,00";
    QTest::newRow("a * is no wildcard") << "EditCliente" << "*A" << QList<int>{} << "R$ 0,00";
    // All seven orders, with the status filter gone: the open total 1234868,29 plus 10 + 300,30 +
    // 0,20.
    QTest::newRow("customer cleared") << "EditCliente" << ""
                                      << QList<int>{2, 4, 1, 6, 7, 3, 5} << "1235178,79";
}

void TestPesquisaGeral::filtersKeepTheStartOfTheText()
{
    QFETCH(QString, controle);
    QFETCH(QString, texto);
    QFETCH(QList<int>, esperados);
    QFETCH(QString, soma);
    PeopleFixture f;
    pedidos(f);
    // ANALIA comes first in the list: typing ANA must not become her name.
    for (const char *nome : {"ANALIA", "ANA", "CARLOS", "PAULO", "JOANA"})
        vendedor(f, f.count(QStringLiteral("tbtecnicos")) + 1, QLatin1String(nome));
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    // The byte array keeps the Latin-1 copy alive while child() reads its constData().
    const QByteArray nome = controle.toLatin1();
    auto *campo = child(w, nome.constData());
    if (auto *lista = qobject_cast<QComboBox *>(campo)) {
        // The list opened and closed first, so that it holds the salespeople.
        lista->showPopup();
        lista->hidePopup();
        // A combo box takes typed text through its line edit, so the typing below goes there.
        campo = lista->lineEdit();
    }
    // The customer case first types something, so that clearing it is a change too.
    if (texto.isEmpty())
        Gui::typeInto(campo, QStringLiteral("X"));
    Gui::typeInto(campo, texto);
    QCOMPARE(numeros(w), esperados);
    QCOMPARE(total(w), soma);
    // "imprimir" beside the salespeople shows while one is chosen.
    QCOMPARE(child<QPushButton>(w, "BtnImprimirVendedor")->isVisible(),
             controle == QLatin1String("ComboVendedor"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestPesquisaGeral::totalCountsEveryRowInView()
{
    PeopleFixture f;
    // The first row in view has no total yet: the others still add up, to the cent.
    pedido(f, {1, d1, "SEM VALOR", "EM ABERTO", "ANA", QVariant()});
    pedido(f, {2, d2, "B", "EM ABERTO", "ANA", 0.1});
    pedido(f, {3, d2, "C", "EM ABERTO", "ANA", 0.2});
    pedido(f, {4, d3, "D", "EM ABERTO", "ANA", 999999.99});
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    // Order 1, with its null Valor, is the current record when the window opens.
    QCOMPARE(w.tabela()->recNo(), 0);
    QVERIFY(w.tabela()->isNull(QStringLiteral("Valor")));
    // 0,10 + 0,20 + 999999,99 comes to 1000000,29 to the cent; the null row adds nothing.
    QCOMPARE(total(w), QStringLiteral("1000000,29"));
}

void TestPesquisaGeral::period()
{
    PeopleFixture f;
    pedidos(f);
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    // The period drops the status filter and keeps both ends.
    Gui::typeInto(data(w, "MaskEdit1"), QStringLiteral("01032026"));
    Gui::typeInto(data(w, "MaskEdit2"), QStringLiteral("10032026"));
    click(w, "BtnOK");
    // d1 to d2 takes orders 2, 4, 1 and 6, and also 7, which is FINALIZADO; the sum is the open
    // total plus 10.
    QCOMPARE(numeros(w), (QList<int>{2, 4, 1, 6, 7}));
    QCOMPARE(total(w), QStringLiteral("1234878,29"));

    // A filter then works within the period.
    Gui::typeInto(w, "EditCliente", QStringLiteral("CARLA"));
    QCOMPARE(numeros(w), QList<int>{7});
    QCOMPARE(total(w), QStringLiteral("10,00"));

    // A period without orders.
    Gui::typeInto(data(w, "MaskEdit1"), QStringLiteral("01012025"));
    Gui::typeInto(data(w, "MaskEdit2"), QStringLiteral("31012025"));
    click(w, "BtnOK");
    QCOMPARE(numeros(w), QList<int>{});
    // With no rows in view the label switches to its R$ form.
    QCOMPARE(total(w), QStringLiteral("R$ 0,00"));

    // "De:" and "a" put today's date in; Enter in the second date searches.
    QTest::mouseClick(child<QLabel>(w, "LabelDe"), Qt::LeftButton);
    QCOMPARE(data(w, "MaskEdit1")->maskedText(), QStringLiteral("16/03/2026"));
    // An end date before the start, which clicking "a" then overwrites with today.
    Gui::typeInto(data(w, "MaskEdit2"), QStringLiteral("01012020"));
    QTest::mouseClick(child<QLabel>(w, "LabelA"), Qt::LeftButton);
    QCOMPARE(data(w, "MaskEdit2")->maskedText(), QStringLiteral("16/03/2026"));
    data(w, "MaskEdit2")->setFocus();
    Gui::key(Qt::Key_Return);
    // Today through today: orders 3 and 5, both dated d3.
    QCOMPARE(numeros(w), (QList<int>{3, 5}));
    // The search runs without moving the focus out of the date.
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit2"));

    // Blank dates: no period at all.
    Gui::typeInto(data(w, "MaskEdit1"), QString());
    // Only the first date is cleared here, and that alone removes the period.
    click(w, "BtnOK");
    QCOMPARE(numeros(w), (QList<int>{2, 4, 1, 6, 7, 3, 5}));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestPesquisaGeral::datesTypedWrongAreRefused_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("mensagem");
    // Each row types a wrong start or end date; the message quotes the date field's masked text as
    // it stands.
    QTest::newRow("impossible") << "31022026" << "16032026"
                                << "\"31/02/2026\" não é uma data válida (dia/mês/ano, "
                                   "exemplo: 05/03/2024).";
    QTest::newRow("year in part") << "01032026" << "160320"
                                  << "\"16/03/20\" não é uma data válida (dia/mês/ano, "
                                     "exemplo: 05/03/2024).";
    // Only the day is typed, so the rest of the mask stays blank in the quoted text.
    QTest::newRow("day only") << "01" << "16032026"
                              << "\"01/  /\" não é uma data válida (dia/mês/ano, "
                                 "exemplo: 05/03/2024).";
}

void TestPesquisaGeral::datesTypedWrongAreRefused()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, mensagem);
    PeopleFixture f;
    pedidos(f);
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    Gui::typeInto(data(w, "MaskEdit1"), QStringLiteral("01032026"));
    Gui::typeInto(data(w, "MaskEdit2"), QStringLiteral("10032026"));
    click(w, "BtnOK");
    // Between d1 and d2 the names starting with ANA are orders 2 and 1, for 300,30.
    Gui::typeInto(w, "EditCliente", QStringLiteral("ANA"));
    const QList<int> antes{2, 1};
    QCOMPARE(numeros(w), antes);

    Gui::typeInto(data(w, "MaskEdit1"), de);
    Gui::typeInto(data(w, "MaskEdit2"), ate);
    click(w, "BtnOK");
    // Exactly one box, an error, for the wrong date.
    QCOMPARE(f.dialogs.texts(), QStringList{mensagem});
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    // What was found before stays, filter and period alike.
    QCOMPARE(numeros(w), antes);
    QCOMPARE(total(w), QStringLiteral("300,30"));
    // The earlier period is still set on the table.
    QVERIFY(w.tabela()->hasRange());
}

void TestPesquisaGeral::showAll()
{
    PeopleFixture f;
    pedidos(f);
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    // OK with the dates as they open keeps the d3 orders, 3 and 5; PAULO then narrows them to 5.
    click(w, "BtnOK");
    Gui::typeInto(child<QComboBox>(w, "ComboVendedor")->lineEdit(), QStringLiteral("PAULO"));
    QCOMPARE(numeros(w), QList<int>{5});
    QVERIFY(child<QPushButton>(w, "BtnImprimirVendedor")->isVisible());
    click(w, "BtnMostrarTodas");
    QCOMPARE(numeros(w), (QList<int>{2, 4, 1, 6, 7, 3, 5}));
    QCOMPARE(total(w), QStringLiteral("1235178,79"));
    // Mostrar Todas clears the period and the salesperson, leaving all seven orders.
    QVERIFY(!w.tabela()->hasRange());
    QVERIFY(child<QPushButton>(w, "BtnImprimirVendedor")->isHidden());
}

void TestPesquisaGeral::salespersonListRefillsWhenOpened()
{
    PeopleFixture f;
    // Inserted out of code order, so the list is seen to follow Codigo rather than insertion or
    // name.
    vendedor(f, 2, "BETO");
    vendedor(f, 1, "ZECA");
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    auto *lista = child<QComboBox>(w, "ComboVendedor");
    QCOMPARE(lista->currentText(), QString());
    Gui::typeInto(lista->lineEdit(), QStringLiteral("ze"));
    // Added after the window opened, so it shows in the list only if opening the list reads the
    // table again.
    vendedor(f, 3, "ANA");
    lista->showPopup();
    QStringList nomes;
    for (int i = 0; i < lista->count(); ++i)
        nomes << lista->itemText(i);
    QCOMPARE(nomes, (QStringList{"ZECA", "BETO", "ANA"}));
    // The typed text stays as typed, upper-cased, and is not completed to ZECA.
    QCOMPARE(lista->currentText(), QStringLiteral("ZE"));
    lista->hidePopup();
}

void TestPesquisaGeral::printout()
{
    PeopleFixture f;
    pedidos(f);
    vendedor(f, 1, "ANA");
    PreviewRecorder recorder(f.ctx);
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    Gui::typeInto(data(w, "MaskEdit1"), QStringLiteral("01032026"));
    Gui::typeInto(data(w, "MaskEdit2"), QStringLiteral("10032026"));
    click(w, "BtnOK");
    // Within d1 to d2, ANA keeps orders 2, 4 and 1.
    Gui::typeInto(child<QComboBox>(w, "ComboVendedor")->lineEdit(), QStringLiteral("ANA"));
    // Both buttons print the rows in view.
    for (const char *botao : {"BtnImprimir", "BtnImprimirVendedor"}) {
        recorder.clear();
        click(w, botao);
        QCOMPARE(recorder.count(), 1);
        const Document &doc = recorder.last();
        QCOMPARE(doc.title, QStringLiteral("Relatório de Zoziru"));
        QVERIFY(!doc.page.landscape);
        // A4 portrait, in millimetres.
        QCOMPARE(doc.paperSize(), QSizeF(210, 297));
        QCOMPARE(doc.texts("Titulo"), QStringList{"Relatório de Zoziru"});
        QCOMPARE(doc.texts("DataHora"), QStringList{"16/03/2026 10:00:00"});
        QCOMPARE(doc.texts("LblDe") + doc.texts("De") + doc.texts("LblA") + doc.texts("A"),
                 (QStringList{"De:", "01/03/2026", "a:", "10/03/2026"}));
        QStringList cabecalhos;
        for (const char *c : {"CabData", "CabNControle", "CabNome", "CabMODELO", "CabEnviado",
                              "CabDatevento", "CabValor"})
            cabecalhos << doc.texts(QLatin1String(c));
        QCOMPARE(cabecalhos, (QStringList{"Data Entrada", "Nº  Venda", "Cliente", "Andamento",
                                          "Vendedor", "Data Saída", "Total"}));
        QCOMPARE(doc.texts("NControle"), (QStringList{"00002", "00004", "00001"}));
        QCOMPARE(doc.texts("Nome"), (QStringList{"ANALIA SOUZA", "D'AVILA", "ANA"}));
        QCOMPARE(doc.texts("Data"), (QStringList{"01/03/2026", "01/03/2026", "10/03/2026"}));
        QCOMPARE(doc.texts("Datevento"), (QStringList{"03/03/2026", "03/03/2026", "12/03/2026"}));
        QCOMPARE(doc.texts("MODELO"),
                 (QStringList{"EM ABERTO", "EM ABERTO - LIGAR", "EM ABERTO"}));
        QVERIFY(doc.find("MODELO").first()->font.bold);
        // The same three rows in the grid's order; 200,20 + 0,10 + 100,10 gives the 300,40 checked
        // below.
        QCOMPARE(doc.texts("Valor"), (QStringList{"200,20", "0,10", "100,10"}));
        QVERIFY(doc.find("Valor").first()->font.bold);
        QCOMPARE(doc.texts("TotalRegistros"), QStringList{"3"});
        QCOMPARE(doc.texts("LblTotalGeral") + doc.texts("LblRS") + doc.texts("TotalGeral"),
                 (QStringList{"Total Geral:", "R$", "300,40"}));
        // The spreadsheet has the same columns and rows.
        QCOMPARE(doc.sheet.titles.size(), 7);
        QCOMPARE(doc.sheet.titles.at(2), QStringLiteral("Cliente"));
        QCOMPARE(doc.sheet.values.size(), 3);
    }
    // The grid is where it was.
    QCOMPARE(numeros(w), (QList<int>{2, 4, 1}));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestPesquisaGeral::leaving()
{
    PeopleFixture f;
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    // The fixture answers the next question with No.
    f.dialogs.answerNo();
    click(w, "BtnSair");
    QVERIFY(w.isVisible());
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("question"));
    QCOMPARE(f.dialogs.boxes().first().text, QStringLiteral("Deseja sair da tela de pesquisa?"));
    QCOMPARE(f.dialogs.boxes().first().caption, QStringLiteral("SAIR"));
    // A stray Esc does not close it.
    child<QTableView>(w, "DBGrid1")->setFocus();
    // Esc on the grid leaves the window open.
    Gui::key(Qt::Key_Escape);
    QVERIFY(w.isVisible());
    f.dialogs.answerYes();
    click(w, "BtnSair");
    QVERIFY(!w.isVisible());
}

void TestPesquisaGeral::keyboardOnly()
{
    PeopleFixture f;
    pedidos(f);
    vendedor(f, 1, "ANA");
    vendedor(f, 2, "PAULO");
    PreviewRecorder recorder(f.ctx);
    TForm_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit1"));
    // Ctrl+A selects the whole mask, so the digits typed replace it.
    Gui::keys(QKeySequence(QStringLiteral("Ctrl+A")));
    Gui::typeText(QStringLiteral("01032026"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit2"));
    Gui::keys(QKeySequence(QStringLiteral("Ctrl+A")));
    Gui::typeText(QStringLiteral("10032026"));
    Gui::key(Qt::Key_Return); // performs "OK"
    QCOMPARE(numeros(w), (QList<int>{2, 4, 1, 6, 7}));
    // Esc goes back, Enter on; then the status list by the arrows.
    Gui::key(Qt::Key_Escape);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit1"));
    // Three Tabs lead from the first date to the status list in the window's tab order.
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Tab);
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("ComboAndamento"));
    Gui::key(Qt::Key_Down); // PENDENTE
    QCOMPARE(Gui::text(w, "ComboAndamento"), QStringLiteral("PENDENTE"));
    // The period d1 to d2 holds no PENDENTE order.
    QCOMPARE(numeros(w), QList<int>{});
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("ComboVendedor"));
    Gui::typeText(QStringLiteral("paulo"));
    // Order 6 is EM ABERTO yet shows, so the salesperson filter replaced PENDENTE; the period
    // stays, which drops PAULO's order 5, dated d3.
    QCOMPARE(numeros(w), QList<int>{6});
    QCOMPARE(total(w), QStringLiteral("1234567,89"));
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnImprimirVendedor"));
    Gui::key(Qt::Key_Space);
    QCOMPARE(recorder.count(), 1);
    // The print holds only the row in view, order 6.
    QCOMPARE(recorder.last().texts("NControle"), QStringList{"00006"});
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("EditCliente"));
    Gui::typeText(QStringLiteral("ana"));
    // Orders 2 and 1 are not PAULO's: the customer filter replaced the salesperson filter, inside
    // the same period.
    QCOMPARE(numeros(w), (QList<int>{2, 1}));
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("BtnMostrarTodas"));
    Gui::key(Qt::Key_Space);
    // All seven: the period and the filter are gone.
    QCOMPARE(numeros(w).size(), 7);
    f.dialogs.answerYes();
    // Alt+S reaches Sair and asks the same question as the button.
    Gui::key(Qt::Key_S, Qt::AltModifier);
    QVERIFY(!w.isVisible());
    QCOMPARE(f.dialogs.texts(), QStringList{"Deseja sair da tela de pesquisa?"});
}

void TestPesquisaGeral::mainWindowOpensTheSearch()
{
    PeopleFixture f;
    pedidos(f);
    Menu m(f);
    QVERIFY(m.ativar());
    bool aberta = false;
    // Runs once the main window has opened the search. It opens on the same open orders as when
    // built directly, and leaves through Sair.
    Gui::whenOpen<TForm_Pesquisa>(&m.w, [&](TForm_Pesquisa *j) {
        QCOMPARE(j->windowTitle(), QStringLiteral("Pesquisa Andamento Zoziru e Orçamentos"));
        QCOMPARE(numeros(*j), (QList<int>{2, 4, 1, 6}));
        aberta = true;
        f.dialogs.answerYes();
        click(*j, "BtnSair");
    });
    QTest::mouseClick(child<QToolButton>(m.w, "btnPesquisaGeral"), Qt::LeftButton);
    QVERIFY(aberta);
    // After the search closes, the main window must be shown and enabled again.
    QVERIFY(m.w.isVisible() && m.w.isEnabled());
    QCOMPARE(f.dialogs.texts(), QStringList{"Deseja sair da tela de pesquisa?"});
}

QTEST_MAIN(TestPesquisaGeral)
#include "test_pesquisa_geral.moc"
