/*
 * Widget tests of the customer registry window TFormCadastro. They run on PeopleFixture's store,
 * scripted dialogs and fixed clock, with CepTestServer set through web/cepHost as the postal-code
 * service. Helpers read a field of the window's Table, encode the seven toolbar buttons as a
 * string of 0s and 1s, and collect one column of a model. The cases cover where the window opens,
 * code numbering, toolbar states, deletion and code search, the as-you-type name search,
 * postal-code lookups that fill, fail or get cancelled, the period listing and its report, the
 * customer card, the mailto link and a keyboard-only entry.
 */
#include "CepTestServer.h"
#include "PeopleFixture.h"

#include "CepService.h"
#include "Formats.h"
#include "MaskedEdit.h"
#include "Query.h"
#include "ReportPreviewer.h"
#include "TFormCadastro.h"
#include "Table.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrlQuery>

namespace
{

QString field(Table *t, const char *name)
{
    // Reads the current row of the window's Table by column name and converts it to text.
    return t->value(QLatin1String(name)).toString();
}

// The enabled state of the toolbar, left to right.
QString toolbar(TFormCadastro &w)
{
    // One character per button in this fixed order; for example "1100100" means first and back
    // enabled, forward and last disabled, new enabled, save and cancel disabled, which is the
    // state on the last row while browsing.
    QString s;
    for (const char *b : {"btnPrimeiro", "btnVoltar", "btnAvancar", "btnUltimo", "btnNovo",
                          "btnGravar", "btnCancelar"})
        s += child<QPushButton>(w, b)->isEnabled() ? '1' : '0';
    return s;
}

QStringList column(QAbstractItemModel *m, int col = 0)
{
    // Reads the display text of one column, row by row; column 0 unless told otherwise.
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

// Canned query-string reply for 74000-000 in these tests. Its percent escapes are Latin-1 bytes,
// and the cases expect them to come out as the upper-case street, district and city listed in
// postalCodeFillsAddress_data.
const QByteArray kGoiania = "&resultado=1&resultado_txt=sucesso+-+cep+completo&uf=GO"
                            "&cidade=Goi%E2nia&bairro=Setor+Central&tipo_logradouro=Avenida"
                            "&logradouro=Goi%E1s\n";

} // namespace

class TestCadastro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first case, so every case sees the same locale.
    void initTestCase() { Formats::installBrazilianLocale(); }
    void opensOnLastRowInCodeOrder();
    void newCodeIsHighestPlusOne_data();
    void newCodeIsHighestPlusOne();
    void saveRightAfterNewKeepsCodeAndDate();
    void buttonStatesFollowTheTable();
    void deleteAsksAndSearchByCode();
    void nameSearchAsYouType();
    void postalCodeFillsAddress_data();
    void postalCodeFillsAddress();
    void postalCodeOfSavedCustomerAndCancel();
    void postalCodeFailureLeavesRow_data();
    void postalCodeFailureLeavesRow();
    void periodListingAndListReport();
    void customerCard();
    void emailLinkIsEncoded();
    void keyboardOnly();
};

void TestCadastro::opensOnLastRowInCodeOrder()
{
    PeopleFixture f;
    // Inserted out of code order, so opening on code 3 shows the window picks the highest code,
    // not the last insert.
    f.cliente(3, "CARLA");
    f.cliente(1, "ANA");
    f.cliente(2, "BIA");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("CADASTRO DE CIENTES"));
    QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentWidget()->objectName(),
             QStringLiteral("TabCadastro"));
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("CARLA"));
    // Codes are shown zero-padded to five digits, and the field cannot be edited.
    QCOMPARE(child<QLineEdit>(w, "EditCodigo")->text(), QStringLiteral("00003"));
    QVERIFY(child<QLineEdit>(w, "EditCodigo")->isReadOnly());
    // The name list holds every name.
    QCOMPARE(column(child<QTableView>(w, "DBGrid3")->model()),
             QStringList({"ANA", "BIA", "CARLA"}));
    auto *uf = child<QComboBox>(w, "ComboUF");
    // 27 entries in alphabetical order, from AC at index 0 to TO at index 26.
    QCOMPARE(uf->count(), 27);
    QCOMPARE(uf->itemText(0), QStringLiteral("AC"));
    QCOMPARE(uf->itemText(26), QStringLiteral("TO"));
}

