#include "PeopleFixture.h"

#include "CustomerHandover.h"
#include "Formats.h"
#include "PeopleWindows.h"
#include "TF_Pesquisa.h"
#include "Table.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace
{

// Stands in for the sales window: its current order takes the customer.
class PedidoAberto : public CustomerReceiver
{
public:
    explicit PedidoAberto(Database &db) : pedido(db, QStringLiteral("tbControle.DB"))
    {
        pedido.setIndexName(QStringLiteral("bycontrole"));
        pedido.open();
        pedido.last();
    }
    void receiveCustomer(const CustomerData &c) override
    {
        ++vezes;
        writeCustomerIntoOrder(pedido, c);
    }
    Table pedido;
    int vezes = 0;
};

} // namespace

class TestPesquisa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void searchAsYouType();
    void clickCopiesCustomerIntoOrder();
    void salesWindowOpensLookupAndRegistry();
    void keyboardOnly();
    void doubleClickTakesTheCustomerOnce();
};

void TestPesquisa::searchAsYouType()
{
    PeopleFixture f;
    f.cliente(1, "DANIEL");
    f.cliente(2, "CARLA");
    f.cliente(3, "ANA");
    f.cliente(4, "CARLOS");
    TF_Pesquisa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Pesquisar Cliente"));
    auto *busca = child<QLineEdit>(w, "Edit1");
    auto *grid = child<QTableView>(w, "DBGrid1");
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Codigo"));
    QCOMPARE(grid->model()->columnCount(), 6);

    busca->setFocus();
    QTest::keyClicks(busca, "carl");
    QCOMPARE(busca->text(), QStringLiteral("CARL"));
    QCOMPARE(w.tabela()->value("Nome").toString(), QStringLiteral("CARLA"));
    // The grid shows the customers in name order, on the one found.
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("00002"));
    QTest::keyClicks(busca, "O");
    QCOMPARE(w.tabela()->value("Nome").toString(), QStringLiteral("CARLOS"));
    // After the last name: the last row.
    busca->clear();
    QTest::keyClicks(busca, "Z");
    QCOMPARE(w.tabela()->value("Nome").toString(), QStringLiteral("DANIEL"));
    QVERIFY(f.dialogs.boxes().isEmpty());
}

void TestPesquisa::clickCopiesCustomerIntoOrder()
{
    PeopleFixture f;
    f.cliente(1, "ANA");
    f.cliente(2, "CARLA",
              {{"Endereco", "RUA 1"},
               {"CIC", "123"},
               {"RG", "456"},
               {"Cidade", "GOIANIA"},
               {"UF", "GO"},
               {"CARRO", "CENTRO"},
               {"ANO", "2010"},
               {"Celular", "(62)99999-0000"},
               {"Fone", "(62)3333-4444"},
               {"CEP", "74000-000"},
               {"Email", "c@x.br"}});
    f.store.insert("tbControle",
                   {{"Nº Controle", 10}, {"Nome", "BALCAO"}, {"Email", "pedido@x.br"}});
    PedidoAberto vendas(f.store.db());
    QCOMPARE(vendas.pedido.state(), Table::State::Browse);

    TF_Pesquisa w(f.ctx);
    w.setReceiver(&vendas);
    QVERIFY(showActive(w));
    QTest::keyClicks(child<QLineEdit>(w, "Edit1"), "C");
    // A click on any cell of the customer's row takes it.
    clickRow(child<QTableView>(w, "DBGrid1"), 1, 4);
    QCOMPARE(vendas.vezes, 1);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));

    Table &p = vendas.pedido;
    QCOMPARE(p.state(), Table::State::Edit);
    QCOMPARE(p.value("Codigo").toInt(), 2);
    QCOMPARE(p.value("Nome").toString(), QStringLiteral("CARLA"));
    QCOMPARE(p.value("Cic").toString(), QStringLiteral("123"));
    QCOMPARE(p.value("Rg").toString(), QStringLiteral("456"));
    QCOMPARE(p.value("CARRO").toString(), QStringLiteral("CENTRO"));
    QCOMPARE(p.value("ANO").toString(), QStringLiteral("2010"));
    QCOMPARE(p.value("FONE").toString(), QStringLiteral("(62)3333-4444"));
    QCOMPARE(p.value("Celular").toString(), QStringLiteral("(62)99999-0000"));
    QCOMPARE(p.value("CEP").toString(), QStringLiteral("74000-000"));
    // Fields the hand-over does not name stay as they were.
    QCOMPARE(p.value("Email").toString(), QStringLiteral("pedido@x.br"));
    p.post();
    QCOMPARE(f.store.scalar("select Cidade from tbControle").toString(), QStringLiteral("GOIANIA"));
    QVERIFY(!w.tabela()->isOpen());
}

