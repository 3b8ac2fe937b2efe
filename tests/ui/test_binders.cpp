/*
 * Tests how FormBinder ties widgets to a Table's fields. Typing into a bound control puts the
 * table into edit or insert and writes the field. Moving, posting, cancelling or closing the table
 * shows the row back in the controls. Each test fills a TempStore, opens a Table on it and binds
 * controls in a Form, which must be shown and active before focus and keys reach them. BindOptions
 * adds upper-casing, edit masks and display masks. initTestCase installs the Brazilian locale
 * first, and the display-mask checks with decimal commas depend on it.
 */
#include "Binders.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "ScriptedDialogs.h"
#include "StoreError.h"
#include "Table.h"
#include "TempStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// A window with controls in it, shown and active so that focus and typing work.
struct Form {
    QWidget window;
    // The layout is built on window in its initializer, so window must be declared first. add()
    // puts each control into it, making window its parent.
    QVBoxLayout *layout = new QVBoxLayout(&window);

    template <class W> W *add(W *w)
    {
        layout->addWidget(w);
        return w;
    }
    bool show()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

void focusAndSelectAll(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects everything the control holds, so the next keys replace it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
}

} // namespace

class TestBinders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void typingEditsUpperCaseWithinWidth();
    void typingIntoEmptyTableInserts();
    void datesBlankAndTyped();
    void maskedPhoneKeepsLiterals();
    void checkComboAndMemo();
    void numbersShowDisplayMaskWhenUnfocused();
    void readOnlyAndRefusedEdit();
    void radioShownByCode();
};

void TestBinders::typingEditsUpperCaseWithinWidth()
{
    TempStore s;
    s.insert("tbCliente", {{"Codigo", 1}, {"Nome", "ANA"}});
    s.insert("tbCliente", {{"Codigo", 2}, {"Nome", "BIA"}});
    Table t(s.db(), "tbCliente");
    // With this index the rows come ANA then BIA, as the checks after next() and prior() expect.
    t.setIndexName("byCodigo");
    t.open();
    Form f;
    auto *nome = f.add(new QLineEdit);
    auto *other = f.add(new QLineEdit);
    FormBinder binder(&t, &f.window);
    binder.bind(nome, "Nome", BindOptions().upper());
    QVERIFY(f.show());
    QCOMPARE(nome->text(), QStringLiteral("ANA"));

    focusAndSelectAll(nome);
    QTest::keyClicks(nome, QStringLiteral("joao"));
    QCOMPARE(nome->text(), QStringLiteral("JOAO"));
    // The first key already puts the table in Edit, and each key writes the field, not only the
    // last.
    QCOMPARE(t.state(), Table::State::Edit);
    QCOMPARE(t.value("Nome").toString(), QStringLiteral("JOAO"));
    // Typing in the middle keeps the cursor where the operator put it.
    nome->setCursorPosition(1);
    QTest::keyClicks(nome, QStringLiteral("x"));
    QCOMPARE(nome->text(), QStringLiteral("JXOAO"));
    // x goes in at position 1 and the cursor ends at 2, so upper-casing the text must not move the
    // cursor.
    QCOMPARE(nome->cursorPosition(), 2);
    QCOMPARE(t.value("Nome").toString(), QStringLiteral("JXOAO"));

    // The field holds 50 characters: the 51st is not taken.
    QTest::keyClick(nome, Qt::Key_End);
    QTest::keyClicks(nome, QString(60, 'z'));
    QCOMPARE(nome->text().size(), 50);
    // The table gets exactly what the control shows, cut to 50 characters as well.
    QCOMPARE(t.value("Nome").toString(), nome->text());

    other->setFocus();
    t.next(); // posts the change and shows the next row
    QCOMPARE(nome->text(), QStringLiteral("BIA"));
    // The stored name is JXOAO followed by the z's typed at the end, so only its first five
    // characters are compared.
    QCOMPARE(s.scalar("select Nome from tbcliente where Codigo = 1").toString().left(5),
             QStringLiteral("JXOAO"));
    t.prior();
    QCOMPARE(nome->text().left(5), QStringLiteral("JXOAO"));
    // A value set by code shows in the control.
    t.edit();
    t.setValue("Nome", "CARLA");
    // setValue from code reaches the control without any key.
    QCOMPARE(nome->text(), QStringLiteral("CARLA"));
}