void TestCadastro::newCodeIsHighestPlusOne_data()
{
    // Columns: the codes to seed, a code to delete before pressing New (0 for none), and the code
    // New must propose.
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("expected");
    QTest::newRow("first customer") << QList<int>{} << 0 << 1;
    // With 1 to 7 stored and 5 deleted, the highest left is 7, so New proposes 7 + 1 = 8; the gap
    // at 5 stays empty.
    QTest::newRow("a gap is not reused") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 5 << 8;
    // With 1 to 3 stored and 3 deleted, the highest left is 2, so 3 is proposed again.
    QTest::newRow("highest deleted is reused") << QList<int>{1, 2, 3} << 3 << 3;
}

void TestCadastro::newCodeIsHighestPlusOne()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, deleted);
    QFETCH(int, expected);
    PeopleFixture f;
    for (int c : codes)
        f.cliente(c, QStringLiteral("CLIENTE %1").arg(c));
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    if (deleted) {
        // Found through the code search, deleted through the toolbar.
        f.dialogs.answer(QString::number(deleted));
        QTest::mouseClick(child<QLabel>(w, "LabelCodigo"), Qt::LeftButton);
        QCOMPARE(field(w.tabela(), "Codigo").toInt(), deleted);
        f.dialogs.answerYes();
        click(w, "btnDeletar");
        QCOMPARE(
            f.store.scalar("select count(*) from tbCliente where Codigo = :c", {{"c", deleted}})
                .toInt(),
            0);
    }
    click(w, "btnNovo");
    QCOMPARE(w.tabela()->state(), Table::State::Insert);
    QCOMPARE(child<QLineEdit>(w, "EditCodigo")->text(),
             QStringLiteral("%1").arg(expected, 5, 10, QChar('0')));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "EditNome"));
    // Typed in lower case, the name is stored upper-cased, as the query below expects.
    typeInto(child<QLineEdit>(w, "EditNome"), "novo cliente");
    click(w, "btnGravar");
    QCOMPARE(f.store.scalar("select Nome from tbCliente where Codigo = :c", {{"c", expected}})
                 .toString(),
             QStringLiteral("NOVO CLIENTE"));
    // No dialog may appear beyond the answers queued above.
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestCadastro::saveRightAfterNewKeepsCodeAndDate()
{
    PeopleFixture f;
    f.cliente(1, "ANA");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "btnNovo");
    // New fills the date with the fixture clock's day before anything is typed.
    QCOMPARE(child<MaskedEdit>(w, "EditData")->storedText(), QStringLiteral("16/03/2026"));
    // Saving with nothing typed still stores the row: code 2, the clock's date and a null name.
    click(w, "btnGravar");
    QCOMPARE(w.tabela()->state(), Table::State::Browse);
    QVERIFY(!child<QPushButton>(w, "btnGravar")->isEnabled());
    QCOMPARE(f.store.scalar("select count(*) from tbCliente").toInt(), 2);
    QCOMPARE(f.store.scalar("select Data from tbCliente where Codigo = 2").toDate(),
             QDate(2026, 3, 16));
    QVERIFY(f.store.scalar("select Nome from tbCliente where Codigo = 2").isNull());
}

