/*
 * Tests of the TFFluxo cash-flow window, run against a FinanceFixture store filled with made-up
 * received entries (tbreceber), paid bills (tbpagar) and sales (tbControle). The helpers conta and
 * venda insert one row each, and movimento builds a fixed set of rows around 10/03 to 14/03/2026.
 * Janela opens the window, types a period into the two masked fields and reads each grid as its
 * cells' display texts joined by " | ", plus the three total labels. barras, saldo and valores
 * turn the chart's bar sets and balance line into plain number lists. Each test builds its own
 * fixture and window, runs a period by keys or clicks, then compares grids, totals, previews
 * captured by PreviewRecorder, or chart values.
 */
#include "FinanceFixture.h"

#include "Fields.h"
#include "FluxoGrafico.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "Query.h"
#include "ReportPreviewer.h"
#include "TFFluxo.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

// The cash flow: the received entries and paid bills of a period by payment date, the sales
// by payment form by return date, the totals and balance, the two previews and the chart.
namespace
{

namespace F = Fields::tbreceber;

// Dates in the tests are built from this value: for example kHoje.addDays(-1) is 15/03/2026, which
// falls outside the today-only period the window opens with.
const QDate kHoje(2026, 3, 16); // FinanceFixture's clock

// One bill or entry row. A null pagamento makes the row open, and vencimento stays null unless a
// test needs a due date to show that it is not what places the row in a period.
struct Conta {
    QString fantasia;
    QVariant pagamento; // QDate or null
    double valor;
    QVariant vencimento = QVariant();
};

// Codigo is the table's current row count plus one, so codes run 1, 2, 3 in insertion order. The
// same Fields::tbreceber names are used for tbpagar rows as well.
void conta(FinanceFixture &f, const QString &tabela, const Conta &c)
{
    f.store.insert(tabela, {{F::Codigo, f.count(tabela) + 1},
                            {F::Fantasia, c.fantasia},
                            {F::DataPagamento, c.pagamento},
                            {F::DataVencimento, c.vencimento},
                            {F::Valordocumento, c.valor}});
}

// The default order date 02/01/2026 lies outside every period the tests run, so only Datadevolucao
// can place a sale in a period.
void venda(FinanceFixture &f, const QString &status, const QDate &devolucao, const QString &forma,
           double valor, const QDate &data = QDate(2026, 1, 2))
{
    f.store.insert(QStringLiteral("tbControle"), {{"Status", status},
                                                  {"Data", data},
                                                  {"Datadevolucao", devolucao},
                                                  {"FormaDePagamento", forma},
                                                  {"Valor", valor}});
}

// Movement around the period 10/03/2026 to 14/03/2026.
void movimento(FinanceFixture &f)
{
    const QString receber = QStringLiteral("tbreceber"), pagar = QStringLiteral("tbpagar");
    // ANTES is paid one day before the period and DEPOIS one day after, so both ends are probed.
    // The three entries in range add up to 100 + 1000,40 + 250 = 1.350,40.
    conta(f, receber, {"ANTES", QDate(2026, 3, 9), 1000});
    conta(f, receber, {"PRIMEIRO DIA", QDate(2026, 3, 10), 100});
    conta(f, receber, {"D'ÁGUA", QDate(2026, 3, 12), 1000.4});
    conta(f, receber, {"ÚLTIMO DIA", QDate(2026, 3, 14), 250});
    // Unpaid, with a due date inside the period; it must not appear, because rows are chosen by
    // payment date.
    conta(f, receber, {"NÃO RECEBIDA", QVariant(), 777, QDate(2026, 3, 11)});
    conta(f, receber, {"DEPOIS", QDate(2026, 3, 15), 5000});
    // Payments in range are 600 + 150,15 = 750,15, which leaves a balance of 1.350,40 − 750,15 =
    // 600,25.
    conta(f, pagar, {"ALUGUEL", QDate(2026, 3, 11), 600});
    conta(f, pagar, {"LUZ", QDate(2026, 3, 14), 150.15});
    conta(f, pagar, {"EM ABERTO", QVariant(), 99, QDate(2026, 3, 12)});
    // Due inside the period but paid on 20/03, so it is left out here. It does count in
    // chartOfALongPeriod.
    conta(f, pagar, {"VENCE NO PERÍODO, PAGA DEPOIS", QDate(2026, 3, 20), 88, QDate(2026, 3, 12)});
    const QString pv = QStringLiteral("Pedido de Venda");
    // The two DINHEIRO sales are grouped into a single line of 30,10 + 20,20 = 50,30.
    venda(f, pv, QDate(2026, 3, 10), QStringLiteral("DINHEIRO"), 30.1);
    venda(f, pv, QDate(2026, 3, 14), QStringLiteral("DINHEIRO"), 20.2);
    venda(f, pv, QDate(2026, 3, 12), QStringLiteral("CARTÃO"), 400);
    venda(f, pv, QDate(2026, 3, 13), QStringLiteral("CHEQUE D'OURO"), 5.55);
    // By its order date it would count; by its return date it does not.
    venda(f, pv, QDate(2026, 3, 20), QStringLiteral("PIX"), 900, QDate(2026, 3, 12));
    // An "Orçamento" returned inside the period with a large value; it must not count, because
    // only "Pedido de Venda" rows are confirmed sales.
    venda(f, QStringLiteral("Orçamento"), QDate(2026, 3, 12), QStringLiteral("CARTÃO"), 5000);
}

struct Janela {
    // abrir shows the window already run for today's date, which is what opensOnToday checks.
    explicit Janela(FinanceFixture &f) : w(f.ctx) { w.abrir(); }
    bool mostra() { return showActive(w); }
    QString texto(const char *nome) { return Gui::text(w, nome); }
    // Types the period as the operator does and runs it with Enter in "a".
    void periodo(const QString &de, const QString &ate)
    {
        // MaskEdit5 is the "De" field and MaskEdit6 is "a". The digits are typed without slashes,
        // and the mask adds them.
        typeInto(child<QWidget>(w, "MaskEdit5"), de);
        typeInto(child<QWidget>(w, "MaskEdit6"), ate);
        key(Qt::Key_Return);
    }
    // A grid's rows, each as its cells' texts joined by " | ".
    QStringList linhas(const char *grade)
    {
        // The cells are read through the grid's model with the default display role, so the values
        // are the formatted texts the operator sees, such as "1.000,40".
        QAbstractItemModel *m = child<QTableView>(w, grade)->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c)
                celulas << m->index(r, c).data().toString();
            out << celulas.join(QStringLiteral(" | "));
        }
        return out;
    }
    QStringList totais()
    {
        // Always in the order entries, payments, balance, which is the order the tests compare
        // whole lists in.
        return {texto("labelentrada"), texto("labelsaida"), texto("labelsaldo")};
    }
    TFFluxo w;
};

