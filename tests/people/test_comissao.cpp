/*
 * Tests TFCalculoComissao, the commission report window, through its widgets and through the
 * Document that each preview produces, as captured by PreviewRecorder. Each test builds its own
 * PeopleFixture and seeds salespeople into tbtecnicos and sales into tbControle with the vendedor
 * and venda helpers. It then drives the window through the Comissao harness and checks the
 * recorded documents and the dialog texts the fixture collects. ComissaoStore::comissao is also
 * checked alone for rounding to cents. Other tests cover date validation, name matching in the
 * salesperson combo, values bound outside the SQL text, opening through WindowRegistry, and
 * keyboard-only use.
 */
#include "PeopleFixture.h"

#include "ComissaoStore.h"
#include "FeatureWindows.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "Query.h"
#include "ReportPreviewer.h"
#include "ShellActions.h"
#include "TFCalculoComissao.h"
#include "Typed.h"
#include "WindowRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>

// The commission report: one salesperson's confirmed sales per day over a period, the grand
// total and the commission at the salesperson's percentage.
using Gui::key;

namespace
{

// The status of a confirmed sale. In vendasDaAna, rows with other statuses inside the period are
// left out of the report.
const QString kVenda = QStringLiteral("Pedido de Venda");

// Nome_OS is the short name that sales refer to. When nome is empty, the full name is nomeOS plus
// a suffix. A null comissao leaves the percentage blank.
void vendedor(PeopleFixture &f, int codigo, const QString &nomeOS, const QVariant &comissao,
              const QString &nome = {})
{
    f.store.insert(QStringLiteral("tbtecnicos"),
                   {{"Codigo", codigo},
                    {"Nome_OS", nomeOS},
                    {"Nome", nome.isEmpty() ? nomeOS + QStringLiteral(" DA SILVA") : nome},
                    {"Comissao", comissao}});
}

// A sale is tied to its salesperson by the short-name text in Enviado, not by code.
void venda(PeopleFixture &f, const QString &vendedor, const QDate &data, double valor,
           const QString &status = kVenda)
{
    f.store.insert(QStringLiteral("tbControle"),
                   {{"Enviado", vendedor}, {"Data", data}, {"Valor", valor}, {"Status", status}});
}

// ANA at 5%: 100,00 on 10/03 (two sales) and 250,40 on 12/03; around it what must not count.
void vendasDaAna(PeopleFixture &f)
{
    vendedor(f, 1, QStringLiteral("ANA"), 5.0, QStringLiteral("ANA MARIA DE SOUZA"));
    // ANALIA begins with ANA, so matching by prefix instead of by exact name would wrongly add her
    // 900.
    vendedor(f, 2, QStringLiteral("ANALIA"), 10.0);
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 10), 60.1);
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 10), 39.9);
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 12), 250.4);
    // Other statuses on a day inside the period must be ignored.
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 11), 1000, QStringLiteral("Orçamento"));
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 11), 700, QStringLiteral("Ordem de Serviço"));
    // The 9th and the 13th lie just outside the 10th–12th period the tests use, while both end
    // days are counted.
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 9), 500);
    venda(f, QStringLiteral("ANA"), QDate(2026, 3, 13), 500);
    venda(f, QStringLiteral("ANALIA"), QDate(2026, 3, 11), 900);
}

struct Comissao {
    // The window and the recorder share the fixture context, which is how the window's previews
    // reach gravador.
    explicit Comissao(PeopleFixture &f) : w(f.ctx), gravador(f.ctx) {}
    bool mostra() { return showActive(w); }
    void escolhe(const QString &nome)
    {
        // typeInto enters text as a user would, which sets off the combo's name matching.
        typeInto(child<QComboBox>(w, "ComboVendedor"), nome);
    }
    void periodo(const QString &de, const QString &ate)
    {
        // Dates are typed as bare digits and the mask adds the slashes, so "10032026" reads as
        // 10/03/2026.
        typeInto(child<QWidget>(w, "MaskEdit1"), de);
        typeInto(child<QWidget>(w, "MaskEdit2"), ate);
    }
    TFCalculoComissao w;
    PreviewRecorder gravador;
};

} // namespace