void TestCadastro::buttonStatesFollowTheTable()
{
    PeopleFixture f;
    f.cliente(1, "ANA");
    f.cliente(2, "BIA");
    f.cliente(3, "CARLA");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    // primeiro voltar avançar último novo gravar cancelar
    QCOMPARE(toolbar(w), QStringLiteral("1100100"));
    click(w, "btnVoltar");
    QCOMPARE(toolbar(w), QStringLiteral("1111100"));
    click(w, "btnPrimeiro");
    QCOMPARE(toolbar(w), QStringLiteral("0011100"));
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("ANA"));

    typeInto(child<QLineEdit>(w, "EditNome"), "ana maria");
    // Typing alone switches the table into Edit, leaving only save and cancel enabled.
    QCOMPARE(w.tabela()->state(), Table::State::Edit);
    QCOMPARE(toolbar(w), QStringLiteral("0000011"));
    // Escape inside the name edit must not close the window.
    QTest::keyClick(child<QLineEdit>(w, "EditNome"), Qt::Key_Escape);
    QVERIFY(w.isVisible());
    click(w, "btnCancelar");
    QCOMPARE(toolbar(w), QStringLiteral("0011100"));
    // Cancel restores the stored name and goes back to browsing on the same row.
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("ANA"));

    typeInto(child<QLineEdit>(w, "EditNome"), "ana maria");
    click(w, "btnGravar");
    QCOMPARE(toolbar(w), QStringLiteral("0011100"));
    QCOMPARE(f.store.scalar("select Nome from tbCliente where Codigo = 1").toString(),
             QStringLiteral("ANA MARIA"));

    click(w, "btnNovo");
    QCOMPARE(toolbar(w), QStringLiteral("0000011"));
    click(w, "btnCancelar");
    QCOMPARE(f.store.scalar("select count(*) from tbCliente").toInt(), 3);
    // Cancelling the new row leaves the last one current.
    QCOMPARE(toolbar(w), QStringLiteral("1100100"));
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("CARLA"));

    f.dialogs.answerYes();
    click(w, "btnDeletar");
    // After a deletion "&Gravar" stays enabled, as the registry always had it.
    QCOMPARE(toolbar(w), QStringLiteral("1100110"));
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestCadastro::deleteAsksAndSearchByCode()
{
    PeopleFixture f;
    f.cliente(1, "ANA");
    f.cliente(2, "BIA");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));

    f.dialogs.answer(QStringLiteral("1"));
    // The click opens an input prompt with the caption and text checked below; the queued "1"
    // moves to that code.
    QTest::mouseClick(child<QLabel>(w, "LabelCodigo"), Qt::LeftButton);
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Procura"));
    QCOMPARE(f.dialogs.boxes().last().text, QStringLiteral("Entre com o código do cliente!"));
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("ANA"));

    // An unknown code shows a message and leaves the current row where it was.
    f.dialogs.answer(QStringLiteral("9"));
    QTest::mouseClick(child<QLabel>(w, "LabelCodigo"), Qt::LeftButton);
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("Código não encontrado"));
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("ANA"));

    // Answering No to the confirmation keeps both rows.
    f.dialogs.answerNo();
    click(w, "btnDeletar");
    QCOMPARE(f.dialogs.boxes().last().text, QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
    QCOMPARE(f.store.scalar("select count(*) from tbCliente").toInt(), 2);

    f.dialogs.answerYes();
    click(w, "btnDeletar");
    QCOMPARE(f.store.scalar("select count(*) from tbCliente").toInt(), 1);
    // Deleting the current first row moves on to the next one.
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("BIA"));
    // The name list no longer offers the deleted customer.
    QCOMPARE(column(child<QTableView>(w, "DBGrid3")->model()), QStringList({"BIA"}));
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestCadastro::nameSearchAsYouType()
{
    PeopleFixture f;
    f.cliente(1, "DANIEL");
    f.cliente(2, "CARLA SILVA");
    f.cliente(3, "ANA SILVA");
    f.cliente(4, "BRUNO 50% OFF");
    f.cliente(5, "BRUNO 500");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    auto *localizar = child<QLineEdit>(w, "EditLocalizar");
    auto *lista = child<QTableView>(w, "DBGrid3");

    typeInto(localizar, "silva");
    // Search text is forced to upper case as it is typed.
    QCOMPARE(localizar->text(), QStringLiteral("SILVA"));
    // Names containing the text are kept, in name order, so ANA SILVA comes before CARLA SILVA
    // though it has the higher code.
    QCOMPARE(column(lista->model()), QStringList({"ANA SILVA", "CARLA SILVA"}));
    // The first name of the list becomes the registry's current row.
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("ANA SILVA"));

    clickRow(lista, 1);
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("CARLA SILVA"));
    QCOMPARE(child<QLineEdit>(w, "EditCodigo")->text(), QStringLiteral("00002"));
    // The registry is now in name order: the next row is the one after CARLA SILVA.
    click(w, "btnAvancar");
    QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("DANIEL"));

    // Typed wildcards and quotes are plain text.
    typeInto(localizar, "50%");
    // "%" is matched literally: "BRUNO 500" would match if it were a wildcard.
    QCOMPARE(column(lista->model()), QStringList({"BRUNO 50% OFF"}));
    typeInto(localizar, "O'");
    // A quote finds no row and raises no error box.
    QCOMPARE(lista->model()->rowCount(), 0);
    QVERIFY(f.dialogs.boxes().isEmpty());

    localizar->clear();
    // Clearing the search brings back all five names.
    QCOMPARE(lista->model()->rowCount(), 5);

    // Enter in the list moves on instead of staying there.
    lista->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lista, Qt::Key_Return);
    // Return in the list passes focus on rather than keeping it in the list.
    QVERIFY(QApplication::focusWidget() != lista);
}

