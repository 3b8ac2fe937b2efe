/*
 * Exercises the salespeople registry window: the code it proposes for a new row, the rule that a
 * row needs a short name before it is stored, the commission and masked fields, deletion, search,
 * and closing over a pending row. Each test fills tbtecnicos in the fixture's store, builds the
 * window, drives it through its widgets and then reads the table back with SQL. The fixture
 * records the boxes the window raises and gives the answer set beforehand, so a test sets that
 * answer before the action that asks.
 */
#include "PeopleFixture.h"

#include "Formats.h"
#include "MaskedEdit.h"
#include "TForm_Tecnicos.h"
#include "Table.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class TestTecnicos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void newCode_data();
    void newCode();
    void emptyShortNameIsNotSaved();
    void commissionAndMasks();
    void deleteAndSearch();
    void closingAsksAboutAPendingRow();
    void keyboardOnly();
};

void TestTecnicos::newCode_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first salesperson") << QList<int>{} << "0001";
    // The new code is the highest one plus one, padded to four digits, whatever the insertion
    // order.
    QTest::newRow("after 1 to 4") << QList<int>{3, 1, 4, 2} << "0005";
    // Codes 2 to 8 are free, yet 9 + 1 gives "0010".
    QTest::newRow("gap not reused") << QList<int>{1, 9} << "0010";
}

void TestTecnicos::newCode()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, expected);
    PeopleFixture f;
    for (int c : codes)
        f.store.insert("tbtecnicos", {{"Codigo", c},
                                      {"Nome", QStringLiteral("V%1").arg(c)},
                                      {"Nome_OS", QStringLiteral("V%1").arg(c)}});
    TForm_Tecnicos w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Cadastro dos Técnicos"));
    // Gravar starts enabled and is disabled once the row is stored.
    QVERIFY(child<QPushButton>(w, "btnGravar")->isEnabled());
    click(w, "btnNovo");
    QCOMPARE(child<QLineEdit>(w, "EditCodigo")->text(), expected);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "EditNome"));
    // Typed in lower case; the short name is stored upper-cased.
    typeInto(child<QLineEdit>(w, "EditNome"), "maria souza");
    // Enter moves on to the short name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "EditNomeOS"));
    QTest::keyClicks(QApplication::focusWidget(), "maria");
    click(w, "btnGravar");
    QVERIFY(!child<QPushButton>(w, "btnGravar")->isEnabled());
    QCOMPARE(
        f.store
            .scalar("select Nome_OS from tbtecnicos where Codigo = :c", {{"c", expected.toInt()}})
            .toString(),
        QStringLiteral("MARIA"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestTecnicos::emptyShortNameIsNotSaved()
{
    PeopleFixture f;
    TForm_Tecnicos w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "btnNovo");
    typeInto(child<QLineEdit>(w, "EditNome"), "joao");
    click(w, "btnGravar");
    // The refusal is a "message" box with empty text, and the row stays pending.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("message"));
    QCOMPARE(f.dialogs.boxes().first().text, QString());
    QCOMPARE(w.tabela()->state(), Table::State::Insert);
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos").toInt(), 0);
    QVERIFY(child<QPushButton>(w, "btnGravar")->isEnabled());
    // "Novo" over the pending row does not slip it in without its short name either.
    click(w, "btnNovo");
    QCOMPARE(f.dialogs.boxes().size(), 2);
    QCOMPARE(f.dialogs.boxes().last().text, QString());
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos").toInt(), 0);
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("JOAO"));
    // Esc does not close the window over the pending row.
    QTest::keyClick(child<QLineEdit>(w, "EditNome"), Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.tabela()->state(), Table::State::Insert);

    // Blanks only are no short name either.
    typeInto(child<QLineEdit>(w, "EditNomeOS"), "  ");
    click(w, "btnGravar");
    QCOMPARE(f.dialogs.boxes().size(), 3);
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos").toInt(), 0);

    // "jo" is accepted: no new box, and the name is stored upper-cased.
    typeInto(child<QLineEdit>(w, "EditNomeOS"), "jo");
    click(w, "btnGravar");
    QCOMPARE(f.dialogs.boxes().size(), 3);
    QCOMPARE(f.store.scalar("select Nome from tbtecnicos").toString(), QStringLiteral("JOAO"));

    // Neither the grid nor the search box slips a row in without its short name.
    click(w, "btnNovo");
    typeInto(child<QLineEdit>(w, "EditNome"), "pedro");
    // Box counts restart from zero for the checks below.
    f.dialogs.clear();
    auto *grade = child<QTableView>(w, "DBGrid1");
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(grade->model()->index(0, 0)).center());
    QCOMPARE(f.dialogs.boxes().size(), 1);
    // Clicking a grid row asks for the short name instead of moving.
    QVERIFY(f.dialogs.lastText().contains(QLatin1String("Nome para P.V")));
    typeInto(child<QLineEdit>(w, "EditBuscar"), "J");
    QCOMPARE(f.dialogs.boxes().size(), 2);
    QCOMPARE(w.tabela()->state(), Table::State::Insert);
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("PEDRO"));
    // Only JOAO is stored; PEDRO stays pending in the boxes.
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos").toInt(), 1);
}

