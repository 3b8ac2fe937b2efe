/*
 * Drives the product registry window through a StockFixture: each test puts products,
 * replenishments and sales into the store, opens the window and acts through named widgets as the
 * operator would. The results are then read back three ways: SQL on the store, the message boxes
 * recorded by f.dialogs, and the documents captured by PreviewRecorder. The fixture's clock starts
 * at 10 March 2025, 09:00, the date new products receive. Any answer to a question must be queued
 * on f.dialogs before the click that asks it, because the box is answered at the moment it opens.
 * The tests with a _data companion run once per row, fetching the columns with QFETCH.
 */
#include "StockFixture.h"
#include "StockBalance.h"

#include <QTableView>

#include "ReportPreviewer.h"
#include "StoreError.h"
#include "TFormEntrada.h"
#include "Table.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

class TestFormEntrada : public QObject
{
    Q_OBJECT

    // Opens the registry as "Cadastro de Produto" does and shows it.
    static void abre(TFormEntrada &w)
    {
        // abrirCadastro() must succeed before the window is shown. Waiting for activation lets the
        // focus changes and key clicks that follow reach the window.
        QVERIFY(w.abrirCadastro());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }

    void placeholderOnEmptyTable_data()
    {
        QTest::addColumn<bool>("porF12");
        QTest::newRow("&Salvar") << false;
        // F12 saves even though "&Gravar" is off while the placeholder is in edit.
        QTest::newRow("F12") << true;
    }
    // With no products, opening creates one placeholder row with a null date and RidovidAtual 0.
    // The expected messages differ by focus reason: a Tab into the date names "Novo Produto", a
    // mouse focus on the code names "Novo". Either way, focus is sent to EditVrVenda.
    void placeholderOnEmptyTable()
    {
        QFETCH(bool, porF12);
        StockFixture f;
        TFormEntrada w(f.ctx);
        abre(w);
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto"), 1.0);
        QVERIFY(f.store.scalar("SELECT Data FROM TbProduto").isNull());
        QCOMPARE(f.campo("SELECT RidovidAtual FROM TbProduto"), 0.0);

        // The placeholder's date and code refuse the operator.
        child<QLineEdit>(w, "EditData")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("Clique no Botão Novo Produto para uma nova entrada! "
                                "a data é inserida automaticamente! "));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "EditVrVenda"));
        child<QLineEdit>(w, "ComboCodigo")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("Clique no Botão Novo para uma nova entrada! a data é "
                                "inserida automaticamente! "));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "EditVrVenda"));

        // "&Novo " fills that row instead of adding another.
        clica(w, "SpeedButton1");
        // The date filled in comes from the fixture clock, shown as dd/MM/yyyy.
        QCOMPARE(child<QLineEdit>(w, "EditData")->text(), QStringLiteral("10/03/2025"));
        QVERIFY(child<QLineEdit>(w, "ComboCodigo")->isEnabled());
        digita(w, "ComboCodigo", "789");
        digita(w, "ComboProduto", "caneta azul");
        // BtGravar is off while the placeholder is in edit, so only "&Salvar" (Alterar) or F12 can
        // save it. The count staying 1 shows the placeholder was filled rather than a second row
        // added.
        QVERIFY(!child<QPushButton>(w, "BtGravar")->isEnabled());
        if (porF12)
            QTest::keyClick(child<QLineEdit>(w, "ComboProduto"), Qt::Key_F12);
        else
            clica(w, "Alterar");
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto"), 1.0);
        QCOMPARE(f.store.scalar("SELECT Produto FROM TbProduto").toString(),
                 QStringLiteral("CANETA AZUL"));
        QCOMPARE(f.store.scalar("SELECT Data FROM TbProduto").toDate(), QDate(2025, 3, 10));
        QCOMPARE(f.campo("SELECT Codigo FROM TbProduto"), 789.0);
        // Once the row has a code, the code is locked.
        QVERIFY(!child<QLineEdit>(w, "ComboCodigo")->isEnabled());
        // The locked code is shown padded to 13 digits: 789 becomes "0000000000789".
        QCOMPARE(child<QLineEdit>(w, "ComboCodigo")->text(), QStringLiteral("0000000000789"));
    }

    void closingWithAChangeAsks_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("modelo");
        // Each row gives the answer to queue, whether the window ends up closed, and the Modelo
        // stored afterwards: only "sim" saves the typed "m1", which is stored uppercased as "M1".
        QTest::newRow("sim grava") << "sim" << true << "M1";
        QTest::newRow("não descarta") << "nao" << true << "";
        QTest::newRow("cancelar fica") << "cancelar" << false << "";
    }

    // A change typed into a product is not dropped by closing the window unasked.
    void closingWithAChangeAsks()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, fecha);
        QFETCH(QString, modelo);
        StockFixture f;
        f.produto(5, "LAPIS");
        TFormEntrada w(f.ctx);
        abre(w);
        digita(w, "EditModelo", "m1");
        // The answer is queued before close() because the yesNoCancel question opens during the
        // close.
        f.dialogs.answerNamed(resposta);
        w.close();
        QCOMPARE(f.dialogs.boxes().size(), 1);
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("yesNoCancel"));
        QCOMPARE(w.isVisible(), !fecha);
        QCOMPARE(f.store.scalar("SELECT Modelo FROM TbProduto WHERE Codigo = 5").toString(),
                 modelo);
        // The queued answer must have been used, and no box may have opened without a scripted
        // answer.
        QVERIFY(!f.dialogs.pendingAnswers());
        QVERIFY(f.dialogs.unexpected().isEmpty());
    }

    void newProductAndButtonStates()
    {
        StockFixture f;
        f.produto(5, "LAPIS");
        TFormEntrada w(f.ctx);
        abre(w);
        // While a new product is being inserted, only BtGravar and BtCancelar are on; the
        // navigator, "&Salvar" and "&Novo " are off.
        clica(w, "SpeedButton1");
        QVERIFY(child<QPushButton>(w, "BtGravar")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Alterar")->isEnabled());
        QVERIFY(child<QPushButton>(w, "BtCancelar")->isEnabled());
        QVERIFY(!child<QWidget>(w, "DBNavigator")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "SpeedButton1")->isEnabled());

        // Without a name: refused, the row stays open.
        digita(w, "ComboCodigo", "6");
        // A code without a name is refused by F12 with the required-fields message, and the row
        // stays in Insert, so the typed code is not lost.
        QTest::keyClick(child<QLineEdit>(w, "ComboCodigo"), Qt::Key_F12);
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Campos Codigo*, Produto*!"));
        QVERIFY(w.tabelaEntrada().state() == Table::State::Insert);

        digita(w, "ComboProduto", "borracha");
        QTest::keyClick(child<QLineEdit>(w, "ComboProduto"), Qt::Key_F12);
        QCOMPARE(
            f.campo("SELECT COUNT(*) FROM TbProduto WHERE Produto = 'BORRACHA' AND Codigo = 6"),
            1.0);
        // After the save the buttons swap back, and the code box is locked.
        QVERIFY(!child<QPushButton>(w, "BtGravar")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Alterar")->isEnabled());
        QVERIFY(child<QWidget>(w, "DBNavigator")->isEnabled());
        QVERIFY(child<QPushButton>(w, "SpeedButton1")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "ComboCodigo")->isEnabled());

        // Typing into a saved product puts it into edit: "&Salvar" takes over.
        digita(w, "EditModelo", "m1");
        QVERIFY(!child<QPushButton>(w, "BtGravar")->isEnabled());
        QVERIFY(child<QPushButton>(w, "Alterar")->isEnabled());
        clica(w, "Alterar");
        QCOMPARE(f.store.scalar("SELECT Modelo FROM TbProduto WHERE Codigo = 6").toString(),
                 QStringLiteral("M1"));
        QVERIFY(!child<QPushButton>(w, "Alterar")->isEnabled());
    }

    // However the operator leaves a new product (the navigator, the search panel, the grid),
    // it is never stored without its code and name.
    void requiredFieldsOnEveryPath_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("navegador") << "nbFirst";
        QTest::newRow("busca") << "EditLocalizar";
        QTest::newRow("grade") << "GridLocalizar";
    }
    // Each row leaves a half-typed new product by a different route. In every case the store keeps
    // its two products, and the row stays in Insert with its name uppercased. When the navigator
    // is disabled, first() is called directly and must throw StoreError.
    void requiredFieldsOnEveryPath()
    {
        QFETCH(QString, caminho);
        StockFixture f;
        f.produto(1, "AGULHA");
        f.produto(2, "BOTAO");
        TFormEntrada w(f.ctx);
        abre(w);
        clica(w, "SpeedButton1");
        digita(w, "ComboProduto", "sem codigo");
        if (caminho != QLatin1String("nbFirst"))
            clica(w, "SpeedButton14");   // the search panel with its grid
        // Boxes raised while setting up are cleared, so the check below sees only what leaving the
        // row raised.
        f.dialogs.clear();
        if (caminho == QLatin1String("EditLocalizar")) {
            QTest::keyClicks(child<QLineEdit>(w, "EditLocalizar"), "B");
        } else if (caminho == QLatin1String("GridLocalizar")) {
            auto *grade = child<QTableView>(w, "GridLocalizar");
            // Clicks the cell of row 0, column 1 of the search grid, which moves to another
            // product.
            const QRect celula = grade->visualRect(grade->model()->index(0, 1));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        } else {
            auto *b = child<QAbstractButton>(w, "nbFirst");
            if (b->isEnabled())
                QTest::mouseClick(b, Qt::LeftButton);
            else
                QVERIFY_THROWS_EXCEPTION(StoreError, w.tabelaEntrada().first());
        }
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto"), 2.0);
        QVERIFY(w.tabelaEntrada().state() == Table::State::Insert);
        QCOMPARE(w.tabelaEntrada().value("Produto").toString(), QStringLiteral("SEM CODIGO"));
        // If leaving raised a box, it must be the required-fields one. No box at all is accepted
        // only on the navigator path, where the button can be off.
        if (!f.dialogs.boxes().isEmpty())
            QCOMPARE(f.dialogs.lastText(), QStringLiteral("Campos Codigo*, Produto*!"));
        else
            QCOMPARE(caminho, QStringLiteral("nbFirst"));   // the navigator is off while typing
    }

    // A price that cannot be read is refused where it was typed, and the mark-up derives
    // nothing from it.
    void unreadablePriceRefused()
    {
        // "1,2,3" cannot be read as a number in the Brazilian locale. Leaving the box raises
        // exactly one message naming VrCompra, returns focus to it and keeps the typed text.
        StockFixture f;
        f.produto(10, "CANETA", {{"VrVenda", 7}});
        TFormEntrada w(f.ctx);
        abre(w);
        digita(w, "EditVrCompra", "1,2,3");
        f.dialogs.clear();
        child<QWidget>(w, "DBEdit2")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.dialogs.boxes().size(), 1);
        QVERIFY2(f.dialogs.lastText().contains(QLatin1String("VrCompra")),
                 qPrintable(f.dialogs.lastText()));
        QVERIFY(child<QWidget>(w, "EditVrCompra")->hasFocus());
        QCOMPARE(child<QLineEdit>(w, "EditVrCompra")->text(), QStringLiteral("1,2,3"));
        digita(w, "DBEdit2", "30");
        f.dialogs.clear();
        // The calculation also refuses and leaves VrVenda at 7. Posting throws StoreError, so the
        // stored 7 stays.
        QTest::mouseClick(child<QAbstractButton>(w, "BtCalcula"), Qt::LeftButton);
        QVERIFY(!f.dialogs.boxes().isEmpty());
        QCOMPARE(w.tabelaEntrada().money("VrVenda").toDouble(), 7.0);
        QVERIFY_THROWS_EXCEPTION(StoreError, w.tabelaEntrada().post());
        QCOMPARE(f.campo("SELECT VrVenda FROM TbProduto"), 7.0);
    }

    void duplicateCodeDiscardsTheRow_data()
    {
        QTest::addColumn<QString>("digitado");
        // "123" and "0000000000123" both count as code 123, which CANETA already has.
        QTest::newRow("igual") << "123";
        QTest::newRow("zeros à esquerda") << "0000000000123";
    }
    void duplicateCodeDiscardsTheRow()
    {
        QFETCH(QString, digitado);
        StockFixture f;
        f.produto(123, "CANETA");
        TFormEntrada w(f.ctx);
        abre(w);
        clica(w, "SpeedButton1");
        digita(w, "ComboCodigo", digitado);
        digita(w, "ComboProduto", "OUTRO");
        digita(w, "EditReferencia", "REF");
        // The duplicate cancels the whole new row: afterwards the window shows CANETA again, and
        // the typed reference is gone too.
        clica(w, "BtGravar");
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Esse Codigo de Produto Já foi Cadastrado!"));
        QVERIFY(!w.tabelaEntrada().isEditing());
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto"), 1.0);
        // The whole row went, not only its code.
        QCOMPARE(child<QLineEdit>(w, "ComboProduto")->text(), QStringLiteral("CANETA"));
        QCOMPARE(child<QLineEdit>(w, "EditReferencia")->text(), QString());

        // Nor does a move post a new row that repeats the code.
        clica(w, "SpeedButton1");
        digita(w, "ComboCodigo", digitado);
        digita(w, "ComboProduto", "OUTRO");
        // Moving with first() over a new row that repeats the code throws StoreError. The row
        // stays in edit and nothing is stored.
        QVERIFY_THROWS_EXCEPTION(StoreError, w.tabelaEntrada().first());
        QVERIFY(w.tabelaEntrada().isEditing());
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto"), 1.0);
    }

    void searchByCode_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("mensagem");
        // Leading zeros in the typed code are ignored. A code that does not exist (4013) shows the
        // message and leaves the current product at AGULHA.
        QTest::newRow("sem zeros") << "4012"
                                   << "GRAMPO"
                                   << "";
        QTest::newRow("zeros à esquerda") << "0000000004012"
                                          << "GRAMPO"
                                          << "";
        QTest::newRow("alguns zeros") << "004012"
                                      << "GRAMPO"
                                      << "";
        QTest::newRow("inexistente") << "4013"
                                     << "AGULHA"
                                     << "Codigo não encontrado";
    }
    void searchByCode()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, produto);
        QFETCH(QString, mensagem);
        StockFixture f;
        f.produto(1, "AGULHA");
        f.produto(4012, "GRAMPO");
        f.produto(9000, "ZIPER");
        TFormEntrada w(f.ctx);
        abre(w);
        // The queued text is the answer to the input prompt that clicking the code label opens.
        f.dialogs.answer(digitado);
        clica(w, "LabelCodigo");
        QCOMPARE(child<QLineEdit>(w, "ComboProduto")->text(), produto);
        // When no message is expected, lastText() is not compared at all.
        QCOMPARE(mensagem.isEmpty() ? QString() : f.dialogs.lastText(), mensagem);
    }

    void searchByNameAndPanel()
    {
        StockFixture f;
        f.produto(1, "AGULHA");
        f.produto(2, "CABO");
        f.produto(3, "CABO USB");
        f.reposicao(3, 7);
        TFormEntrada w(f.ctx);
        abre(w);
        // The name search matches the whole name: "CABO" finds code 2 and not "CABO USB", while
        // "CAB" finds nothing.
        f.dialogs.answer(QStringLiteral("CABO"));
        clica(w, "LabelProduto");
        QCOMPARE(child<QLineEdit>(w, "ComboCodigo")->text(), QStringLiteral("0000000000002"));
        f.dialogs.answer(QStringLiteral("CAB"));
        clica(w, "LabelProduto");
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Produto não encontrado"));

        // The search panel goes to the nearest name as it is typed and refreshes the stock.
        clica(w, "SpeedButton14");
        QVERIFY(child<QWidget>(w, "PLocalizar")->isVisible());
        // The panel uppercases the text as it is typed and moves to the nearest name. Arriving at
        // CABO USB refreshes its stock from the replenishment of 7.
        QTest::keyClicks(child<QLineEdit>(w, "EditLocalizar"), "cabo u");
        QCOMPARE(child<QLineEdit>(w, "EditLocalizar")->text(), QStringLiteral("CABO U"));
        QCOMPARE(w.tabelaEntrada().value("Produto").toString(), QStringLiteral("CABO USB"));
        QCOMPARE(f.campo("SELECT RidovidAtual FROM TbProduto WHERE Codigo = 3"), 7.0);
        clica(w, "BtFechar");
        QVERIFY(!child<QWidget>(w, "PLocalizar")->isVisible());
    }

    void deleteRefusedWithReplenishment_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("aberta") << "";
        QTest::newRow("finalizada") << "FINALIZADA";
    }
    // Any replenishment of the product blocks the delete, whether its status is open or
    // "FINALIZADA".
    void deleteRefusedWithReplenishment()
    {
        QFETCH(QString, status);
        StockFixture f;
        f.produto(10, "CANETA");
        f.produto(11, "LAPIS");
        f.reposicao(10, 4, status);
        TFormEntrada w(f.ctx);
        abre(w);
        clica(w, "SpeedButton8");
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("Exclua todas reposições feitas! Para excluir o mesmo !!!"));
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto"), 2.0);

        // A product without replenishments goes after the question.
        clica(w, "nbNext");
        // The answer is queued first. The box before the last carries the "Confirmação" caption;
        // the last one reports the delete.
        f.dialogs.answerYes();
        clica(w, "SpeedButton8");
        QCOMPARE(f.dialogs.boxes().at(f.dialogs.boxes().size() - 2).caption,
                 QStringLiteral("Confirmação"));
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Cadastro Excluído com Sucesso!"));
        QCOMPARE(f.campo("SELECT COUNT(*) FROM TbProduto WHERE Codigo = 11"), 0.0);
    }

    void salePrice_data()
    {
        QTest::addColumn<QString>("compra");
        QTest::addColumn<QString>("porcentagem");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<double>("gravado");
        // The sale price is purchase × (1 + percentage/100). 10 × 1,30 = 13; 12,50 × 1,15 =
        // 14,375, stored unrounded and shown as "14,38"; and 200 × 1,025 = 205, with the
        // percentage typed using a comma.
        QTest::newRow("30% de 10,00") << "10,00"
                                      << "30"
                                      << "13,00" << 13.0;
        QTest::newRow("0%") << "10,00"
                            << "0"
                            << "10,00" << 10.0;
        QTest::newRow("sem arredondar") << "12,50"
                                        << "15"
                                        << "14,38" << 14.375;
        QTest::newRow("porcentagem com vírgula") << "200"
                                                 << "2,5"
                                                 << "205,00" << 205.0;
    }
    void salePrice()
    {
        QFETCH(QString, compra);
        QFETCH(QString, porcentagem);
        QFETCH(QString, mostrado);
        QFETCH(double, gravado);
        StockFixture f;
        f.produto(10, "CANETA");
        TFormEntrada w(f.ctx);
        abre(w);
        digita(w, "EditVrCompra", compra);
        digita(w, "DBEdit2", porcentagem);
        clica(w, "BtCalcula");
        // After the calculation BtGravar is on, and Alterar writes the new price.
        QVERIFY(child<QPushButton>(w, "BtGravar")->isEnabled());
        clica(w, "Alterar");
        QCOMPARE(child<QLineEdit>(w, "EditVrVenda")->text(), mostrado);
        QCOMPARE(f.campo("SELECT VrVenda FROM TbProduto"), gravado);
    }

    void salePriceOnLeavingPercentage()
    {
        StockFixture f;
        f.produto(10, "CANETA", {{"VrCompra", 20}});
        TFormEntrada w(f.ctx);
        abre(w);
        digita(w, "DBEdit2", "50");
        // Return leaves the percentage box, and leaving computes the price: 20 × 1,50 = 30,00.
        QTest::keyClick(child<QLineEdit>(w, "DBEdit2"), Qt::Key_Return); // Enter moves on
        QCOMPARE(child<QLineEdit>(w, "EditVrVenda")->text(), QStringLiteral("30,00"));
        digita(w, "EditVrCompra", "");
        digita(w, "DBEdit2", "10");
        // With the purchase price now empty, leaving the percentage raises an error box, and
        // VrVenda keeps the 30.
        child<QWidget>(w, "EditVrVenda")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
        QCOMPARE(w.tabelaEntrada().money("VrVenda").toDouble(), 30.0);
    }

    void stockRefresh_data()
    {
        QTest::addColumn<double>("entradas");
        QTest::addColumn<double>("vendido");
        QTest::addColumn<double>("orcado");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<QString>("mostrado");
        // Balance = replenishments of any status − quantities on "Pedido de Venda" orders. Quotes
        // ("Orçamento") are not subtracted, so 10 − 3 = 7, and sales with no entries go negative,
        // as in −3.
        QTest::newRow("só entradas") << 10.0 << 0.0 << 0.0 << 10.0 << "10";
        QTest::newRow("vendido sem entradas") << 0.0 << 3.0 << 0.0 << -3.0 << "-3";
        QTest::newRow("orçamento não conta") << 10.0 << 3.0 << 2.0 << 7.0 << "7";
    }
    void stockRefresh()
    {
        QFETCH(double, entradas);
        QFETCH(double, vendido);
        QFETCH(double, orcado);
        QFETCH(double, saldo);
        QFETCH(QString, mostrado);
        StockFixture f;
        f.produto(1, "AGULHA");
        f.produto(2, "BOTAO", {{"RidovidAtual", 99}});
        if (entradas > 0) {
            // The entries are split between a finalized and an open replenishment, so both
            // statuses have to count to reach the total.
            f.reposicao(2, entradas / 2, QStringLiteral("FINALIZADA"));
            f.reposicao(2, entradas / 2);
        }
        if (vendido > 0)
            f.venda(2, vendido);
        if (orcado > 0)
            f.venda(2, orcado, QStringLiteral("Orçamento"));
        TFormEntrada w(f.ctx);
        abre(w);
        // Opening shows product 1, so product 2 keeps its stale 99 until the navigator moves onto
        // it and refreshes it.
        QCOMPARE(f.campo("SELECT RidovidAtual FROM TbProduto WHERE Codigo = 2"),
                 99.0); // not yet current
        clica(w, "nbNext");
        QCOMPARE(f.campo("SELECT RidovidAtual FROM TbProduto WHERE Codigo = 2"), saldo);
        QCOMPARE(child<QLineEdit>(w, "DBEdit3")->text(), mostrado);
        // The refresh must not leave the record in edit, or the buttons would stay locked.
        QVERIFY(!w.tabelaEntrada().isEditing());
        QVERIFY(child<QPushButton>(w, "SpeedButton1")->isEnabled());
    }

    void wholeCatalogueAndStockReport()
    {
        StockFixture f;
        f.produto(1, "AGULHA", {{"VrCompra", 2}});
        f.produto(2, "BOTAO", {{"VrCompra", 1.5}});
        f.produto(3, "COLCHETE", {{"VrCompra", 4}});
        f.reposicao(1, 5);
        f.reposicao(2, 12);
        f.venda(2, 2);
        TFormEntrada w(f.ctx);
        abre(w);
        // The stock changes after the window opened: the report shows it as it is now.
        f.reposicao(3, 1);
        f.venda(3, 1);
        PreviewRecorder recorder(f.ctx);
        QList<bool> barraHabilitada;
        // Records whether Panel1 is enabled each time a box opens: it is on at the first notice,
        // off at the second, and on again afterwards.
        f.dialogs.onBox = [&](const ScriptedDialogs::Box &) {
            barraHabilitada << child<QWidget>(w, "Panel1")->isEnabled();
        };
        clica(w, "SpeedButton2");
        QCOMPARE(
            f.dialogs.texts(),
            (QStringList{"Ridovid Será Atualizado Aguarde todo processo! Clique ok para continuar!",
                         "Ridovid Atualizado com Sucesso!"}));
        QCOMPARE(barraHabilitada, (QList<bool>{true, false}));
        QVERIFY(child<QWidget>(w, "Panel1")->isEnabled());
        // The balances are 5, 12 − 2 = 10 and 1 − 1 = 0, which sum to 15. The report values them
        // at purchase price: 5 × 2 = 10, 10 × 1,5 = 15 and 0 × 4 = 0, for a total of R$ 25,00.
        // Quantities print as two digits, so 5 appears as "05".
        QCOMPARE(f.campo("SELECT SUM(RidovidAtual) FROM TbProduto"), 15.0);

        QCOMPARE(recorder.count(), 1);
        const Document &doc = recorder.last();
        QCOMPARE(doc.texts("Titulo"), QStringList{"Relatório Ridovid"});
        QCOMPARE(doc.texts("RidovidAtual"), (QStringList{"05", "10", "00"}));
        QCOMPARE(doc.texts("Codigo").first(), QStringLiteral("0000000000001"));
        QCOMPARE(doc.texts("TotalRidovid"), (QStringList{"R$ 10,00", "R$ 15,00", "R$ 0,00"}));
        QCOMPARE(doc.texts("RotuloTotalItens"), QStringList{"Total Itens:"});
        QCOMPARE(doc.texts("TotalItens"), QStringList{"15"});
        QCOMPARE(doc.texts("TotalGeral"), QStringList{"R$ 25,00"});
        QCOMPARE(doc.texts("Pagina"), QStringList{"Pagina 1"});
    }

    void wholeCatalogueRefusedWhileEditing()
    {
        StockFixture f;
        f.produto(1, "AGULHA");
        TFormEntrada w(f.ctx);
        abre(w);
        PreviewRecorder recorder(f.ctx);
        // Typing puts the product in edit, so the stock listing is refused with a message and no
        // report is produced.
        digita(w, "EditModelo", "X");
        clica(w, "SpeedButton2");
        QCOMPARE(f.dialogs.texts(),
                 QStringList{"Você esta em modo de edição salve primeiro para listar estoque!"});
        QCOMPARE(recorder.count(), 0);
    }

    void relatorioRidovidWithoutShowingTheWindow()
    {
        StockFixture f;
        f.produto(30, "C", {{"VrCompra", 1}});
        f.produto(10, "A", {{"VrCompra", 1}});
        f.produto(20, "B", {{"VrCompra", 1}});
        f.reposicao(10, 5);
        f.reposicao(20, 10);
        PreviewRecorder recorder(f.ctx);
        TFormEntrada w(f.ctx);
        // The report runs without the window ever being shown. Lines follow the names A, B, C even
        // though the codes were inserted as 30, 10, 20.
        QVERIFY(w.relatorioRidovid());
        QVERIFY(!w.isVisible());
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().texts("Produto"), (QStringList{"A", "B", "C"}));
        QCOMPARE(recorder.last().texts("RidovidAtual"), (QStringList{"05", "10", "00"}));
        QCOMPARE(recorder.last().texts("TotalItens"), QStringList{"15"});
    }

    // The main menu's report prints each product's balance as it stands at print time, the
    // same figures whether the lines are refreshed one by one (a small catalogue) or all at
    // once (a large one): sales of any progress count, quotes, orders without a kind, lines
    // of no order or without quantity do not.
    void reportPrintsBalancesAtPrintTime_data()
    {
        QTest::addColumn<int>("produtos");
        QTest::newRow("line by line") << 20;
        QTest::newRow("all at once") << 320;
    }

    void reportPrintsBalancesAtPrintTime()
    {
        QFETCH(int, produtos);
        StockFixture f;
        // Every product starts with a stale RidovidAtual of 99, so any product the report fails to
        // refresh would print 99 instead of its balance.
        for (int i = 1; i <= produtos; ++i)
            f.produto(i, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                      {{"RidovidAtual", 99}, {"VrCompra", 2}});
        f.reposicao(1, 4);
        f.reposicao(1, 6, QStringLiteral("PAGO"));
        f.venda(1, 3);
        f.venda(1, 2, QStringLiteral("Orçamento"));
        f.reposicao(2, 5);
        const qint64 cancelada =
            f.store.insert("tbControle", {{"Status", "Pedido de Venda"}, {"MODELO", "CANCELADO"}});
        f.store.insert("tbItem", {{"Link", cancelada}, {"Codigo", 2}, {"QTD", 1}});
        f.reposicao(3, 5);
        f.venda(3, 2);
        f.reposicao(4, 2.5);
        f.venda(4, 0.5);
        f.reposicao(5, 1);
        // A line whose order does not exist, and one with no link at all, are ignored: product 5
        // keeps 1, and product 6 stays at 0.
        f.store.insert("tbItem", {{"Link", 999999}, {"Codigo", 5}, {"QTD", 4}}); // no order
        f.store.insert("tbItem", {{"Codigo", 6}, {"QTD", 3}});                  // no link
        f.reposicao(7, 3);
        f.venda(7, 0);
        // The line is inserted with 0 and then set to NULL by raw SQL, so a missing quantity is
        // ignored: product 7 keeps 3.
        f.store.db().exec(QStringLiteral("UPDATE tbitem SET \"QTD\" = NULL WHERE \"Codigo\" = 7"));
        f.reposicao(8, 5);
        const qint64 duas = f.store.insert("tbControle", {{"Status", "Pedido de Venda"}});
        f.store.insert("tbItem", {{"Link", duas}, {"Codigo", 8}, {"QTD", 1}});
        // Two lines of the same product on one order both count: product 8 ends at 5 − 2 = 3.
        f.store.insert("tbItem", {{"Link", duas}, {"Codigo", 8}, {"QTD", 1}});
        f.reposicao(9, 1);
        const qint64 semTipo = f.store.insert("tbControle", {{"MODELO", "EM ABERTO"}});
        // An order with no Status is ignored, so product 9 keeps 1.
        f.store.insert("tbItem", {{"Link", semTipo}, {"Codigo", 9}, {"QTD", 1}});

        PreviewRecorder recorder(f.ctx);
        TFormEntrada w(f.ctx);
        QVERIFY(w.relatorioRidovid());
        QCOMPARE(recorder.count(), 1);
        const Document &doc = recorder.last();
        // Product 1 ends at 4 + 6 − 3 = 7, with the quote of 2 ignored, and product 4 at 2,5 − 0,5
        // = 2. The nine balances sum to 24 items, which at a purchase price of 2 gives R$ 48,00.
        // Every later product prints "00".
        const QList<double> saldos{7, 4, 3, 2, 1, 0, 3, 3, 1};
        QStringList esperado;
        for (int i = 0; i < produtos; ++i)
            esperado << (i < saldos.size() ? QStringLiteral("%1").arg(int(saldos[i]), 2, 10,
                                                                      QLatin1Char('0'))
                                           : QStringLiteral("00"));
        QCOMPARE(doc.texts("RidovidAtual"), esperado);
        QCOMPARE(doc.texts("TotalRidovid").mid(0, 3),
                 (QStringList{"R$ 14,00", "R$ 8,00", "R$ 6,00"}));
        QCOMPARE(doc.texts("TotalItens"), QStringList{"24"});
        QCOMPARE(doc.texts("TotalGeral"), QStringList{"R$ 48,00"});
        // What was printed is what the store holds, each product as its own refresh finds it.
        for (int i = 1; i <= produtos; ++i)
            QCOMPARE(f.campo("SELECT RidovidAtual FROM TbProduto WHERE Codigo = :c", {{"c", i}}),
                     StockBalance::balance(f.store.db(), i,
                                           StockBalance::EntryForm::Replenishment));
    }

    void largeCatalogueRefreshedBeforePrinting()
    {
        StockFixture f;
        for (int i = 1; i <= 320; ++i)
            f.produto(i, QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                      {{"RidovidAtual", 50}});
        // Only product 7 moves: 5 − 2 = 3. The other 319 products are reset from 50 to 0, and the
        // item total prints padded as "03".
        f.reposicao(7, 5);
        f.venda(7, 2);
        PreviewRecorder recorder(f.ctx);
        TFormEntrada w(f.ctx);
        QVERIFY(w.relatorioRidovid());
        QCOMPARE(recorder.count(), 1);
        const QStringList estoque = recorder.last().texts("RidovidAtual");
        QCOMPARE(estoque.size(), 320);
        QCOMPARE(estoque.at(6), QStringLiteral("03"));
        QCOMPARE(estoque.count(QStringLiteral("00")), 319);
        QCOMPARE(recorder.last().texts("TotalItens"), QStringList{"03"});
        QCOMPARE(f.campo("SELECT SUM(RidovidAtual) FROM TbProduto"), 3.0);
    }

    void priceList()
    {
        StockFixture f;
        // Lines follow the names, so A comes before B. 1234,5 prints with the thousands separator
        // as "1.234,50", and A's missing reference prints as an empty text.
        f.produto(2, "B", {{"VrVenda", 1234.5}, {"Referencia", "R2"}});
        f.produto(1, "A", {{"VrVenda", 3}});
        f.reposicao(2, 4);
        TFormEntrada w(f.ctx);
        abre(w);
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        PreviewRecorder recorder(f.ctx);
        clica(w, "BtListaPrecos");
        QCOMPARE(recorder.count(), 1);
        const Document &doc = recorder.last();
        QCOMPARE(doc.texts("Titulo"), QStringList{"Lista de Preços"});
        QCOMPARE(doc.texts("VrVenda"), (QStringList{"3,00", "1.234,50"}));
        QCOMPARE(doc.texts("Referencia"), (QStringList{"", "R2"}));
        QCOMPARE(doc.texts("TotalRegistro"), QStringList{"2"});
        // Each line refreshed its product.
        QCOMPARE(f.campo("SELECT RidovidAtual FROM TbProduto WHERE Codigo = 2"), 4.0);
    }

    void consultaPeriodAndEntriesReport()
    {
        StockFixture f;
        f.produto(1, "A", {{"VrCompra", 2}, {"VrVenda", 3}, {"Data", QDate(2025, 1, 5)}});
        f.produto(2, "B", {{"VrCompra", 10}, {"VrVenda", 15}, {"Data", QDate(2025, 2, 5)}});
        f.reposicao(1, 10);
        f.reposicao(2, 100);
        TFormEntrada w(f.ctx);
        abre(w);
        // Opening refreshes A, which is shown first; nbNext refreshes B, whose stored stock would
        // otherwise still be 0.
        clica(w, "nbNext"); // refreshes the second product
        auto *soma = child<QLabel>(w, "PanelSoma");
        QCOMPARE(soma->text(), QStringLiteral("R$ = 0,00"));
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        // The consultation tab sums purchase price × stock: 2 × 10 + 10 × 100 = 1.020,00.
        QCOMPARE(soma->text(), QStringLiteral("R$ 1.020,00"));

        // A period without rows keeps the previous sum.
        digita(w, "EditDataIni", "01062025");
        digita(w, "EditDataFim", "30062025");
        clica(w, "BtOK");
        QCOMPARE(soma->text(), QStringLiteral("R$ 1.020,00"));
        QCOMPARE(w.tabelaEntrada().recordCount(), 0);

        // Enter in the second date performs "&OK".
        digita(w, "EditDataIni", "01012025");
        digita(w, "EditDataFim", "31012025");
        // In January only A matches (dated 5 January): 2 × 10 = 20,00 at purchase and 3 × 10 =
        // 30,00 at sale, the figures the report prints below.
        QTest::keyClick(child<QLineEdit>(w, "EditDataFim"), Qt::Key_Return);
        QCOMPARE(soma->text(), QStringLiteral("R$ 20,00"));
        QCOMPARE(w.tabelaEntrada().recordCount(), 1);

        PreviewRecorder recorder(f.ctx);
        clica(w, "BtImprimir");
        QCOMPARE(recorder.count(), 1);
        const Document &doc = recorder.last();
        QVERIFY(doc.page.landscape);
        QCOMPARE(doc.texts("Produto"), QStringList{"A"});
        QCOMPARE(doc.texts("Total"), QStringList{"20,00"});
        QCOMPARE(doc.texts("Total1"), QStringList{"30,00"});
        QCOMPARE(doc.texts("ValorCompra"), QStringList{"R$ 20,00"});
        QCOMPARE(doc.texts("ValorVenda"), QStringList{"R$ 30,00"});
        QCOMPARE(doc.texts("Pagina"), QStringList{"Page 1"});

        // An invalid date refuses the period; the old one is gone already, the sum stays.
        digita(w, "EditDataIni", "31022025");
        clica(w, "BtOK");
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
        QCOMPARE(w.tabelaEntrada().recordCount(), 2);
        QCOMPARE(child<QAbstractItemView>(w, "GridConsulta")->model()->rowCount(), 2);
        QCOMPARE(soma->text(), QStringLiteral("R$ 20,00"));
    }

    void reporAgora()
    {
        StockFixture f;
        f.produto(1, "A", {{"VrVenda", 0}});
        f.produto(2, "B", {{"VrVenda", 5}});
        TFormEntrada w(f.ctx);
        int aberturas = 0;
        // The hook is set before opening, so BtRepor calls it instead of opening the replenishment
        // window, and the counter shows how many times it ran.
        w.abrirReposicao = [&] { ++aberturas; };
        abre(w);
        clica(w, "BtRepor");
        // On A, BtRepor shows the required-fields message and asks nothing. On B, a "No" answer
        // opens nothing; only "Yes" calls the hook, once.
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Campos Codigo*, Produto*!"));
        clica(w, "nbNext");
        f.dialogs.answerNo();
        clica(w, "BtRepor");
        QCOMPARE(aberturas, 0);
        f.dialogs.answerYes();
        clica(w, "BtRepor");
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja Repor agora esse Produto? "));
        QCOMPARE(aberturas, 1);
    }

    void alterarPrecoOpensWithSearchPanel()
    {
        StockFixture f;
        f.produto(1, "A");
        TFormEntrada w(f.ctx);
        // Opening in price-change mode shows the search panel on the first tab.
        QVERIFY(w.abrirAlterarPreco());
        w.show();
        QVERIFY(child<QWidget>(w, "PLocalizar")->isVisible());
        QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentIndex(), 0);
    }

    // A new product from the keyboard alone: Alt+N, Enter from box to box, the sale price
    // computed on leaving the percentage, F12 to save.
    void keyboardOnly()
    {
        StockFixture f;
        f.produto(5, "LAPIS");
        TFormEntrada w(f.ctx);
        QVERIFY(w.abrirCadastro());
        QVERIFY(Gui::showActive(w));
        // Alt+N starts a new product and puts the focus on the code box.
        Gui::key(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(Gui::focusedName(), QStringLiteral("ComboCodigo"));
        const QList<QPair<const char *, QString>> passos = {{"ComboCodigo", "789"},
                                                            {"ComboProduto", "caneta azul"},
                                                            {"EditReferencia", "r1"},
                                                            {"EditModelo", "m1"},
                                                            {"EditModulo", ""},
                                                            {"EditVrCompra", "10,00"},
                                                            {"DBEdit2", "30"}};
        // Each step checks that the focus is on the expected box before typing and pressing Enter,
        // so Enter must move through the boxes in this order. An empty box, EditModulo, still
        // moves on.
        for (const auto &[campo, texto] : passos) {
            QCOMPARE(Gui::focusedName(), QString::fromLatin1(campo));
            Gui::typeText(texto);
            Gui::key(Qt::Key_Return);
        }
        // Leaving the percentage by Enter computed 10,00 × 1,30 = 13,00 and moved the focus to the
        // sale price.
        QCOMPARE(Gui::focusedName(), QStringLiteral("EditVrVenda"));
        QCOMPARE(Gui::text(w, "EditVrVenda"), QStringLiteral("13,00"));
        Gui::key(Qt::Key_F12);
        const QVariantMap c{{"c", 789}};
        QCOMPARE(f.sql("SELECT Produto FROM TbProduto WHERE Codigo = :c", c).toString(),
                 QStringLiteral("CANETA AZUL"));
        QCOMPARE(f.sql("SELECT Referencia FROM TbProduto WHERE Codigo = :c", c).toString(),
                 QStringLiteral("R1"));
        QCOMPARE(f.sql("SELECT Modelo FROM TbProduto WHERE Codigo = :c", c).toString(),
                 QStringLiteral("M1"));
        QCOMPARE(f.sql("SELECT Data FROM TbProduto WHERE Codigo = :c", c).toDate(),
                 QDate(2025, 3, 10));
        QCOMPARE(f.campo("SELECT VrCompra FROM TbProduto WHERE Codigo = :c", c), 10.0);
        QCOMPARE(f.campo("SELECT PorcetagemVenda FROM TbProduto WHERE Codigo = :c", c), 30.0);
        QCOMPARE(f.campo("SELECT VrVenda FROM TbProduto WHERE Codigo = :c", c), 13.0);
        // The new product is added next to LAPIS, and the save leaves BtGravar off.
        QCOMPARE(f.count("TbProduto"), 2);
        QVERIFY(!child<QWidget>(w, "BtGravar")->isEnabled());
        QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
    }
};

QTEST_MAIN(TestFormEntrada)
#include "test_formentrada.moc"