void TestCadastro::postalCodeFillsAddress_data()
{
    // Columns: the body registered for 74000-000 (empty leaves it unregistered, so the fallback
    // answers), the expected street, district, city and state, and whether focus jumps to
    // EditContato.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("bairro");
    QTest::addColumn<QString>("cidade");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<bool>("toContato");
    QTest::newRow("known code") << kGoiania << "AVENIDA GOIÁS"
                                << "SETOR CENTRAL"
                                << "GOIÂNIA"
                                << "GO" << true;
    // With the fallback reply, street type and street are both empty, and joining them with a
    // space leaves " ".
    QTest::newRow("unknown code") << QByteArray() << " "
                                  << ""
                                  << ""
                                  << "" << false;
    // The street holds %26; the expected "RUA CRUZ " shows that the text after it is lost.
    QTest::newRow("encoded ampersand splits")
        << QByteArray("&uf=SP&cidade=S%E3o+Paulo&bairro=Centro&tipo_logradouro=Rua"
                      "&logradouro=Cruz+%26+Souza")
        << "RUA CRUZ "
        << "CENTRO"
        << "SÃO PAULO"
        << "SP" << true;
    // No district comes back; in these rows focus reaches EditContato only when a district was
    // filled.
    QTest::newRow("no district") << QByteArray(
                                        "&uf=GO&cidade=Goi%E2nia&tipo_logradouro=Rua&logradouro=1")
                                 << "RUA 1"
                                 << ""
                                 << "GOIÂNIA"
                                 << "GO" << false;
}