QBarSet *barras(QChart *g, const char *nome)
{
    // Looks at the sets of every bar series for one whose objectName matches. Returns null when
    // none matches, and valores then gives an empty list.
    for (QAbstractSeries *s : g->series())
        if (auto *b = qobject_cast<QBarSeries *>(s))
            for (QBarSet *set : b->barSets())
                if (set->objectName() == QLatin1String(nome))
                    return set;
    return nullptr;
}

QLineSeries *saldo(QChart *g)
{
    // Takes the first line series in the chart. Returns null when the chart has no series, as with
    // a period too long to draw.
    for (QAbstractSeries *s : g->series())
        if (auto *l = qobject_cast<QLineSeries *>(s))
            return l;
    return nullptr;
}

QList<double> valores(QBarSet *set)
{
    QList<double> out;
    // The set check in the loop condition turns a null set into an empty list rather than a crash.
    for (int i = 0; set && i < set->count(); ++i)
        out << set->at(i);
    return out;
}

QList<double> valores(QLineSeries *linha)
{
    QList<double> out;
    // A null line yields an empty point list, so valores(saldo(g)) can be compared even when
    // nothing was drawn.
    for (const QPointF &p : linha ? linha->points() : QList<QPointF>())
        out << p.y();
    return out;
}

} // namespace

class TestFluxo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test, so amounts are formatted as "1.350,40" and dates as dd/MM/yyyy.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void opensOnToday();
    void runsThePeriod();
    void totals_data();
    void totals();
    void badDateKeepsTheResults_data();
    void badDateKeepsTheResults();
    void blankDateDoesNothing();
    void datesAreBoundNotSpliced();
    void entriesPreview();
    void paymentsPreview();
    void chartFollowsThePeriod();
    void chartOfALongPeriod();
    void keyboardOnly();
};

