// The price and stock query, opened from the sales window as the program opens it: each key
// and button that opens it, the name search, the stock it recomputes and stores from the
// grid, and the code it hands to the sales window's code field.
#include "JanelaVenda.h"

#include "SalesWindows.h"
#include "TFormConsultaPreco.h"

#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>

namespace
{
const QString kCabo = QStringLiteral("7891000100103");
const QString kMouse = QStringLiteral("7891000100110");
const QString kPilha = QStringLiteral("7891000100127");

// The sales window wired as the main window wires it.
struct Consulta : JanelaVenda {
    bool abreVenda()
    {
        // When abre fails the window is not wired and false is returned, so the caller's QVERIFY
        // stops before any trigger.
        if (!abre())
            return false;
        SalesWindows::ligaJanelaDeVenda(*janela, PeopleWindows::janelasDeCliente());
        return true;
    }

    // Runs `acao` on the query window once the trigger has it up and active; false when no
    // query window came.
    bool naConsulta(const std::function<void()> &gatilho,
                    const std::function<void(TFormConsultaPreco *)> &acao)
    {
        // Only the callback sets veio, so false means the trigger opened no query window.
        bool veio = false;
        Gui::whenOpen<TFormConsultaPreco>(janela.get(), [&](TFormConsultaPreco *c) {
            veio = true;
            acao(c);
            // A query window that acao left open is closed with F1, the same key fechaSemEscolher
            // tests, so the test can go on.
            if (c->isVisible()) // the test left it open: close it as F1 does
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        });
        // The callback is registered before the trigger runs, so it is in place when the query
        // window opens.
        gatilho();
        reativa();
        return veio;
    }

    // An item row of a stored order: a sale or a quote (status may be empty: no kind).
    void vendido(double codigo, double qtd, const QString &status, double numero,
                 const QString &modelo = QStringLiteral("EM ABERTO"))
    {
        // Without a status no Status key is written at all, which is the "no kind" order. The
        // model defaults to EM ABERTO, and estoqueAoAbrir passes CANCELADO.
        QVariantMap pedido{{QStringLiteral("MODELO"), modelo}};
        if (!status.isEmpty())
            pedido.insert(QStringLiteral("Status"), status);
        const qint64 chave = pedidoGravado(numero, pedido);
        // The item carries only Link, Codigo, QTD and Produto, which is what the stock tests need.
        store.insert(QStringLiteral("tbItem"), {{QStringLiteral("Link"), chave},
                                                {QStringLiteral("Codigo"), codigo},
                                                {QStringLiteral("QTD"), qtd},
                                                {QStringLiteral("Produto"), QStringLiteral("X")}});
    }
    // A product whose stored stock is stale: 10 entered, 99 stored.
    void produtoVelho(const QString &codigo, const QString &nome)
    {
        // Stored 99 against 10 entered is a stale value that any recompute visibly replaces.
        store.insert(QStringLiteral("TbProduto"), {{QStringLiteral("Codigo"), codigo.toDouble()},
                                                   {QStringLiteral("Produto"), nome},
                                                   {QStringLiteral("VrVenda"), 1.0},
                                                   {QStringLiteral("Qtd"), 10.0},
                                                   {QStringLiteral("RidovidAtual"), 99.0}});
    }
    double ridovid(const QString &codigo)
    {
        return sql("SELECT RidovidAtual FROM TbProduto WHERE Codigo = :c",
                   {{"c", codigo.toDouble()}})
            .toDouble();
    }
    // Only items that have a product code are counted, which covers rows from vendido and scanned
    // items.
    int itens() { return sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(); }
};

QTableView *grade(TFormConsultaPreco *c)
{
    return Gui::child<QTableView>(*c, "DBGrid1");
}

// What a column of the grid shows, row by row.
QStringList coluna(TFormConsultaPreco *c, const QString &titulo)
{
    QAbstractItemModel *m = grade(c)->model();
    // The loop does not break, so when two headers share the title the last column wins.
    int col = -1;
    for (int i = 0; i < m->columnCount(); ++i)
        if (m->headerData(i, Qt::Horizontal).toString() == titulo)
            col = i;
    if (col < 0)
        return {QStringLiteral("<sem coluna %1>").arg(titulo)};
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

// Typed key by key into the name entry, as the operator types.
void digitaNome(TFormConsultaPreco *c, const QString &texto)
{
    auto *nome = Gui::child<QLineEdit>(*c, "EditNome");
    // Sending one keyClicks call per character makes each keystroke its own text change, so the
    // search runs after every letter.
    for (QChar ch : texto)
        QTest::keyClicks(nome, QString(ch));
}

} // namespace

class TestConsultaPreco : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void abreDeCadaJeito_data();
    void abreDeCadaJeito();
    void selecionaDeCadaJeito_data();
    void selecionaDeCadaJeito();
    void fechaSemEscolher_data();
    void fechaSemEscolher();
    void estoqueAoAbrir();
    void estoqueNaGrade_data();
    void estoqueNaGrade();
    void buscaNaoAtualizaEstoque();
    void tabelaVaziaNadaGrava();
    void nomesComoDigitados_data();
    void nomesComoDigitados();
    void entradaVaziaMostraTudo();
    void keyboardOnly();
};