void TestBinders::typingIntoEmptyTableInserts()
{
    TempStore s;
    Table t(s.db(), "tbCliente");
    t.open();
    Form f;
    auto *nome = f.add(new QLineEdit);
    FormBinder binder(&t, &f.window);
    binder.bind(nome, "Nome");
    QVERIFY(f.show());
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("Ana"));
    // With no rows, the first key inserts a new row instead of editing.
    QCOMPARE(t.state(), Table::State::Insert);
    t.post();
    QCOMPARE(s.scalar("select count(*) from tbcliente").toInt(), 1);
    QCOMPARE(s.scalar("select Nome from tbcliente").toString(), QStringLiteral("Ana"));
    QCOMPARE(nome->text(), QStringLiteral("Ana"));
}

void TestBinders::datesBlankAndTyped()
{
    TempStore s;
    s.insert("tbCliente", {{"Codigo", 1}, {"Nome", "ANA"}});
    s.insert("tbCliente", {{"Codigo", 2}, {"Nome", "BIA"}, {"Data", QDate(2024, 1, 2)}});
    Table t(s.db(), "tbCliente");
    t.setIndexName("byCodigo");
    t.open();
    Form f;
    auto *data = f.add(new MaskedEdit);
    FormBinder binder(&t, &f.window);
    binder.bind(data, "Data");
    QVERIFY(f.show());
    QVERIFY(data->isBlank());
    // A NULL date shows only the mask's separators, with spaces where the digits go.
    QCOMPARE(data->maskedText(), QStringLiteral("  /  /    "));

    t.next();
    QCOMPARE(data->maskedText(), QStringLiteral("02/01/2024"));
    focusAndSelectAll(data);
    QTest::keyClicks(data, QStringLiteral("05032024"));
    // Digits fill the mask day first: 05032024 becomes 05/03/2024, that is 5 March 2024.
    QCOMPARE(t.value("Data").toDate(), QDate(2024, 3, 5));
    // Erasing the date leaves it blank, stored as NULL.
    focusAndSelectAll(data);
    QTest::keyClick(data, Qt::Key_Delete);
    QVERIFY(data->isBlank());
    QVERIFY(t.value("Data").isNull());
    t.post();
    QVERIFY(s.scalar("select Data from tbcliente where Codigo = 2").isNull());

    // A date left unfinished is refused at post, naming the field; the row stays in edit.
    focusAndSelectAll(data);
    // Only day and month are typed, leaving the year empty.
    QTest::keyClicks(data, QStringLiteral("3102"));
    QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
    QCOMPARE(t.state(), Table::State::Edit);
}

void TestBinders::maskedPhoneKeepsLiterals()
{
    TempStore s;
    s.insert("tbCliente", {{"Codigo", 1}, {"Fone", "(11)3322-4455"}});
    Table t(s.db(), "tbCliente");
    t.open();
    Form f;
    auto *fone = f.add(new QLineEdit);
    FormBinder binder(&t, &f.window);
    binder.bind(fone, "Fone", BindOptions().withEditMask(QStringLiteral("!\\(99\\)0000-0000;1;_")));
    QVERIFY(f.show());
    QCOMPARE(fone->displayText(), QStringLiteral("(11)3322-4455"));
    focusAndSelectAll(fone);
    QTest::keyClicks(fone, QStringLiteral("219876"));
    // Six digits fill the area code and four more digits; the literals stay, and the part not
    // typed is dropped from the stored value.
    QCOMPARE(t.value("Fone").toString(), QStringLiteral("(21)9876-"));
    t.post();
    QCOMPARE(s.scalar("select Fone from tbcliente").toString(), QStringLiteral("(21)9876-"));
}