void TestTecnicos::commissionAndMasks()
{
    PeopleFixture f;
    f.store.insert("tbtecnicos", {{"Codigo", 1}, {"Nome", "ANA"}, {"Nome_OS", "ANA"}});
    TForm_Tecnicos w(f.ctx);
    QVERIFY(showActive(w));
    auto *comissao = child<QLineEdit>(w, "EditComissao");
    // Typing into the commission of an existing row puts the table into Edit.
    typeInto(comissao, "7,5");
    QCOMPARE(w.tabela()->state(), Table::State::Edit);
    QTest::keyClicks(comissao, "000000");
    QCOMPARE(comissao->text().size(), 6); // at most six characters
    comissao->selectAll();
    QTest::keyClicks(comissao, "7,5");

    auto *telefone = child<MaskedEdit>(w, "EditTelefone");
    // Focus leaves the commission here, which then shows two decimals. Home puts the mask's cursor
    // at its first position, so the digits fill it in order.
    telefone->setFocus(Qt::TabFocusReason);
    QTest::keyClick(telefone, Qt::Key_Home);
    QTest::keyClicks(telefone, "6232124567");
    QCOMPARE(comissao->text(), QStringLiteral("7,50"));
    auto *cpf = child<MaskedEdit>(w, "EditCPF");
    cpf->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cpf, Qt::Key_Home);
    QTest::keyClicks(cpf, "12345678900");

    click(w, "btnGravar");
    // The text "7,5" is stored as the number 7.5; the phone and the CPF are stored with their mask
    // characters.
    QCOMPARE(f.store.scalar("select Comissao from tbtecnicos").toDouble(), 7.5);
    QCOMPARE(f.store.scalar("select Telefone from tbtecnicos").toString(),
             QStringLiteral("(62)3212-4567"));
    QCOMPARE(f.store.scalar("select CPF from tbtecnicos").toString(),
             QStringLiteral("123.456.789-00"));
    QCOMPARE(comissao->text(), QStringLiteral("7,50"));
}

void TestTecnicos::deleteAndSearch()
{
    PeopleFixture f;
    // Codes 1 to 4 in this order; by name the grid reads ANA, JOAO, MARIA, PEDRO.
    for (const char *n : {"PEDRO", "ANA", "MARIA", "JOAO"})
        f.store.insert(
            "tbtecnicos",
            {{"Codigo", int(f.store.scalar("select count(*) from tbtecnicos").toInt() + 1)},
             {"Nome", n},
             {"Nome_OS", n}});
    TForm_Tecnicos w(f.ctx);
    QVERIFY(showActive(w));
    auto *busca = child<QLineEdit>(w, "EditBuscar");
    busca->setFocus();
    // No name starts with L; the search lands on the first name after it, MARIA, row 2 in name
    // order.
    QTest::keyClicks(busca, "l");
    QCOMPARE(busca->text(), QStringLiteral("L"));
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("MARIA"));
    QCOMPARE(child<QTableView>(w, "DBGrid1")->currentIndex().row(), 2);

    // With No, the delete asks and keeps all four rows.
    f.dialogs.answerNo();
    click(w, "btnApagar");
    QCOMPARE(f.dialogs.boxes().last().text, QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos").toInt(), 4);
    f.dialogs.answerYes();
    click(w, "btnApagar");
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos where Nome = 'MARIA'").toInt(), 0);
    QCOMPARE(f.store.scalar("select count(*) from tbtecnicos").toInt(), 3);
    // The table stays open after a delete.
    QVERIFY(w.atendentes()->isOpen());
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestTecnicos::closingAsksAboutAPendingRow()
{
    PeopleFixture f;
    TForm_Tecnicos w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "btnNovo");
    typeInto(child<QLineEdit>(w, "EditNome"), "maria");
    typeInto(child<QLineEdit>(w, "EditNomeOS"), "maria");
    // Closing over a pending row asks Yes, No or Cancel.
    f.dialogs.answerCancel();
    w.close();
    QVERIFY(w.isVisible());   // Cancelar stays, with what was typed
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("MARIA"));
    f.dialogs.answerYes();
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("yesNoCancel"));
    // Yes stores the pending row before the window closes.
    QCOMPARE(f.store.scalar("select Nome_OS from tbtecnicos").toString(), QStringLiteral("MARIA"));
}