void TestConsultaPreco::abreDeCadaJeito_data()
{
    QTest::addColumn<QString>("gatilho");
    // Two of the triggers are keys; the other three are button names handed to clica.
    for (const char *g : {"F2", "F5", "BtnConsultaF2", "BtnConsultarPreco", "BtnConsultarRidovid"})
        QTest::newRow(g) << QString::fromLatin1(g);
}

void TestConsultaPreco::abreDeCadaJeito()
{
    QFETCH(QString, gatilho);
    Consulta t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abreVenda());
    t.novoPedido();
    QString titulo, status, foco, selecionado;
    QStringList produtos;
    const bool veio = t.naConsulta(
        [&] {
            if (gatilho == QLatin1String("F2"))
                t.tecla(Qt::Key_F2);
            else if (gatilho == QLatin1String("F5"))
                t.tecla(Qt::Key_F5);
            else
                t.clica(gatilho.toLatin1().constData());
        },
        [&](TFormConsultaPreco *c) {
            titulo = c->windowTitle();
            status = Gui::text(*c, "LabelStatus");
            foco = Gui::focusedName();
            // "MO" filters the grid down to MOUSE, dropping CABO USB, and the detail fields follow
            // that row.
            digitaNome(c, QStringLiteral("MO"));
            produtos = coluna(c, QStringLiteral("Produto"));
            selecionado = Gui::text(*c, "DBTextCodigo") + ' ' + Gui::text(*c, "DBTextProduto");
            // F2 inside the query selects the product and closes the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        });
    QVERIFY(veio);
    QCOMPARE(titulo, QStringLiteral("Consulta Preço"));
    QCOMPARE(status, QStringLiteral("Tecle (F2) Para Selecionar o Codigo para venda! | Fechar "
                                    "Consulta Tecle (F1) ou CTrl+X "));
    QCOMPARE(foco, QStringLiteral("EditNome"));
    QCOMPARE(produtos, QStringList{QStringLiteral("MOUSE")});
    QCOMPARE(selecionado, kMouse + QStringLiteral(" MOUSE"));
    // The code is in the field with the focus, the item not added until Enter.
    QCOMPARE(t.texto("EditCodigoBarra"), kMouse);
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
    QCOMPARE(t.itens(), 0);
    // Enter on the code field adds the item, with Conteúdo taken from the product.
    t.tecla(Qt::Key_Return);
    QCOMPARE(t.sql("SELECT [Conteúdo] FROM tbItem WHERE Codigo IS NOT NULL").toString(),
             QStringLiteral("MOUSE"));
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::selecionaDeCadaJeito_data()
{
    QTest::addColumn<QString>("como");
    for (const char *c : {"F2", "Ctrl+T", "Selecionar (F2)"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestConsultaPreco::selecionaDeCadaJeito()
{
    QFETCH(QString, como);
    Consulta t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    // The product code 12345 is stored as a double and must reach EditCodigoBarra as "12345".
    t.produto(12345, "PILHA AA", 2.5); // a short code goes without leading zeros
    QVERIFY(t.abreVenda());
    t.novoPedido();
    bool fechou = false;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); },
                         [&](TFormConsultaPreco *c) {
                             // "PI" leaves only PILHA AA, so every selection method picks the same
                             // product.
                             digitaNome(c, QStringLiteral("PI"));
                             if (como == QLatin1String("F2"))
                                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
                             else if (como == QLatin1String("Ctrl+T"))
                                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_T,
                                                 Qt::ControlModifier);
                             else
                                 Gui::click(*c, "BtnSelecionar");
                             // Visibility is read inside acao, before naConsulta's own F1 cleanup
                             // could hide the window.
                             fechou = !c->isVisible();
                         }));
    QVERIFY(fechou);
    QCOMPARE(t.texto("EditCodigoBarra"), QStringLiteral("12345"));
    // Selecting only fills the code field; no item exists until Enter.
    QCOMPARE(t.itens(), 0);
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::fechaSemEscolher_data()
{
    QTest::addColumn<QKeyCombination>("tecla");
    QTest::newRow("F1") << QKeyCombination(Qt::Key_F1);
    QTest::newRow("Ctrl+X") << QKeyCombination(Qt::ControlModifier, Qt::Key_X);
}

void TestConsultaPreco::fechaSemEscolher()
{
    QFETCH(QKeyCombination, tecla);
    Consulta t;
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abreVenda());
    t.novoPedido();
    bool fechou = false;
    QString nome;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); },
                         [&](TFormConsultaPreco *c) {
                             // Typing "MOU" first means a close that selected the filtered row
                             // would leave a code behind.
                             digitaNome(c, QStringLiteral("MOU"));
                             QTest::keyClick(QApplication::focusWidget(), tecla.key(),
                                             tecla.keyboardModifiers());
                             fechou = !c->isVisible();
                             nome = Gui::text(*c, "EditNome"); // Ctrl+X cut nothing
                         }));
    QVERIFY(fechou);
    QCOMPARE(nome, QStringLiteral("MOU"));
    QCOMPARE(t.texto("EditCodigoBarra"), QString());
    QCOMPARE(t.itens(), 0);
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::estoqueAoAbrir()
{
    Consulta t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);   // 10 entered, first by name
    t.produto(kMouse.toDouble(), "MOUSE", 10);    // 10 entered
    t.vendido(kCabo.toDouble(), 2, QStringLiteral("Orçamento"), 900); // quotes do not count
    t.vendido(kCabo.toDouble(), 1, QString(), 901);                   // nor orders of no kind
    t.vendido(kCabo.toDouble(), 3, QStringLiteral("Pedido de Venda"), 902,
              QStringLiteral("CANCELADO")); // a cancelled sale still counts
    QVERIFY(t.abreVenda());
    t.novoPedido();
    t.escaneia(kCabo); // a sale counts as soon as its item is stored, unfinished
    // The three rows from vendido plus the one scanned make 4 items.
    QCOMPARE(t.itens(), 4);
    QStringList estoque;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); }, [&](TFormConsultaPreco *c) {
        estoque = coluna(c, QStringLiteral("Ridovid"));
    }));
    // Opening refreshes the first product only.
    QCOMPARE(estoque, (QStringList{QStringLiteral("6"), QString()})); // MOUSE: never computed
    // CABO's stock is 10 entered − 3 (cancelled sale) − 1 (unfinished scan) = 6; the quote of 2
    // and the order of no kind (1) are left out, and the result is also written to RidovidAtual.
    QCOMPARE(t.ridovid(kCabo), 6.0);
    QCOMPARE(t.ridovid(kMouse), 0.0);
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::estoqueNaGrade_data()
{
    QTest::addColumn<QString>("evento");
    for (const char *e : {"clique", "coluna", "coluna movida"})
        QTest::newRow(e) << QString::fromLatin1(e);
}