void TestBinders::checkComboAndMemo()
{
    TempStore s;
    // The column named 01 holds the texts False and True, which the binder shows as the box's
    // checked state.
    s.insert("Checkbox", {{"01", "False"}});
    s.insert("tbCliente", {{"Codigo", 1}, {"UF", "RJ"}, {"Obs", "LINHA"}});
    Table perm(s.db(), "Checkbox.db");
    perm.open();
    Table cli(s.db(), "tbCliente");
    cli.open();
    Form f;
    auto *fluxo = f.add(new QCheckBox(QStringLiteral("Fluxo de Caixa")));
    auto *uf = f.add(new QComboBox);
    uf->addItems({QStringLiteral("RJ"), QStringLiteral("SP")});
    auto *cidade = f.add(new QComboBox);
    cidade->setEditable(true);
    cidade->addItems({QStringLiteral("NITERÓI"), QStringLiteral("SANTOS")});
    auto *obs = f.add(new QPlainTextEdit);
    // Two binders on one window, each over its own table, work independently of each other.
    FormBinder permissions(&perm, &f.window);
    permissions.bind(fluxo, "01");
    FormBinder customer(&cli, &f.window);
    customer.bind(uf, "UF");
    customer.bind(cidade, "Cidade", BindOptions().upper());
    customer.bind(obs, "Obs", BindOptions().upper());
    QVERIFY(f.show());

    QVERIFY(!fluxo->isChecked());
    // The click lands 6 pixels in, on the mark, since a check box takes clicks only there.
    QTest::mouseClick(fluxo, Qt::LeftButton, {}, QPoint(6, fluxo->height() / 2));
    QCOMPARE(perm.state(), Table::State::Edit);
    QCOMPARE(perm.value("01").toString(), QStringLiteral("True"));
    perm.post();
    QCOMPARE(s.scalar("select \"01\" from checkbox").toString(), QStringLiteral("True"));

    QCOMPARE(uf->currentText(), QStringLiteral("RJ"));
    // Cidade is not set in the row, so the editable combo shows nothing.
    QCOMPARE(cidade->currentText(), QString());
    uf->setFocus();
    QTest::keyClick(uf, Qt::Key_Down);
    // Down moves the combo to SP, and the field is written at once.
    QCOMPARE(cli.value("UF").toString(), QStringLiteral("SP"));
    cidade->setFocus();
    QTest::keyClicks(cidade, QStringLiteral("campinas"));
    QCOMPARE(cli.value("Cidade").toString(), QStringLiteral("CAMPINAS"));
    obs->setFocus();
    obs->moveCursor(QTextCursor::End);
    QTest::keyClicks(obs, QStringLiteral(" dois"));
    QCOMPARE(obs->toPlainText(), QStringLiteral("LINHA DOIS"));
    QCOMPARE(cli.value("Obs").toString(), QStringLiteral("LINHA DOIS"));
    // cancel() returns every bound control to the stored row, the combos and the memo included.
    cli.cancel();
    QCOMPARE(uf->currentText(), QStringLiteral("RJ"));
    QCOMPARE(cidade->currentText(), QString());
    QCOMPARE(obs->toPlainText(), QStringLiteral("LINHA"));
}