void TestFluxo::opensOnToday()
{
    FinanceFixture f;
    conta(f, QStringLiteral("tbreceber"), {"HOJE", kHoje, 12.5});
    // Yesterday's entry is stored so the check below shows that the opening period covers today
    // only.
    conta(f, QStringLiteral("tbreceber"), {"ONTEM", kHoje.addDays(-1), 7});
    Janela j(f);
    QVERIFY(j.mostra());
    QCOMPARE(j.w.windowTitle(), QStringLiteral("FLUXO DE CAIXA"));
    auto *paginas = child<QTabWidget>(j.w, "PageControl1");
    QCOMPARE(paginas->tabText(paginas->currentIndex()), QStringLiteral("Analítico"));
    QCOMPARE(paginas->tabText(1), QStringLiteral("Gráfico"));
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit5")->maskedText(), QStringLiteral("16/03/2026"));
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit6")->maskedText(), QStringLiteral("16/03/2026"));
    QCOMPARE(j.linhas("DBGrid1"), QStringList{"HOJE | 16/03/2026 | 12,50"});
    QCOMPARE(j.totais(),
             (QStringList{"Total das Entradas: 12,50", "Total das Saídas: 0,00", "Saldo: 12,50"}));
    // Clicking "De" or "a" puts today's date there.
    typeInto(child<QWidget>(j.w, "MaskEdit5"), "01012020");
    click(j.w, "LabelDe");
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit5")->maskedText(), QStringLiteral("16/03/2026"));
    typeInto(child<QWidget>(j.w, "MaskEdit6"), "01012020");
    click(j.w, "LabelA");
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit6")->maskedText(), QStringLiteral("16/03/2026"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::runsThePeriod()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    // Enter runs the period 10/03 to 14/03/2026 against the rows from movimento.
    j.periodo(QStringLiteral("10032026"), QStringLiteral("14032026"));
    // By payment date, both ends included; open items and other days left out.
    QCOMPARE(j.linhas("DBGrid1"),
             (QStringList{"PRIMEIRO DIA | 10/03/2026 | 100,00", "D'ÁGUA | 12/03/2026 | 1.000,40",
                          "ÚLTIMO DIA | 14/03/2026 | 250,00"}));
    QCOMPARE(j.linhas("DBGrid2"),
             (QStringList{"ALUGUEL | 11/03/2026 | 600,00", "LUZ | 14/03/2026 | 150,15"}));
    QCOMPARE(j.totais(), (QStringList{"Total das Entradas: 1.350,40", "Total das Saídas: 750,15",
                                      "Saldo: 600,25"}));
    // Sales by return date, confirmed sales only, the largest total first.
    QCOMPARE(j.linhas("DBGrid5"),
             (QStringList{"CARTÃO | 400,00", "DINHEIRO | 50,30", "CHEQUE D'OURO | 5,55"}));
    auto *g = child<QTableView>(j.w, "DBGrid1");
    QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cliente"));
    QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Entrada"));
    QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    // Only the value column is checked for right alignment.
    QVERIFY(g->model()->index(0, 2).data(Qt::TextAlignmentRole).value<int>() & Qt::AlignRight);
    // The payments grid titles its date column "saida", in lower case.
    QCOMPARE(child<QTableView>(j.w, "DBGrid2")->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("saida"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::totals_data()
{
    QTest::addColumn<QList<double>>("entradas");
    QTest::addColumn<QList<double>>("saidas");
    QTest::addColumn<QStringList>("esperado");
    // No rows at all still gives three zero totals, not blank labels.
    QTest::newRow("no movement") << QList<double>{} << QList<double>{}
                                 << QStringList{"Total das Entradas: 0,00",
                                                "Total das Saídas: 0,00", "Saldo: 0,00"};
    // Payments of 1.234,50 + 0,05 = 1.234,55 against 100,00 leave −1.134,55, shown with a minus
    // sign and thousands dots.
    QTest::newRow("negative balance")
        << QList<double>{100} << QList<double>{1234.5, 0.05}
        << QStringList{"Total das Entradas: 100,00", "Total das Saídas: 1.234,55",
                       "Saldo: -1.134,55"};
    // Ten-thousandths add up exactly: 0,1 + 0,2 + 0,705 is 1,0050, shown 1,01 (a sum of
    // doubles comes to 1,00499... and shows 1,00).
    QTest::newRow("exact sum") << QList<double>{0.1, 0.2, 0.705} << QList<double>{}
                               << QStringList{"Total das Entradas: 1,01", "Total das Saídas: 0,00",
                                              "Saldo: 1,01"};
    // 1.234.567,80 − 0,01 = 1.234.567,79, which checks two thousands separators and cent precision
    // on large amounts.
    QTest::newRow("thousands") << QList<double>{1234567.8} << QList<double>{0.01}
                               << QStringList{"Total das Entradas: 1.234.567,80",
                                              "Total das Saídas: 0,01", "Saldo: 1.234.567,79"};
}

void TestFluxo::totals()
{
    QFETCH(QList<double>, entradas);
    QFETCH(QList<double>, saidas);
    QFETCH(QStringList, esperado);
    FinanceFixture f;
    // Every row is dated today, so the window's opening run already contains them all and no
    // period has to be typed.
    for (double v : entradas)
        conta(f, QStringLiteral("tbreceber"), {"ENTRADA", kHoje, v});
    for (double v : saidas)
        conta(f, QStringLiteral("tbpagar"), {"SAIDA", kHoje, v});
    Janela j(f);
    QVERIFY(j.mostra());
    QCOMPARE(j.totais(), esperado);
    // One grid line for each stored row, so rows with equal texts and values are not merged.
    QCOMPARE(j.linhas("DBGrid1").size(), entradas.size());
    QCOMPARE(j.linhas("DBGrid2").size(), saidas.size());
}

void TestFluxo::badDateKeepsTheResults_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("mensagem");
    // Day 31 in February is rejected in the "De" field.
    QTest::newRow("impossible") << "31022010"
                                << "14032026"
                                << "\"31/02/2010\" não é uma data válida (dia/mês/ano, "
                                   "exemplo: 05/03/2024).";
    // A month of 13 is rejected in the "a" field.
    QTest::newRow("month 13") << "10032026"
                              << "01132026"
                              << "\"01/13/2026\" não é uma data válida (dia/mês/ano, "
                                 "exemplo: 05/03/2024).";
    // Only six digits are typed, leaving the year incomplete. The message quotes "14/03/20"
    // without the blank places.
    QTest::newRow("year in part") << "10032026"
                                  << "140320"
                                  << "\"14/03/20\" não é uma data válida (dia/mês/ano, "
                                     "exemplo: 05/03/2024).";
}

void TestFluxo::badDateKeepsTheResults()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, mensagem);
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    j.periodo(QStringLiteral("10032026"), QStringLiteral("14032026"));
    // The results of a good run are captured first, so the refused run can be seen to leave every
    // grid, total and the chart as they were.
    const QStringList entradas = j.linhas("DBGrid1"), saidas = j.linhas("DBGrid2"),
                      formas = j.linhas("DBGrid5"), totais = j.totais();
    const QList<double> grafico = valores(saldo(j.w.grafico()));
    // Five days, 10/03 to 14/03, both ends included.
    QCOMPARE(grafico.size(), 5);

    j.periodo(de, ate);
    // Exactly one message, raised through the dialogs' "error" function.
    QCOMPARE(f.dialogs.texts(), QStringList{mensagem});
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QCOMPARE(j.linhas("DBGrid1"), entradas);
    QCOMPARE(j.linhas("DBGrid2"), saidas);
    QCOMPARE(j.linhas("DBGrid5"), formas);
    QCOMPARE(j.totais(), totais);
    QCOMPARE(valores(saldo(j.w.grafico())), grafico);
    // The window works on: a good period runs.
    f.dialogs.clear();
    j.periodo(QStringLiteral("14032026"), QStringLiteral("14032026"));
    QCOMPARE(j.linhas("DBGrid1"), QStringList{"ÚLTIMO DIA | 14/03/2026 | 250,00"});
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::blankDateDoesNothing()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    j.periodo(QStringLiteral("10032026"), QStringLiteral("14032026"));
    const QStringList totais = j.totais();
    // With "De" blank, neither Enter nor the Ok button (BitBtn1) runs the period or shows a
    // message.
    j.periodo(QString(), QStringLiteral("12032026"));
    click(j.w, "BitBtn1");
    QCOMPARE(j.totais(), totais);
    // Still the three entries from the earlier run.
    QCOMPARE(j.linhas("DBGrid1").size(), 3);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::datesAreBoundNotSpliced()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    j.periodo(QStringLiteral("10032026"), QStringLiteral("14032026"));
    // The entries, payments and payment-form queries after a run.
    for (Query *q : {j.w.queryentrada(), j.w.querysaida(), j.w.QueryFPagamento()}) {
        // No year or month digits appear in the SQL text, so the dates are passed as the :de and
        // :ate parameters rather than written into the statement.
        QVERIFY2(!q->sql().contains(QLatin1String("2026")), qPrintable(q->sql()));
        QVERIFY2(!q->sql().contains(QLatin1String("03")), qPrintable(q->sql()));
        QVERIFY(q->sql().contains(QLatin1String(":de")) &&
                q->sql().contains(QLatin1String(":ate")));
    }
    // Names with a quote are data like any other.
    QVERIFY(j.linhas("DBGrid1").contains(QStringLiteral("D'ÁGUA | 12/03/2026 | 1.000,40")));
    QVERIFY(j.linhas("DBGrid5").contains(QStringLiteral("CHEQUE D'OURO | 5,55")));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::entriesPreview()
{
    FinanceFixture f;
    // Enough rows for a second column on the first page.
    for (int i = 0; i < 80; ++i)
        conta(f, QStringLiteral("tbreceber"),
              {QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0')), kHoje.addDays(-1),
               10.05});
    conta(f, QStringLiteral("tbreceber"), {"D'ÁGUA", kHoje, 0.1});
    Janela j(f);
    QVERIFY(j.mostra());
    // The period covers both the yesterday rows and today's row.
    j.periodo(QStringLiteral("15032026"), QStringLiteral("16032026"));
    PreviewRecorder gravador(f.ctx);
    // SpeedButton2 previews the entries.
    click(j.w, "SpeedButton2");
    QCOMPARE(gravador.count(), 1);
    const Document &doc = gravador.last();
    QVERIFY(gravador.previews().last().options.maximized);
    QCOMPARE(gravador.previews().last().options.zoom, PreviewOptions::Zoom::FitWidth);
    QCOMPARE(doc.title, QStringLiteral("Entradas"));
    // Two columns on portrait A4, with the page size given in millimetres.
    QCOMPARE(doc.page.columns, 2);
    QVERIFY(!doc.page.landscape);
    QCOMPARE(doc.page.size(), QSizeF(210, 297));
    QCOMPARE(doc.texts("lblTitulo"), QStringList{"Entradas"});
    QCOMPARE(doc.texts("lblDe"), QStringList{"15/03/2026"});
    QCOMPARE(doc.texts("lblAte"), QStringList{"16/03/2026"});
    QCOMPARE(doc.texts("lblPeriodo"), QStringList{"Período:"});
    QCOMPARE(doc.texts("titEntrada").first(), QStringLiteral("Entrada"));
    const QStringList nomes = doc.texts("fldCliente");
    // All 81 rows are printed, across columns and pages.
    QCOMPARE(nomes.size(), 81);
    QCOMPARE(nomes.first(), QStringLiteral("CLIENTE 00"));
    QCOMPARE(nomes.last(), QStringLiteral("D'ÁGUA"));
    QCOMPARE(doc.texts("fldEntrada").first(), QStringLiteral("15/03/2026"));
    QCOMPARE(doc.texts("fldValor").first(), QStringLiteral("10,05"));
    QCOMPARE(doc.texts("sumValor"), QStringList{"804,10"});
    QCOMPARE(doc.texts("lblTotal"), QStringList{"TOTAL"});
    // Two columns: some lines stand in the right half of the first page.
    const DocPage &pagina = doc.pages.first();
    // Counts the client cells whose x lies beyond 105 mm, half of the 210 mm page width. At least
    // one must do so, but not all of them.
    int direita = 0;
    for (const DocItem *i : pagina.find(QStringLiteral("fldCliente")))
        direita += i->rect.x() > 105 ? 1 : 0;
    QVERIFY2(direita > 0 && direita < pagina.find(QStringLiteral("fldCliente")).size(),
             qPrintable(QString::number(direita)));
    for (const DocItem *i : pagina.find(QStringLiteral("fldValor"))) {
        QCOMPARE(i->font.size, 9.0);
        QVERIFY(i->align & Qt::AlignRight);
    }
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::paymentsPreview()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    j.periodo(QStringLiteral("10032026"), QStringLiteral("14032026"));
    PreviewRecorder gravador(f.ctx);
    // SpeedButton3 previews the payments.
    click(j.w, "SpeedButton3");
    QCOMPARE(gravador.count(), 1);
    const Document &doc = gravador.last();
    QVERIFY(gravador.previews().last().options.maximized);
    QCOMPARE(doc.title, QStringLiteral("Saídas"));
    QCOMPARE(doc.page.columns, 1);
    QCOMPARE(doc.page.size(), QSizeF(210, 297));
    QCOMPARE(doc.texts("lblTitulo"), QStringList{"Saídas"});
    QCOMPARE(doc.texts("lblDe"), QStringList{"10/03/2026"});
    QCOMPARE(doc.texts("lblAte"), QStringList{"14/03/2026"});
    QCOMPARE(doc.texts("titData") + doc.texts("titSaida") + doc.texts("titValor"),
             (QStringList{"Data", "Saída", "Valor"}));
    QCOMPARE(doc.texts("fldSaida"), (QStringList{"11/03/2026", "14/03/2026"}));
    QCOMPARE(doc.texts("fldCliente"), (QStringList{"ALUGUEL", "LUZ"}));
    QCOMPARE(doc.texts("fldValor"), (QStringList{"600,00", "150,15"}));
    // The summary is the window's own total text.
    QCOMPARE(doc.texts("lblTotal"), QStringList{"Total das Saídas: 750,15"});
    // The summary is printed at 14 pt, the value cells at 10 pt and centred.
    QCOMPARE(doc.find(QStringLiteral("lblTotal")).first()->font.size, 14.0);
    for (const DocItem *i : doc.find(QStringLiteral("fldValor"))) {
        QCOMPARE(i->font.size, 10.0);
        QVERIFY(i->align & Qt::AlignHCenter);
    }
    // Two rule items each under the name and value columns.
    QCOMPARE(doc.find(QStringLiteral("regraNome")).size(), 2);
    QCOMPARE(doc.find(QStringLiteral("regraValor")).size(), 2);
    // The spreadsheet gets the same lines, amounts as numbers.
    QCOMPARE(doc.sheet.values.size(), 2);
    // 150,15 is kept as Money in ten-thousandths: 150,15 × 10000 = 1501500.
    QCOMPARE(doc.sheet.values.last().last().value<Money>(), Money::fromUnits(1501500));

    // The period as typed goes into the report, even a run that was refused.
    gravador.clear();
    // Only "0103" is typed, so "De" is left with its year blank. No run is made, and the grid
    // still holds the lines of the last run.
    typeInto(child<QWidget>(j.w, "MaskEdit5"), "0103");
    click(j.w, "SpeedButton3");
    // The mask's blank places for the year are printed as they stand.
    QCOMPARE(gravador.last().texts("lblDe"), QStringList{"01/03/    "});
    QCOMPARE(gravador.last().texts("fldCliente"), (QStringList{"ALUGUEL", "LUZ"}));
    // Previewing does not check the dates, so no message appears.
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::chartFollowsThePeriod()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    j.periodo(QStringLiteral("10032026"), QStringLiteral("14032026"));
    QChart *g = j.w.grafico();
    QCOMPARE(valores(barras(g, "entradas")), (QList<double>{100, 0, 1000.4, 0, 250}));
    QCOMPARE(valores(barras(g, "saidas")), (QList<double>{0, 600, 0, 0, 150.15}));
    // The balance accumulates day by day: 100; 100 − 600 = −500; −500 + 1.000,40 = 500,40;
    // unchanged on 13/03; 500,40 + 250 − 150,15 = 600,25.
    QCOMPARE(valores(saldo(g)), (QList<double>{100, -500, 500.4, 500.4, 600.25}));
    // The legend carries the totals of the period, as the bottom bar does.
    QCOMPARE(barras(g, "entradas")->label(), QStringLiteral("Entradas: 1.350,40"));
    QCOMPARE(barras(g, "saidas")->label(), QStringLiteral("Saídas: 750,15"));
    QCOMPARE(saldo(g)->name(), QStringLiteral("Saldo: 600,25"));
    // The day axis labels each day of the period as dd/MM.
    auto *dias = qobject_cast<QBarCategoryAxis *>(g->axes(Qt::Horizontal).value(0));
    QVERIFY(dias);
    QCOMPARE(dias->categories(), (QStringList{"10/03", "11/03", "12/03", "13/03", "14/03"}));

    // It follows the next period run with "Ok", on its own page.
    child<QTabWidget>(j.w, "PageControl1")->setCurrentIndex(1);
    typeInto(child<QWidget>(j.w, "MaskEdit5"), "14032026");
    typeInto(child<QWidget>(j.w, "MaskEdit6"), "15032026");
    click(j.w, "BitBtn1");
    // On 14/03 there are 250 in and 150,15 out, giving 99,85. On 15/03 DEPOIS adds 5000, giving
    // 5.099,85.
    QCOMPARE(valores(barras(g, "entradas")), (QList<double>{250, 5000}));
    QCOMPARE(valores(barras(g, "saidas")), (QList<double>{150.15, 0}));
    QCOMPARE(valores(saldo(g)), (QList<double>{99.85, 5099.85}));
    QCOMPARE(saldo(g)->name(), QStringLiteral("Saldo: 5.099,85"));
    // A new run replaces the chart's series and axes instead of adding to them.
    QCOMPARE(g->series().size(), 2);
    QCOMPARE(g->axes().size(), 2);
    QVERIFY(child<QWidget>(j.w, "GraficoFluxo")->isVisible());

    // A period with no day (the end before the start) leaves it empty, at zero.
    typeInto(child<QWidget>(j.w, "MaskEdit5"), "15032026");
    typeInto(child<QWidget>(j.w, "MaskEdit6"), "14032026");
    click(j.w, "BitBtn1");
    QCOMPARE(valores(saldo(g)), QList<double>{});
    QCOMPARE(saldo(g)->name(), QStringLiteral("Saldo: 0,00"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::chartOfALongPeriod()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    // 367 days: no bars, the title says why.
    j.periodo(QStringLiteral("01012026"), QStringLiteral("02012027"));
    QChart *g = j.w.grafico();
    QCOMPARE(g->series().size(), 0);
    QVERIFY2(g->title().contains(QStringLiteral("até 366 dias")), qPrintable(g->title()));
    // The grids and totals are there all the same.
    QCOMPARE(j.totais().first(), QStringLiteral("Total das Entradas: 7.350,40"));
    // 366 days are drawn, one bar pair a day.
    j.periodo(QStringLiteral("01032026"), QStringLiteral("01032027"));
    QCOMPARE(valores(barras(g, "entradas")).size(), 366);
    QCOMPARE(valores(saldo(g)).size(), 366);
    // Every receipt in the store (7.350,40) minus every payment (600 + 150,15 + 88 = 838,15) gives
    // 6.512,25. The late-paid bill is included here.
    QCOMPARE(valores(saldo(g)).last(), 6512.25);
    QCOMPARE(saldo(g)->name(), QStringLiteral("Saldo: 6.512,25"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestFluxo::keyboardOnly()
{
    FinanceFixture f;
    movimento(f);
    Janela j(f);
    QVERIFY(j.mostra());
    PreviewRecorder gravador(f.ctx);
    // Focus starts in "De" when the window opens.
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit5"));
    Gui::typeText(QStringLiteral("10032026"));
    // Enter in "De" moves focus to "a" without running the period.
    key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit6"));
    // Esc in "a" goes back to "De".
    key(Qt::Key_Escape);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit5"));
    // Anywhere else it does nothing, and the window stays.
    key(Qt::Key_Escape);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit5"));
    QVERIFY(j.w.isVisible());
    // After the refused Escape, Enter again moves focus on to "a".
    key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit6"));
    // Home moves to the start of the mask so the new date overwrites the one already there.
    key(Qt::Key_Home);
    Gui::typeText(QStringLiteral("14032026"));
    // Enter in "a" runs the period.
    key(Qt::Key_Return);
    QCOMPARE(j.totais(), (QStringList{"Total das Entradas: 1.350,40", "Total das Saídas: 750,15",
                                      "Saldo: 600,25"}));
    // The payments preview by its Alt letter.
    key(Qt::Key_S, Qt::AltModifier);
    QCOMPARE(gravador.count(), 1);
    QCOMPARE(gravador.last().texts("lblTotal"), QStringList{"Total das Saídas: 750,15"});
    key(Qt::Key_E, Qt::AltModifier);
    QCOMPARE(gravador.count(), 2);
    QCOMPARE(gravador.last().texts("sumValor"), QStringList{"1.350,40"});
    QVERIFY(f.dialogs.boxes().isEmpty());
}

QTEST_MAIN(TestFluxo)
#include "test_fluxo.moc"