void TestConsultaPreco::estoqueNaGrade()
{
    QFETCH(QString, evento);
    Consulta t;
    t.produtoVelho(kCabo, "CABO USB");
    t.produtoVelho(kMouse, "MOUSE");
    // MOUSE has 3 + 4 sold and 5 quoted; only the sales count.
    t.vendido(kMouse.toDouble(), 3, QStringLiteral("Pedido de Venda"), 900);
    t.vendido(kMouse.toDouble(), 4, QStringLiteral("Pedido de Venda"), 901);
    t.vendido(kMouse.toDouble(), 5, QStringLiteral("Orçamento"), 902);
    QVERIFY(t.abreVenda());
    QStringList antes, depois;
    double guardadoAntes = 0;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); }, [&](TFormConsultaPreco *c) {
        QTableView *g = grade(c);
        // To the second row by the keyboard: a row reached so keeps what is stored.
        g->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g, Qt::Key_Down);
        antes = coluna(c, QStringLiteral("Ridovid"));
        guardadoAntes = t.ridovid(kMouse);
        // A row click at row 1, column 1, a Right key and moving header section 3 to position 0
        // are each expected to recompute the current row.
        if (evento == QLatin1String("clique"))
            Gui::clickRow(g, 1, 1);
        else if (evento == QLatin1String("coluna"))
            QTest::keyClick(g, Qt::Key_Right);
        else
            g->horizontalHeader()->moveSection(3, 0);
        depois = coluna(c, QStringLiteral("Ridovid"));
    }));
    // CABO shows 10 from the refresh at opening, since it has no sales; MOUSE, reached by
    // keyboard, still shows the stale 99.
    QCOMPARE(antes, (QStringList{QStringLiteral("10"), QStringLiteral("99")}));
    QCOMPARE(guardadoAntes, 99.0);
    // MOUSE is now 10 − 3 − 4 = 3, shown and stored, with the quote of 5 left out.
    QCOMPARE(depois, (QStringList{QStringLiteral("10"), QStringLiteral("3")}));
    QCOMPARE(t.ridovid(kMouse), 3.0);
    // CABO keeps the 10 stored when the window opened.
    QCOMPARE(t.ridovid(kCabo), 10.0);
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::buscaNaoAtualizaEstoque()
{
    Consulta t;
    t.produtoVelho(kCabo, "CABO USB");
    t.produtoVelho(kMouse, "MOUSE");
    QVERIFY(t.abreVenda());
    QStringList achou;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); }, [&](TFormConsultaPreco *c) {
        digitaNome(c, QStringLiteral("MOU"));
        achou = coluna(c, QStringLiteral("Ridovid"));
    }));
    // After the search MOUSE is the only row, yet it keeps 99: filtering does not recompute.
    QCOMPARE(achou, QStringList{QStringLiteral("99")});
    QCOMPARE(t.ridovid(kMouse), 99.0);
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::tabelaVaziaNadaGrava()
{
    Consulta t;
    QVERIFY(t.abreVenda());
    t.novoPedido();
    int linhas = -1;
    bool ficouAberta = false;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F5); }, [&](TFormConsultaPreco *c) {
        // With no products the grid is empty; the click and the typing below must write nothing.
        linhas = grade(c)->model()->rowCount();
        Gui::click(*c, "BtnSelecionar"); // nothing to select
        ficouAberta = c->isVisible();
        QTest::mouseClick(grade(c)->viewport(), Qt::LeftButton);
        digitaNome(c, QStringLiteral("A"));
    }));
    QCOMPARE(linhas, 0);
    QVERIFY(ficouAberta);
    // Not even the row holding only RidovidAtual 0 that a refresh would start.
    QCOMPARE(t.count(QStringLiteral("TbProduto")), 0);
    QCOMPARE(t.texto("EditCodigoBarra"), QString());
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::nomesComoDigitados_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QStringList>("achados");
    // The names are built from UTF-8 literals so that accented ones such as D'ÁGUA compare
    // exactly.
    auto l = [](std::initializer_list<const char *> nomes) {
        QStringList out;
        for (const char *n : nomes)
            out << QString::fromUtf8(n);
        return out;
    };
    QTest::newRow("apostrophe") << "D'" << l({"D'ÁGUA"});
    // The stored name has Á and the search compares as typed, so a plain A finds nothing.
    QTest::newRow("accent as typed") << "D'A" << l({});
    QTest::newRow("star is a letter") << "AB*" << l({"AB*C"});
    // No name starts with "*", "%", "_" or "\"; the empty results of the "alone" rows show that
    // these characters match only themselves.
    QTest::newRow("star alone") << "*" << l({});
    QTest::newRow("prefix") << "AB" << l({"AB", "AB*C"});
    // "50%" finds "50% OFF" but not "50 X", and "A_" below finds "A_B" but not "AXB".
    QTest::newRow("percent is a letter") << "50%" << l({"50% OFF"});
    QTest::newRow("percent alone") << "%" << l({});
    QTest::newRow("underscore is a letter") << "A_" << l({"A_B"});
    QTest::newRow("underscore alone") << "_" << l({});
    QTest::newRow("backslash") << "C:\\" << l({"C:\\TEMP"});
    QTest::newRow("backslash alone") << "\\" << l({});
    QTest::newRow("double quote") << "ASPAS \"" << l({"ASPAS \"DUPLAS\""});
    // The name holding quote and comment text is found by its own prefix, while the following two
    // entries match no name.
    QTest::newRow("injection as a name") << "X' OR 1=1 --" << l({"X' OR 1=1 --"});
    QTest::newRow("injection") << "' OR '1'='1" << l({});
    QTest::newRow("statement") << "'; DELETE FROM TBPRODUTO; --" << l({});
    // Typed in lower case, searched in upper: a name stored in lower case is not found.
    QTest::newRow("lower case") << "mou" << l({"MOUSE"});
    // The entry is longer than any stored name, so nothing matches.
    QTest::newRow("500 letters") << QString(500, QLatin1Char('A')) << l({});
}