class TestComissao : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void commission_data();
    void commission();
    void reportOfThePeriod();
    void withoutPercentageOnTheFirstClick();
    void firstSalespersonByDefault();
    void badOrBlankDate_data();
    void badOrBlankDate();
    void nameWithAQuoteIsBound();
    void unknownNameIsRefused();
    void opensFromTheMainWindowEntry();
    void keyboardOnly();
};

void TestComissao::commission_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<double>("percentual");
    QTest::addColumn<QString>("esperado");
    // 350,40 × 5% is exactly 17,52.
    QTest::newRow("5% of 350,40") << "350,40" << 5.0 << "17,52";
    // 0,20 × 2,5% = 0,005, which rounds up to 0,01. The next row's 0,19 gives 0,00475, which
    // rounds down.
    QTest::newRow("half a cent up") << "0,20" << 2.5 << "0,01";
    QTest::newRow("under half a cent") << "0,19" << 2.5 << "0,00";
    QTest::newRow("no percentage") << "1.000,00" << 0.0 << "0,00";
    // 1.234.567,89 × 3,33% = 41.111,110737, rounded to 41.111,11.
    QTest::newRow("large") << "1.234.567,89" << 3.33 << "41.111,11";
    // The fourth decimal is kept on input: 100,0050 × 10% = 10,0005, which still rounds to 10,00.
    QTest::newRow("ten-thousandths count") << "100,0050" << 10.0 << "10,00";
    // -0,005 rounds away from zero, to -0,01.
    QTest::newRow("half away from zero, negative") << "-0,20" << 2.5 << "-0,01";
}

void TestComissao::commission()
{
    QFETCH(QString, total);
    QFETCH(double, percentual);
    QFETCH(QString, esperado);
    // Typed::money parses Brazilian-formatted text, which is why initTestCase installs that locale
    // first.
    const Money c = ComissaoStore::comissao(*Typed::money(total).value, percentual);
    QCOMPARE(Formats::number(c), esperado);
    // The result must already be whole cents, not merely display as such.
    QCOMPARE(c, c.roundedToCents());
}