void TestCadastro::postalCodeFillsAddress()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, endereco);
    QFETCH(QString, bairro);
    QFETCH(QString, cidade);
    QFETCH(QString, uf);
    QFETCH(bool, toContato);
    CepTestServer server;
    QVERIFY(server.listening());
    if (!body.isEmpty())
        server.answer(QStringLiteral("74000-000"), body);
    PeopleFixture f;
    f.settings.setValue("web/cepHost", server.host());
    // The stored customer has a different district, city and state, so any value carried into the
    // new row would show up here.
    f.cliente(1, "ANA", {{"CARRO", "VELHO BAIRRO"}, {"Cidade", "VELHA"}, {"UF", "MG"}});
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    click(w, "btnNovo");
    auto *cep = child<MaskedEdit>(w, "EditCEP");
    cep->setFocus(Qt::TabFocusReason);
    // Home moves the cursor to the start of the mask before the digits go in; the mask adds the
    // hyphen, giving "74000-000".
    QTest::keyClick(cep, Qt::Key_Home);
    QTest::keyClicks(cep, "74000000");
    QCOMPARE(cep->storedText(), QStringLiteral("74000-000"));
    // Leaving the field with Tab is what starts the lookup, and it sends exactly one request.
    QTest::keyClick(cep, Qt::Key_Tab);

    QCOMPARE(server.requests(),
             QList<QByteArray>{"/web_cep.php?cep=74000-000&formato=query_string"});
    QVERIFY2(f.dialogs.boxes().isEmpty(), qPrintable(f.dialogs.lastText()));
    Table *t = w.tabela();
    // The filled address stays unsaved in Insert until Gravar.
    QCOMPARE(t->state(), Table::State::Insert);
    QCOMPARE(field(t, "Endereco"), endereco);
    QCOMPARE(field(t, "CARRO"), bairro);
    QCOMPARE(field(t, "Cidade"), cidade);
    QCOMPARE(field(t, "UF"), uf);
    QCOMPARE(child<QLineEdit>(w, "EditCidade")->text(), cidade);
    QCOMPARE(child<QLineEdit>(w, "EditEndereco")->text(), endereco);
    QCOMPARE(child<QComboBox>(w, "ComboUF")->currentText(), uf);
    if (toContato)
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "EditContato"));
    else
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w, "EditEndereco"));

    click(w, "btnGravar");
    QCOMPARE(f.store.scalar("select Cidade from tbCliente where Codigo = 2").toString(), cidade);
    QCOMPARE(f.store.scalar("select CEP from tbCliente where Codigo = 2").toString(),
             QStringLiteral("74000-000"));
}

void TestCadastro::postalCodeOfSavedCustomerAndCancel()
{
    CepTestServer server;
    server.answer(QStringLiteral("74000-000"), kGoiania);
    PeopleFixture f;
    f.settings.setValue("web/cepHost", server.host());
    f.cliente(1, "ANA", {{"CEP", "74000-000"}, {"Endereco", "RUA ANTIGA"}, {"Cidade", "ANAPOLIS"}});
    // The second customer has no postal code and is the one shown on opening, since it has the
    // highest code.
    f.cliente(2, "BIA", {{"Endereco", "RUA SEM CEP"}, {"Cidade", "GOIANIA"}});
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    auto *cep = child<MaskedEdit>(w, "EditCEP");

    // A customer without a postal code: tabbing through asks nothing and changes nothing.
    cep->setFocus(Qt::TabFocusReason);
    // An empty postal code triggers no request and leaves the table in Browse.
    QTest::keyClick(cep, Qt::Key_Tab);
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(w.tabela()->state(), Table::State::Browse);
    QCOMPARE(child<QLineEdit>(w, "EditEndereco")->text(), QStringLiteral("RUA SEM CEP"));

    click(w, "btnPrimeiro");
    QCOMPARE(w.tabela()->state(), Table::State::Browse);
    cep->setFocus(Qt::TabFocusReason);
    // Leaving a filled postal code on a saved row performs the lookup and moves the table into
    // Edit with the new address.
    QTest::keyClick(cep, Qt::Key_Tab);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(w.tabela()->state(), Table::State::Edit);
    QCOMPARE(child<QLineEdit>(w, "EditEndereco")->text(), QStringLiteral("AVENIDA GOIÁS"));
    QVERIFY(child<QPushButton>(w, "btnCancelar")->isEnabled());

    // Cancel discards the looked-up address and the stored row keeps its old street and city.
    click(w, "btnCancelar");
    QCOMPARE(w.tabela()->state(), Table::State::Browse);
    QCOMPARE(child<QLineEdit>(w, "EditEndereco")->text(), QStringLiteral("RUA ANTIGA"));
    QCOMPARE(child<QLineEdit>(w, "EditCidade")->text(), QStringLiteral("ANAPOLIS"));
    QCOMPARE(f.store.scalar("select Endereco from tbCliente where Codigo = 1").toString(),
             QStringLiteral("RUA ANTIGA"));
}

void TestCadastro::postalCodeFailureLeavesRow_data()
{
    // False keeps a silent server, so the lookup times out; true points at refusingHost, so the
    // connection is refused.
    QTest::addColumn<bool>("refuse");
    QTest::newRow("no answer within the time-out") << false;
    QTest::newRow("connection refused") << true;
}