void TestPesquisa::salesWindowOpensLookupAndRegistry()
{
    // The lookup and the registry as the sales window is given them: the customer chosen
    // goes to the window that opened the lookup.
    PeopleFixture f;
    f.cliente(1, "ANA");
    f.store.insert("tbControle", {{"Nº Controle", 1}});
    const CustomerWindows janelas = PeopleWindows::janelasDeCliente();
    QVERIFY(janelas.lookup && janelas.registry);

    QStringList abertas;
    // Acts on the modal window the call opens, as soon as it is up.
    auto quandoAbrir = [&abertas](std::function<void(QDialog *)> acao) {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, acao, &abertas] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            abertas << d->windowTitle();
            acao(d);
        });
        timer->start();
    };

    PedidoAberto vendas(f.store.db());
    quandoAbrir([](QDialog *d) { clickRow(d->findChild<QTableView *>("DBGrid1"), 0, 1); });
    janelas.lookup(f.ctx, vendas, nullptr);
    QCOMPARE(vendas.vezes, 1);
    QCOMPARE(vendas.pedido.value("Nome").toString(), QStringLiteral("ANA"));

    quandoAbrir([](QDialog *d) { d->reject(); });
    janelas.registry(f.ctx, nullptr);
    QCOMPARE(abertas, (QStringList{QStringLiteral("Pesquisar Cliente"),
                                   QStringLiteral("CADASTRO DE CIENTES")}));
}

// The lookup from the keyboard alone: the name's beginning, Enter to the list, Down to the
// next name, Enter to take it into the order.
void TestPesquisa::keyboardOnly()
{
    PeopleFixture f;
    f.cliente(1, "ANA");
    f.cliente(2, "CARLA");
    f.cliente(3, "CARLOS", {{"Cidade", "SANTOS"}, {"Fone", "(13)3333-4444"}});
    f.store.insert("tbControle", {{"Nº Controle", 10}, {"Nome", "BALCAO"}});
    PedidoAberto vendas(f.store.db());
    TF_Pesquisa w(f.ctx);
    w.setReceiver(&vendas);
    QVERIFY(showActive(w));
    QCOMPARE(Gui::focusedName(), QStringLiteral("Edit1"));
    Gui::typeText("carl");
    QCOMPARE(w.tabela()->value("Nome").toString(), QStringLiteral("CARLA"));
    Gui::key(Qt::Key_Return);
    QCOMPARE(Gui::focusedName(), QStringLiteral("DBGrid1"));
    Gui::key(Qt::Key_Down);
    Gui::key(Qt::Key_Return);
    QCOMPARE(vendas.vezes, 1);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    vendas.pedido.post();
    QCOMPARE(f.sql("select Nome from tbControle").toString(), QStringLiteral("CARLOS"));
    QCOMPARE(f.sql("select Codigo from tbControle").toInt(), 3);
    QCOMPARE(f.sql("select Cidade from tbControle").toString(), QStringLiteral("SANTOS"));
    QCOMPARE(f.sql("select FONE from tbControle").toString(), QStringLiteral("(13)3333-4444"));
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

// A double click is a click and then an activation (which Enter also sends): the order
// takes the customer once.
void TestPesquisa::doubleClickTakesTheCustomerOnce()
{
    PeopleFixture f;
    f.cliente(1, "ANA");
    f.store.insert("tbControle", {{"Nº Controle", 10}, {"Nome", "BALCAO"}});
    PedidoAberto vendas(f.store.db());
    TF_Pesquisa w(f.ctx);
    w.setReceiver(&vendas);
    QVERIFY(showActive(w));
    auto *grade = child<QTableView>(w, "DBGrid1");
    const QRect r = grade->visualRect(grade->model()->index(0, 1));
    // What the mouse sends: press and release, then the double click and its release.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(vendas.vezes, 1);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestPesquisa)
#include "test_pesquisa.moc"