// A new salesperson from the keyboard alone: Tab to "Novo" and Enter, Enter from box to box
// (the last one leads back to "Novo"), Tab to "Gravar" and Enter.
void TestTecnicos::keyboardOnly()
{
    PeopleFixture f;
    f.store.insert("tbtecnicos", {{"Codigo", 1}, {"Nome", "ANA"}, {"Nome_OS", "ANA"}});
    TForm_Tecnicos w(f.ctx);
    QVERIFY(showActive(w));
    // Tabs until Novo has focus, at most 16 times, so the loop ends even if Novo is never reached
    // and the check below then fails.
    for (int i = 0; i < 16 && Gui::focusedName() != QLatin1String("btnNovo"); ++i)
        Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnNovo"));
    Gui::key(Qt::Key_Return);
    const QList<QPair<const char *, QString>> passos = {{"EditNome", "pedro alves"},
                                                        {"EditNomeOS", "pedro"},
                                                        {"EditEndereco", "rua b, 2"},
                                                        {"EditCidade", "santos"},
                                                        {"EditCPF", "12345678900"},
                                                        {"EditRG", "99"},
                                                        {"EditTelefone", "1332124567"},
                                                        {"EditCelular", "13999990000"},
                                                        {"EditEmail", "Pedro@Loja.com"},
                                                        {"EditComissao", "7,5"}};
    for (const auto &[campo, texto] : passos) {
        QCOMPARE(Gui::focusedName(), QString::fromLatin1(campo));
        // Masked fields need Home so the digits start at the mask's first position.
        if (qobject_cast<MaskedEdit *>(Gui::focused()))
            Gui::key(Qt::Key_Home);
        Gui::typeText(texto);
        Gui::key(Qt::Key_Return);
    }
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnNovo"));
    Gui::key(Qt::Key_Tab);
    QCOMPARE(Gui::focusedName(), QStringLiteral("btnGravar"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(f.count("tbtecnicos"), 2);
    auto campo = [&f](const char *nome) {
        // Code 2 follows ANA's code 1.
        return f.sql(QStringLiteral("select %1 from tbtecnicos where Codigo = 2").arg(nome));
    };
    QCOMPARE(campo("Nome").toString(), QStringLiteral("PEDRO ALVES"));
    QCOMPARE(campo("Nome_OS").toString(), QStringLiteral("PEDRO"));
    QCOMPARE(campo("Endereco").toString(), QStringLiteral("RUA B, 2"));
    QCOMPARE(campo("Cidade").toString(), QStringLiteral("SANTOS"));
    QCOMPARE(campo("CPF").toString(), QStringLiteral("123.456.789-00"));
    QCOMPARE(campo("Telefone").toString(), QStringLiteral("(13)3212-4567"));
    // The e-mail is stored lower-cased, unlike the other text fields.
    QCOMPARE(campo("Email").toString(), QStringLiteral("pedro@loja.com"));
    QCOMPARE(campo("Comissao").toDouble(), 7.5);
    // Gravar is disabled again once the row is stored.
    QVERIFY(!child<QPushButton>(w, "btnGravar")->isEnabled());
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

QTEST_MAIN(TestTecnicos)
#include "test_tecnicos.moc"