void TestCadastro::postalCodeFailureLeavesRow()
{
    QFETCH(bool, refuse);
    CepTestServer server;
    server.setSilent(true);
    PeopleFixture f;
    f.settings.setValue("web/cepHost", refuse ? CepTestServer::refusingHost() : server.host());
    // The setting is in seconds; timeout() reports it in milliseconds, so 0.3 becomes 300.
    f.settings.setValue("web/cepTimeout", 0.3);
    f.cliente(1, "ANA", {{"CEP", "74000-000"}, {"Endereco", "RUA ANTIGA"}, {"CARRO", "CENTRO"}});
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.cepService()->timeout(), 300);
    auto *cep = child<MaskedEdit>(w, "EditCEP");
    cep->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cep, Qt::Key_Tab);

    // Either failure gives exactly one error box with some text. A refusal is named in it, and a
    // time-out is shown by the request having reached the server.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    QVERIFY(!f.dialogs.boxes().first().text.isEmpty());
    if (refuse)
        QVERIFY2(f.dialogs.lastText().contains("recusou a conexão"),
                 qPrintable(f.dialogs.lastText()));
    else
        QCOMPARE(server.requests().size(), 1);
    // The failed lookup still leaves the row in Edit, with street and district unchanged.
    QCOMPARE(w.tabela()->state(), Table::State::Edit);
    QCOMPARE(field(w.tabela(), "Endereco"), QStringLiteral("RUA ANTIGA"));
    QCOMPARE(field(w.tabela(), "CARRO"), QStringLiteral("CENTRO"));
    // The window is usable again.
    typeInto(child<QLineEdit>(w, "EditNome"), "ana clara");
    // Saving afterwards proves the window is not stuck after the failed lookup.
    click(w, "btnGravar");
    QCOMPARE(f.store.scalar("select Nome from tbCliente").toString(), QStringLiteral("ANA CLARA"));
}