void TestBinders::numbersShowDisplayMaskWhenUnfocused()
{
    TempStore s;
    s.insert("TbProduto", {{"Codigo", 1}, {"VrVenda", 1234.5}});
    Table t(s.db(), "TbProduto");
    t.open();
    Form f;
    auto *venda = f.add(new QLineEdit);
    auto *codigo = f.add(new QLineEdit);
    auto *other = f.add(new QLineEdit);
    FormBinder binder(&t, &f.window);
    binder.bind(venda, "VrVenda", BindOptions().withDisplayMask(QStringLiteral("###,###,##0.00")));
    binder.bind(codigo, "Codigo", BindOptions().withDisplayMask(QStringLiteral("00000")));
    QVERIFY(f.show());
    other->setFocus();
    // Unfocused, the display mask under the Brazilian locale shows a dot for thousands and a comma
    // for decimals.
    QCOMPARE(venda->text(), QStringLiteral("1.234,50"));
    // A code keeps its zeros while it is edited: what the box shows does not jump.
    QCOMPARE(codigo->text(), QStringLiteral("00001"));
    codigo->setFocus();
    QCOMPARE(codigo->text(), QStringLiteral("00001"));
    QTest::keyClick(codigo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(codigo, QStringLiteral("6"));
    QCOMPARE(t.value("Codigo").toDouble(), 6.0);
    other->setFocus();
    QCOMPARE(codigo->text(), QStringLiteral("00006"));
    codigo->setFocus();
    QCOMPARE(codigo->text(), QStringLiteral("00006"));
    t.cancel();
    venda->setFocus();
    // Focused, the value shows for editing, without the thousands dot but still with a comma.
    QCOMPARE(venda->text(), QStringLiteral("1234,50"));
    QTest::keyClick(venda, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(venda, QStringLiteral("99x,9")); // the letter is not taken
    QCOMPARE(Money::fromVariant(t.value("VrVenda")), Money::fromUnits(999000));
    other->setFocus();
    // Leaving the box formats the value again with two decimals: 99,9 shows as 99,90.
    QCOMPARE(venda->text(), QStringLiteral("99,90"));
}

void TestBinders::readOnlyAndRefusedEdit()
{
    TempStore s;
    s.insert("tbCliente", {{"Codigo", 1}, {"Nome", "ANA"}});
    Table t(s.db(), "tbCliente");
    t.open();
    Form f;
    auto *nome = f.add(new QLineEdit);
    auto *codigo = f.add(new QLineEdit);
    ScriptedDialogs dialogs;
    // Passing dialogs gives the binder a place to show the error that is checked below.
    FormBinder binder(&t, &f.window, &dialogs);
    binder.bind(nome, "Nome");
    binder.bind(codigo, "Codigo");
    auto *data = f.add(new QLineEdit);
    data->setReadOnly(true); // as the window's layout made it
    binder.bind(data, "Data");
    QVERIFY(f.show());
    // Binding keeps the read-only state the window set; the other bound controls stay editable.
    QVERIFY(data->isReadOnly());
    QVERIFY(!codigo->isReadOnly());

    // binderFor finds the binding by field name in a different case: nome for Nome.
    binder.binderFor(QStringLiteral("nome"))->setReadOnly(true);
    nome->setFocus();
    QTest::keyClicks(nome, QStringLiteral("X"));
    QCOMPARE(nome->text(), QStringLiteral("ANA"));
    // The key reaches a read-only control, yet neither the text nor the table state changes.
    QCOMPARE(t.state(), Table::State::Browse);

    // A table that refuses the edit: the standard error box, and the row's value back.
    t.beforeEdit = [](Table &) { throw StoreError(QStringLiteral("Registro bloqueado.")); };
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("7"));
    // The exception text from beforeEdit is shown as an error box, the control goes back to the
    // row's 1, and the table never left Browse.
    QCOMPARE(dialogs.lastText(), QStringLiteral("Registro bloqueado."));
    QCOMPARE(dialogs.boxes().last().function, QStringLiteral("error"));
    QCOMPARE(codigo->text(), QStringLiteral("1"));
    QCOMPARE(t.state(), Table::State::Browse);

    // A closed table shows nothing and takes nothing.
    t.beforeEdit = nullptr;
    t.close();
    // A closed table empties its controls and makes them read-only.
    QCOMPARE(codigo->text(), QString());
    QVERIFY(codigo->isReadOnly());
}

void TestBinders::radioShownByCode()
{
    QWidget form;
    auto *venda = new QRadioButton(QStringLiteral("Venda"), &form);
    auto *orcamento = new QRadioButton(QStringLiteral("Orçamento"), &form);
    // Counting clicked signals proves that showChecked sets the state without emitting a click.
    int cliques = 0;
    for (QRadioButton *rb : {venda, orcamento})
        QObject::connect(rb, &QAbstractButton::clicked, [&cliques] { ++cliques; });

    // Each button shows the state it is given; the caller gives every button of the group one.
    showChecked(venda, true);
    showChecked(orcamento, false);
    QVERIFY(venda->isChecked());
    QVERIFY(!orcamento->isChecked());
    // The checked one of an exclusive group is cleared too (a row of no kind shows neither).
    showChecked(venda, false);
    QVERIFY(!venda->isChecked());
    QVERIFY(!orcamento->isChecked());
    // The group stays exclusive for the operator, and nothing counts as a click.
    QVERIFY(venda->autoExclusive() && orcamento->autoExclusive());
    venda->setChecked(true);
    // Checking orcamento after venda unchecks venda, since both buttons are auto-exclusive.
    orcamento->setChecked(true);
    QVERIFY(!venda->isChecked());
    QCOMPARE(cliques, 0);
}

QTEST_MAIN(TestBinders)
#include "test_binders.moc"