void TestComissao::reportOfThePeriod()
{
    PeopleFixture f;
    vendasDaAna(f);
    Comissao j(f);
    QVERIFY(j.mostra());
    QCOMPARE(j.w.windowTitle(), QStringLiteral("Relatório Comissão Vendedor"));
    j.escolhe(QStringLiteral("ANA"));
    QCOMPARE(j.w.vendedor(), QStringLiteral("ANA"));
    j.periodo(QStringLiteral("10032026"), QStringLiteral("12032026"));
    click(j.w, "BtnVisualizar");
    QCOMPARE(j.gravador.count(), 1);
    const Document &doc = j.gravador.last();
    QCOMPARE(doc.title, QStringLiteral("Relatório de Zoziru / Comissões"));
    // The page is A4, in millimetres.
    QCOMPARE(doc.page.size(), QSizeF(210, 297));
    QCOMPARE(doc.texts("lblTitulo"), QStringList{"Relatório de Zoziru / Comissões"});
    // The fixture's clock is fixed, so the timestamp printed on the report can be compared
    // exactly.
    QCOMPARE(doc.texts("sysAgora"), QStringList{"16/03/2026 10:00:00"});
    QCOMPARE(doc.texts("lblDe"), QStringList{"10/03/2026"});
    QCOMPARE(doc.texts("lblAte"), QStringList{"12/03/2026"});
    // The report shows the full Nome, not the short Nome_OS that the sales carry.
    QCOMPARE(doc.texts("lblNome"), QStringList{"ANA MARIA DE SOUZA"});
    QCOMPARE(doc.texts("titData") + doc.texts("titVendedor") + doc.texts("titTotal"),
             (QStringList{"Data Ref.", "Vendedor", "Total"}));
    // Two lines: one per day, confirmed sales of ANA only.
    QCOMPARE(doc.texts("fldData"), (QStringList{"10/03/2026", "12/03/2026"}));
    QCOMPARE(doc.texts("fldVendedor"), (QStringList{"ANA", "ANA"}));
    // The first day sums its two sales, 60,10 + 39,90 = 100,00.
    QCOMPARE(doc.texts("fldTotal"), (QStringList{"100,00", "250,40"}));
    for (const DocItem *i : doc.find(QStringLiteral("fldTotal")))
        QVERIFY(i->font.bold);
    QCOMPARE(doc.texts("cntRegistros"), QStringList{"2"});
    // The grand total is 100,00 + 250,40 = 350,40, and 5% of it gives the 17,52 commission.
    QCOMPARE(doc.texts("sumTotal"), QStringList{"350,40"});
    QCOMPARE(doc.texts("lblValorComissao"), QStringList{"17,52"});
    QCOMPARE(doc.texts("lblComissao") + doc.texts("lblComissaoRS"),
             (QStringList{"Comissão:", "R$"}));
    QCOMPARE(doc.texts("lblTotalGeral") + doc.texts("lblTotalGeralRS"),
             (QStringList{"Total Geral:", "R$"}));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestComissao::withoutPercentageOnTheFirstClick()
{
    PeopleFixture f;
    // A null percentage is read as zero.
    vendedor(f, 1, QStringLiteral("CARLOS"), QVariant());
    venda(f, QStringLiteral("CARLOS"), QDate(2026, 3, 16), 80.5);
    Comissao j(f);
    QVERIFY(j.mostra());
    click(j.w, "BtnVisualizar");
    QCOMPARE(j.gravador.count(), 1);
    QCOMPARE(j.gravador.last().texts("lblValorComissao"), QStringList{"0,00"});
    QCOMPARE(j.gravador.last().texts("sumTotal"), QStringList{"80,50"});
    // Nothing is written: the percentage stays blank in the register.
    QVERIFY(f.sql(QStringLiteral("select Comissao from tbtecnicos")).isNull());
    // A second click gives the same result, which shows the first run changed nothing that the
    // report reads.
    click(j.w, "BtnVisualizar");
    QCOMPARE(j.gravador.count(), 2);
    QCOMPARE(j.gravador.last().texts("lblValorComissao"), QStringList{"0,00"});
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestComissao::firstSalespersonByDefault()
{
    PeopleFixture f;
    // Codes are inserted out of order, so the list's order comes from the window and not from
    // insertion.
    vendedor(f, 3, QStringLiteral("CID"), 1.0);
    vendedor(f, 1, QStringLiteral("BETO"), 2.0);
    vendedor(f, 2, QStringLiteral("BIA"), 3.0);
    venda(f, QStringLiteral("BETO"), QDate(2026, 3, 16), 100);
    venda(f, QStringLiteral("BIA"), QDate(2026, 3, 16), 100);
    Comissao j(f);
    QVERIFY(j.mostra());
    auto *lista = child<QComboBox>(j.w, "ComboVendedor");
    // The combo starts empty, yet a salesperson is still resolved from it.
    QCOMPARE(lista->currentText(), QString());
    QStringList nomes;
    for (int i = 0; i < lista->count(); ++i)
        nomes << lista->itemText(i);
    QCOMPARE(nomes, (QStringList{"BETO", "BIA", "CID"}));
    // Both dates default to the fixture's current day.
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit1")->maskedText(), QStringLiteral("16/03/2026"));
    QCOMPARE(child<MaskedEdit>(j.w, "MaskEdit2")->maskedText(), QStringLiteral("16/03/2026"));
    // The empty text: the first in code order.
    QCOMPARE(j.w.vendedor(), QStringLiteral("BETO"));
    click(j.w, "BtnVisualizar");
    // 2% of BETO's 100,00.
    QCOMPARE(j.gravador.last().texts("lblValorComissao"), QStringList{"2,00"});
    // A prefix: the first in code order that begins with it.
    j.escolhe(QStringLiteral("BI"));
    QCOMPARE(j.w.vendedor(), QStringLiteral("BIA"));
    // Lower-case input is shown upper-cased and matched without regard to case.
    j.escolhe(QStringLiteral("b"));
    QCOMPARE(lista->currentText(), QStringLiteral("B"));
    QCOMPARE(j.w.vendedor(), QStringLiteral("BETO"));
    // Opening the list reads the register again.
    vendedor(f, 4, QStringLiteral("DORA"), 1.0);
    // The click lands near the right edge, where the combo's drop-down arrow sits.
    QTest::mouseClick(lista, Qt::LeftButton, {}, QPoint(lista->width() - 6, lista->height() / 2));
    QTRY_VERIFY(lista->view()->isVisible());
    lista->hidePopup();
    QCOMPARE(lista->count(), 4);
    vendedor(f, 5, QStringLiteral("EVA"), 1.0);
    // F4 also opens and reloads the list. The typed "B" survives the reload.
    key(lista, Qt::Key_F4);
    QTRY_VERIFY(lista->view()->isVisible());
    lista->hidePopup();
    QCOMPARE(lista->count(), 5);
    QCOMPARE(lista->currentText(), QStringLiteral("B"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestComissao::badOrBlankDate_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("mensagem"); // empty: nothing at all happens
    // An impossible day is refused, not rolled over into the next month.
    QTest::newRow("impossible") << "31022026"
                                << "16032026"
                                << "\"31/02/2026\" não é uma data válida (dia/mês/ano, "
                                   "exemplo: 05/03/2024).";
    // A two-digit year is refused, and the message quotes the text as the mask shows it.
    QTest::newRow("year in part") << "01032026"
                                  << "160320"
                                  << "\"16/03/20\" não é uma data válida (dia/mês/ano, "
                                     "exemplo: 05/03/2024).";
    // A blank start date stops the report with no message at all.
    QTest::newRow("blank") << ""
                           << "16032026"
                           << "";
}

void TestComissao::badOrBlankDate()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, mensagem);
    PeopleFixture f;
    vendasDaAna(f);
    Comissao j(f);
    QVERIFY(j.mostra());
    j.periodo(de, ate);
    click(j.w, "BtnVisualizar");
    QCOMPARE(j.gravador.count(), 0);
    QCOMPARE(f.dialogs.texts(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
}

void TestComissao::nameWithAQuoteIsBound()
{
    PeopleFixture f;
    vendedor(f, 1, QStringLiteral("D"), 10.0);
    vendedor(f, 2, QStringLiteral("D'ÁVILA"), 10.0);
    venda(f, QStringLiteral("D"), QDate(2026, 3, 16), 999);
    venda(f, QStringLiteral("D'ÁVILA"), QDate(2026, 3, 16), 40);
    // A sale whose Enviado only begins with the quoted name, followed by more text, must not be
    // counted.
    venda(f, QStringLiteral("D'ÁVILA' OR '1'='1"), QDate(2026, 3, 16), 5000);
    Comissao j(f);
    QVERIFY(j.mostra());
    // "D'" picks D'ÁVILA and not D, because the quote is part of the prefix.
    j.escolhe(QStringLiteral("D'"));
    QCOMPARE(j.w.vendedor(), QStringLiteral("D'ÁVILA"));
    click(j.w, "BtnVisualizar");
    QCOMPARE(j.gravador.count(), 1);
    QCOMPARE(j.gravador.last().texts("fldVendedor"), QStringList{"D'ÁVILA"});
    QCOMPARE(j.gravador.last().texts("sumTotal"), QStringList{"40,00"});
    QCOMPARE(j.gravador.last().texts("lblValorComissao"), QStringList{"4,00"});
    // Neither the name nor the year may appear in the SQL text, so both must reach the database as
    // bound values.
    const QString sql = j.w.consulta()->sql();
    QVERIFY2(!sql.contains(QStringLiteral("ÁVILA")) && !sql.contains(QLatin1String("2026")),
             qPrintable(sql));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestComissao::unknownNameIsRefused()
{
    PeopleFixture f;
    vendasDaAna(f);
    Comissao j(f);
    QVERIFY(j.mostra());
    // A name that matches no salesperson brings up a message and produces no preview.
    j.escolhe(QStringLiteral("ZE"));
    click(j.w, "BtnVisualizar");
    QCOMPARE(j.gravador.count(), 0);
    QCOMPARE(f.dialogs.texts(), QStringList{"Nenhum vendedor com o nome \"ZE\"."});

    // With an empty register, the blank combo has no first salesperson to fall back on.
    PeopleFixture vazio;
    Comissao semNinguem(vazio);
    QVERIFY(semNinguem.mostra());
    click(semNinguem.w, "BtnVisualizar");
    QCOMPARE(semNinguem.gravador.count(), 0);
    QCOMPARE(vazio.dialogs.texts(), QStringList{"Nenhum vendedor cadastrado."});
}

void TestComissao::opensFromTheMainWindowEntry()
{
    PeopleFixture f;
    vendasDaAna(f);
    WindowRegistry registro;
    // Every feature window is registered, so the entry can be opened by its name.
    featureHooks().registerWindows(registro);
    PreviewRecorder gravador(f.ctx);
    bool aberta = false;
    QObject dono;
    // The callback runs before registro.open returns, as the check on aberta right after it shows.
    Gui::whenOpen<TFCalculoComissao>(&dono, [&](TFCalculoComissao *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Relatório Comissão Vendedor"));
        QCOMPARE(w->vendedor(), QStringLiteral("ANA"));
        click(*w, "BtnVisualizar");
        aberta = true;
        w->close();
    });
    registro.open(QLatin1String(Janela::RelatorioComissao), f.ctx, nullptr);
    QVERIFY(aberta);
    QCOMPARE(gravador.count(), 1);
    // Opened this way, the period is the current day, which holds none of the seeded sales.
    QCOMPARE(gravador.last().texts("cntRegistros"), QStringList{"0"});
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestComissao::keyboardOnly()
{
    PeopleFixture f;
    vendasDaAna(f);
    Comissao j(f);
    QVERIFY(j.mostra());
    // Focus starts in the salesperson combo.
    QCOMPARE(Gui::focusedName(), QStringLiteral("ComboVendedor"));
    Gui::typeText(QStringLiteral("ana"));
    // Return moves focus to the next field. On the last date it runs the report instead.
    key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit1"));
    // Home puts the cursor at the start of the mask before typing.
    key(Qt::Key_Home);
    Gui::typeText(QStringLiteral("10032026"));
    key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("MaskEdit2"));
    key(Qt::Key_Home);
    Gui::typeText(QStringLiteral("12032026"));
    key(Qt::Key_Return);
    QCOMPARE(j.gravador.count(), 1);
    QCOMPARE(j.gravador.last().texts("lblValorComissao"), QStringList{"17,52"});
    // And by the button's Alt letter.
    key(Qt::Key_C, Qt::AltModifier);
    QCOMPARE(j.gravador.count(), 2);
    QCOMPARE(j.gravador.last().texts("sumTotal"), QStringList{"350,40"});
    QVERIFY(f.dialogs.boxes().isEmpty());
}

QTEST_MAIN(TestComissao)
#include "test_comissao.moc"