void TestCadastro::periodListingAndListReport()
{
    PeopleFixture f;
    f.cliente(1, "ANA", {{"Data", QDate(2026, 3, 1)}, {"CIC", "111"}, {"CARRO", "CENTRO"}});
    f.cliente(2, "BIA", {{"Data", QDate(2026, 3, 10)}, {"CIC", "222"}, {"CARRO", "SUL"}});
    f.cliente(3, "CARLA", {{"Data", QDate(2026, 3, 20)}, {"CIC", "333"}});
    f.cliente(4, "DORA", {{"Data", QDate(2026, 4, 5)}});
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    auto *tabs = child<QTabWidget>(w, "PageControl1");
    tabs->setCurrentWidget(child<QWidget>(w, "TabListagem"));
    auto *grid = child<QTableView>(w, "DBGrid1");
    // All four rows are listed before any period is applied.
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data"));

    // One date only: nothing changes.
    auto *de = child<MaskedEdit>(w, "EditData1");
    auto *ate = child<MaskedEdit>(w, "EditData2");
    de->setFocus(Qt::TabFocusReason);
    QTest::keyClick(de, Qt::Key_Home);
    QTest::keyClicks(de, "10032026");
    click(w, "btnOK");
    // With only the first date filled, btnOK changes nothing and the record count stays at 4.
    QCOMPARE(w.tabela()->recordCount(), 4);

    // Enter in the first date goes to the second; Enter in the second applies the period.
    QTest::keyClick(de, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), ate);
    QTest::keyClick(ate, Qt::Key_Home);
    QTest::keyClicks(ate, "20032026");
    QTest::keyClick(ate, Qt::Key_Return);
    // Both bounds are inclusive: the rows dated exactly on the first and on the last day of the
    // period are kept, and 2 of the 4 rows remain.
    QCOMPARE(w.tabela()->recordCount(), 2);
    QCOMPARE(column(grid->model(), 2), QStringList({"BIA", "CARLA"}));
    // Column 0 shows the date formatted day/month/year.
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("10/03/2026"));

    // The recorder captures the document sent to preview instead of showing it.
    PreviewRecorder recorder(f.ctx);
    click(w, "btnImprimirLista");
    QCOMPARE(recorder.count(), 1);
    const Document &doc = recorder.last();
    QVERIFY(doc.page.landscape);
    QCOMPARE(doc.texts("fldNome"), QStringList({"BIA", "CARLA"}));
    QCOMPARE(doc.texts("fldCodigo"), QStringList({"00002", "00003"}));
    // The district prints from CARRO, and a row without it prints an empty field.
    QCOMPARE(doc.texts("fldBairro"), QStringList({"SUL", ""}));
    QCOMPARE(doc.texts("titCIC"), QStringList({"CNPJ/ CPF"}));
    // The sheet titles are expected in exactly this order.
    QCOMPARE(doc.sheet.titles, QStringList({"Codigo", "Nome", "CNPJ/ CPF", "RG/ IE", "CEP",
                                            "Endereço", "Bairro", "Cidade", "UF"}));

    // Back on "Cadastro" every row is in view again.
    tabs->setCurrentWidget(child<QWidget>(w, "TabCadastro"));
    // Switching back to the Cadastro tab drops the period filter.
    QCOMPARE(w.tabela()->recordCount(), 4);
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestCadastro::customerCard()
{
    PeopleFixture f;
    f.cliente(7, "ANA",
              {{"CIC", "123.456.789-00"},
               {"CEP", "74000-000"},
               {"CARRO", "CENTRO"},
               {"Cidade", "GOIANIA"},
               {"UF", "GO"},
               {"Apelido", "JOSE"},
               {"Obs", "cliente antigo\nprefere pix"}});
    f.cliente(8, "BIA");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    // Code 7 is the first row, so the card is printed for that customer.
    click(w, "btnPrimeiro");
    PreviewRecorder recorder(f.ctx);
    click(w, "btnImprimir");
    QCOMPARE(recorder.count(), 1);
    const Document &doc = recorder.last();
    QVERIFY(!doc.page.landscape);
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.texts("lblTitulo"), QStringList({"Cadastro Cliente"}));
    QCOMPARE(doc.texts("fldCodigo"), QStringList({"00007"}));
    QCOMPARE(doc.texts("fldNome"), QStringList({"ANA"}));
    QCOMPARE(doc.texts("fldCIC"), QStringList({"123.456.789-00"}));
    QCOMPARE(doc.texts("fldBairro"), QStringList({"CENTRO"}));
    // The Apelido column is printed in the contact field.
    QCOMPARE(doc.texts("fldContato"), QStringList({"JOSE"}));
    QCOMPARE(doc.texts("lblObs"), QStringList({"Observações:"}));
    // One newline in Obs gives two printed lines.
    QCOMPARE(doc.find("fldObs").first()->lines.size(), 2);
    // Printing leaves the current row where it was.
    QCOMPARE(w.tabela()->recNo(), 0);
}