void TestConsultaPreco::nomesComoDigitados()
{
    QFETCH(QString, digitado);
    QFETCH(QStringList, achados);
    Consulta t;
    // Decoys such as AXB, A%B and 50 X would match only if the typed characters acted as
    // wildcards.
    const QStringList nomes{"D'ÁGUA",   "AB*C",         "AB",       "50% OFF",
                            "50 X",     "A_B",          "AXB",      "A%B",
                            "C:\\TEMP", "ASPAS \"DUPLAS\"", "X' OR 1=1 --", "MOUSE",
                            "mouse sem fio"};
    for (int i = 0; i < nomes.size(); ++i)
        t.produto(1000 + i, nomes[i], 1);
    QVERIFY(t.abreVenda());
    QStringList vistos;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); }, [&](TFormConsultaPreco *c) {
        digitaNome(c, digitado);
        vistos = coluna(c, QStringLiteral("Produto"));
    }));
    QCOMPARE(vistos, achados);
    // Nothing typed touched the store.
    QCOMPARE(t.column("SELECT Produto FROM TbProduto ORDER BY Chave").join('|'), nomes.join('|'));
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::entradaVaziaMostraTudo()
{
    Consulta t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    t.produto(kPilha.toDouble(), "PILHA AA", 2.5);
    QVERIFY(t.abreVenda());
    QStringList filtrado, tudo;
    QString atual;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); }, [&](TFormConsultaPreco *c) {
        digitaNome(c, QStringLiteral("PI"));
        filtrado = coluna(c, QStringLiteral("Produto"));
        auto *nome = Gui::child<QLineEdit>(*c, "EditNome");
        // Two backspaces empty the "PI" entry, and an empty entry lists every product.
        QTest::keyClick(nome, Qt::Key_Backspace);
        QTest::keyClick(nome, Qt::Key_Backspace);
        tudo = coluna(c, QStringLiteral("Produto"));
        atual = Gui::text(*c, "DBTextProduto");
    }));
    QCOMPARE(filtrado, QStringList{QStringLiteral("PILHA AA")});
    QCOMPARE(tudo, (QStringList{QStringLiteral("CABO USB"), QStringLiteral("MOUSE"),
                                QStringLiteral("PILHA AA")}));
    // The detail field goes back to the first row, CABO USB.
    QCOMPARE(atual, QStringLiteral("CABO USB"));
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