void TestCadastro::emailLinkIsEncoded()
{
    PeopleFixture f;
    f.cliente(1, "JOÃO & FILHOS", {{"Email", "joao+loja@exemplo.com.br"}});
    TFormCadastro w(f.ctx);
    QList<QUrl> opened;
    // The injected opener records the URL, so no mail program is launched.
    w.setUrlOpener([&opened](const QUrl &u) {
        opened << u;
        return true;
    });
    QVERIFY(showActive(w));
    auto *botao = child<QPushButton>(w, "btnEmail");
    QCOMPARE(botao->toolTip(), QStringLiteral("Enviar Email via Outlook!"));
    QTest::mouseClick(botao, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    const QUrl url = opened.first();
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QStringLiteral("joao+loja@exemplo.com.br"));
    const QUrlQuery q(url);
    // The name's "&" goes into the body encoded, so the query still holds exactly subject and
    // Body.
    QCOMPARE(q.queryItems().size(), 2); // the "&" of the name did not split the query
    QCOMPARE(q.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Ordem de Serviço"));
    QCOMPARE(q.queryItemValue("Body", QUrl::FullyDecoded),
             QStringLiteral("Olâ Sr.(a) JOÃO & FILHOS"));
    // The fully encoded form holds no spaces, while the decoded body keeps them.
    QVERIFY(!url.toString(QUrl::FullyEncoded).contains(' '));
    // Sending mail does not move the table out of Browse.
    QCOMPARE(w.tabela()->state(), Table::State::Browse);
}

// A new customer from the keyboard alone: Alt+N, Enter from box to box, the address
// brought by the postal code on leaving it, Alt+G to save.
void TestCadastro::keyboardOnly()
{
    CepTestServer server;
    QVERIFY(server.listening());
    server.answer(QStringLiteral("74000-000"), kGoiania);
    PeopleFixture f;
    f.settings.setValue("web/cepHost", server.host());
    f.cliente(1, "ANA");
    TFormCadastro w(f.ctx);
    QVERIFY(showActive(w));
    // Alt+N is the New mnemonic and must put focus in EditNome.
    Gui::key(Qt::Key_N, Qt::AltModifier);
    // The list gives the order that Return walks through; each step checks focus first. After
    // EditCEP focus goes straight to EditContato, since the lookup filled the address.
    const QList<QPair<const char *, QString>> passos = {{"EditNome", "bia souza"},
                                                        {"EditCIC", "123.456.789-09"},
                                                        {"EditRG", "12345"},
                                                        {"EditFone", "6232124567"},
                                                        {"EditCelular", "62999990000"},
                                                        {"EditCEP", "74000000"},
                                                        {"EditContato", "carlos"},
                                                        {"EditEmail", "Bia@Exemplo.com"}};
    for (const auto &[campo, texto] : passos) {
        QCOMPARE(Gui::focusedName(), QString::fromLatin1(campo));
        // Only masked edits need Home first, so typing starts at the beginning of the mask.
        if (qobject_cast<MaskedEdit *>(Gui::focused()))
            Gui::key(Qt::Key_Home);
        Gui::typeText(texto);
        Gui::key(Qt::Key_Return);
    }
    // Leaving EditCEP sent exactly one request.
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(Gui::mnemonic(w, Qt::Key_G, "btnGravar"));
    QCOMPARE(f.count("tbCliente"), 2);
    auto campo = [&f](const char *nome) {
        return f.sql(QStringLiteral("select %1 from tbCliente where Codigo = 2").arg(nome))
            .toString();
    };
    QCOMPARE(campo("Nome"), QStringLiteral("BIA SOUZA"));
    QCOMPARE(campo("CIC"), QStringLiteral("123.456.789-09"));
    QCOMPARE(campo("RG"), QStringLiteral("12345"));
    // Ten digits typed into the phone mask come out with area code and hyphen.
    QCOMPARE(campo("Fone"), QStringLiteral("(62)3212-4567"));
    QCOMPARE(campo("CEP"), QStringLiteral("74000-000"));
    QCOMPARE(campo("Endereco"), QStringLiteral("AVENIDA GOIÁS"));
    QCOMPARE(campo("CARRO"), QStringLiteral("SETOR CENTRAL"));
    QCOMPARE(campo("Cidade"), QStringLiteral("GOIÂNIA"));
    QCOMPARE(campo("UF"), QStringLiteral("GO"));
    // The contact is stored upper-cased in Apelido, while the e-mail is lower-cased below.
    QCOMPARE(campo("Apelido"), QStringLiteral("CARLOS"));
    QCOMPARE(campo("Email"), QStringLiteral("bia@exemplo.com"));
    QCOMPARE(f.sql("select Data from tbCliente where Codigo = 2").toDate(), QDate(2026, 3, 16));
    // After Alt+G saves, save is disabled again.
    QVERIFY(!child<QPushButton>(w, "btnGravar")->isEnabled());
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

QTEST_MAIN(TestCadastro)
#include "test_cadastro.moc"