void TestConsultaPreco::keyboardOnly()
{
    Consulta t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    t.produto(kPilha.toDouble(), "PILHA AA", 2.5);
    t.vendido(kPilha.toDouble(), 4, QStringLiteral("Pedido de Venda"), 900);
    QVERIFY(t.abreVenda());
    t.novoPedido();
    QStringList focos, estoque;
    QVERIFY(t.naConsulta([&] { t.tecla(Qt::Key_F2); }, [&](TFormConsultaPreco *c) {
        // Keys go to whatever has the focus, so this test depends on the focus order alone.
        auto teclaAqui = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        focos << Gui::focusedName();
        // A lower-case "p" still finds PILHA AA, because the search is in upper case.
        for (QChar ch : QStringLiteral("p"))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        teclaAqui(Qt::Key_Return); // on to the button
        focos << Gui::focusedName();
        teclaAqui(Qt::Key_Tab); // into the grid, on the product found
        focos << Gui::focusedName();
        teclaAqui(Qt::Key_Right); // a column entered: its stock recomputed
        estoque = coluna(c, QStringLiteral("Ridovid"));
        // F2 pressed from the grid selects the PILHA row and closes the query.
        teclaAqui(Qt::Key_F2);
    }));
    QCOMPARE(focos, (QStringList{"EditNome", "BtnSelecionar", "DBGrid1"}));
    // PILHA's stock is 10 entered − 4 sold = 6, both in the grid and in the store.
    QCOMPARE(estoque, QStringList{QStringLiteral("6")});
    QCOMPARE(t.ridovid(kPilha), 6.0);
    QCOMPARE(t.texto("EditCodigoBarra"), kPilha);
    t.tecla(Qt::Key_Return);
    // Enter adds PILHA AA to the current order, matched through that order's Chave.
    QCOMPARE(t.column("SELECT [Conteúdo] FROM tbItem WHERE Link = :l",
                      {{"l", t.janela->tabelaControle().value("Chave")}}),
             QStringList{QStringLiteral("PILHA AA")});
    QVERIFY2(t.semSurpresas(), qPrintable(t.surpresas()));
}

QTEST_MAIN(TestConsultaPreco)
#include "test_consultapreco.moc"
