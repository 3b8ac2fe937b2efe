/*
 * Drives the restocking window TFReposicao, in which an arrival of goods is typed against a
 * product and, once finalized, adds its rounded quantity to TbProduto and locks the record. Every
 * test builds its own StockFixture, seeds products or arrivals, opens the window on one page with
 * abre, then types and clicks as the operator would. The fixture's dialogs answer questions from a
 * queue filled before the click and log every box, and SQL on the store checks what was written.
 * preenche wraps the usual typing, and camposBloqueados checks that all entry boxes are locked.
 */
#include "StockFixture.h"

#include "Database.h"
#include "ReportPreviewer.h"
#include "TFReposicao.h"
#include "Table.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

class TestReposicao : public QObject
{
    Q_OBJECT

    static void abre(TFReposicao &w, int pagina = TFReposicao::PaginaReposicao)
    {
        // Opens the window on the given page and waits until it is active, so the key events that
        // follow reach it; a failed QVERIFY here returns from this helper only, and the calling
        // test goes on.
        QVERIFY(w.abrir(pagina));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // Types the arrival as the operator does, the product taken by its code.
    static void preenche(TFReposicao &w, const QString &codigo, const QString &qtd)
    {
        digita(w, "EditCodigo", codigo);
        // Return in the code box looks the product up, which is what fills the name box before the
        // other fields are typed.
        QTest::keyClick(child<QLineEdit>(w, "EditCodigo"), Qt::Key_Return);
        digita(w, "EditQtd", qtd);
        // Price and invoice are fixed, so every arrival typed through this helper costs 2,50 per
        // unit under note 4455.
        digita(w, "EditPreco", "2,50");
        digita(w, "EditNotaFiscal", "4455");
    }
    static bool camposBloqueados(TFReposicao &w)
    {
        // True only when all seven boxes are disabled; once one is found enabled, && skips the
        // lookup of the rest.
        bool todos = true;
        for (const char *n : {"EditData", "EditCodigo", "ComboProduto", "EditFornecedor", "EditQtd",
                              "EditPreco", "EditNotaFiscal"})
            todos = todos && !child<QWidget>(w, n)->isEnabled();
        return todos;
    }

private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }

    void finalizeAddsRoundedQuantity_data()
    {
        QTest::addColumn<double>("antes");
        QTest::addColumn<QString>("chegada");
        QTest::addColumn<double>("depois");
        // Halves go to the even neighbour: 2,5 becomes 2 and 3,5 becomes 4. The last row shows
        // that the stored balance is rounded too: 1,5 becomes 2 before 1 is added, giving 3.
        QTest::newRow("10 sobre 5") << 5.0 << "10" << 15.0;
        QTest::newRow("2,5 para baixo") << 0.0 << "2,5" << 2.0;
        QTest::newRow("3,5 para cima") << 0.0 << "3,5" << 4.0;
        QTest::newRow("saldo fracionado arredondado antes") << 1.5 << "1" << 3.0;
    }
    void finalizeAddsRoundedQuantity()
    {
        QFETCH(double, antes);
        QFETCH(QString, chegada);
        QFETCH(double, depois);
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", antes}, {"Referencia", "R-77"}});
        TFReposicao w(f.ctx);
        abre(w);
        // The date box is filled on opening, and that same date is what gets stored.
        QCOMPARE(child<QLineEdit>(w, "EditData")->text(), QStringLiteral("10/03/2025"));
        preenche(w, "77", chegada);
        QCOMPARE(child<QComboBox>(w, "ComboProduto")->currentText(), QStringLiteral("CABO"));
        // The Yes is queued before the click that asks the question.
        f.dialogs.answerYes();
        clica(w, "BtSalvar");
        QCOMPARE(
            f.dialogs.lastText(),
            QStringLiteral(
                "Apos fazer essa Reposição não será mais possivel alterar! deseja continuar?"));
        QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Repor Ridovid"));
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto WHERE Codigo = 77"), depois);
        QCOMPARE(f.store.scalar("SELECT Status FROM tbreposicao").toString(),
                 QStringLiteral("FINALIZADA"));
        // The reference is copied from the product.
        QCOMPARE(f.store.scalar("SELECT Referencia FROM tbreposicao").toString(),
                 QStringLiteral("R-77"));
        QCOMPARE(f.store.scalar("SELECT Data FROM tbreposicao").toDate(), QDate(2025, 3, 10));
        // Once finalized, every entry box and both Salvar and Cancelar are disabled, so the
        // arrival can no longer change.
        QVERIFY(camposBloqueados(w));
        QVERIFY(!child<QPushButton>(w, "BtSalvar")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "BtCancelar")->isEnabled());
    }

    void answeringNoKeepsTheArrivalOpen()
    {
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", 5}});
        TFReposicao w(f.ctx);
        abre(w);
        preenche(w, "77", "10");
        f.dialogs.answerNo();
        clica(w, "BtSalvar");
        // No leaves the arrival in edit with what was typed; nothing reaches tbreposicao or the
        // product.
        QVERIFY(w.tbRepocisao().isEditing());
        QCOMPARE(child<QLineEdit>(w, "EditQtd")->text(), QStringLiteral("10"));
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao"), 0.0);
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto"), 5.0);
        QVERIFY(!camposBloqueados(w));
    }

    void closingWithAnArrivalTypedAsks_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<double>("guardadas");
        // sim closes the window and stores the arrival open (Status NULL); nao closes it and
        // stores nothing; cancelar keeps the window. The product's quantity never changes here,
        // since only finalizing adds to it.
        QTest::newRow("sim grava") << "sim" << true << 1.0;
        QTest::newRow("não descarta") << "nao" << true << 0.0;
        QTest::newRow("cancelar fica") << "cancelar" << false << 0.0;
    }

    // An arrival typed is not dropped by closing the window unasked; "Sim" keeps it open
    // (not finalized), as a new arrival does.
    void closingWithAnArrivalTypedAsks()
    {
        QFETCH(QString, resposta);
        QFETCH(bool, fecha);
        QFETCH(double, guardadas);
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", 5}});
        TFReposicao w(f.ctx);
        abre(w);
        preenche(w, "77", "10");
        f.dialogs.answerNamed(resposta);
        w.close();
        QCOMPARE(f.dialogs.boxes().size(), 1);
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("yesNoCancel"));
        QCOMPARE(w.isVisible(), !fecha);
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao WHERE Qtd = 10 AND Status IS NULL"),
                 guardadas);
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto"), 5.0);
        // The one scripted answer was used, and no other box came up.
        QVERIFY(!f.dialogs.pendingAnswers());
        QVERIFY(f.dialogs.unexpected().isEmpty());
    }

    void newArrivalWithNothingTypedIsNotStored()
    {
        StockFixture f;
        f.reposicao(5, 1);
        TFReposicao w(f.ctx);
        abre(w);
        clica(w, "BtNovaReposicao");
        QVERIFY(w.tbRepocisao().state() == Table::State::Insert);
        // A second new arrival with nothing typed drops the empty one, so only the seeded row
        // remains.
        clica(w, "BtNovaReposicao");
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao"), 1.0);
        // One typed is kept open when the next one starts.
        digita(w, "EditQtd", "3");
        // With a quantity typed, starting the next arrival stores the typed one open; the new one
        // gets the date again and empty boxes.
        clica(w, "BtNovaReposicao");
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao WHERE Qtd = 3 AND Status IS NULL"), 1.0);
        QCOMPARE(child<QLineEdit>(w, "EditData")->text(), QStringLiteral("10/03/2025"));
        QCOMPARE(child<QLineEdit>(w, "EditQtd")->text(), QString());
    }

    void requiredFields()
    {
        StockFixture f;
        f.produto(77, "CABO");
        TFReposicao w(f.ctx);
        abre(w);
        digita(w, "EditCodigo", "77");
        digita(w, "EditQtd", "1");
        clica(w, "BtSalvar"); // no question comes
        // Price and invoice are blank, so the save stops at this fixed message.
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("Campos: Codigo do Produto, Quantidade, Preço de "
                                "Compra, Nº Nota Fiscal são obrigatórios preencha!"));
        // Still open with what was typed: the rest is filled in and it finalizes.
        QVERIFY(!camposBloqueados(w));
        QVERIFY(w.tbRepocisao().isEditing());
        QCOMPARE(child<QLineEdit>(w, "EditQtd")->text(), QStringLiteral("1"));
        digita(w, "EditPreco", "3");
        digita(w, "EditNotaFiscal", "12");
        f.dialogs.answerYes();
        clica(w, "BtSalvar");
        // The finalized row carries the quantity typed before the refusal and the invoice typed
        // after it.
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao WHERE Status = 'FINALIZADA' AND "
                         "Codigo = 77 AND Qtd = 1 AND NotaFiscal = '12'"),
                 1.0);
        QVERIFY(camposBloqueados(w));
    }

    void onlyTheProductOfThatExactName()
    {
        StockFixture f;
        f.produto(2, "CABO USB", {{"Qtd", 1}});
        f.produto(1, "CABO", {{"Qtd", 1}});
        TFReposicao w(f.ctx);
        abre(w);
        auto *combo = child<QComboBox>(w, "ComboProduto");
        combo->setFocus(Qt::TabFocusReason);
        // Typing "cabo" in the editable name box picks the product named exactly CABO, code 1
        // shown padded to 13 digits. It does not pick CABO USB, which also starts with those
        // letters and was added first.
        QTest::keyClicks(combo->lineEdit(), "cabo");
        QCOMPARE(child<QLineEdit>(w, "EditCodigo")->text(), QStringLiteral("0000000000001"));
        digita(w, "EditQtd", "10");
        digita(w, "EditPreco", "1");
        digita(w, "EditNotaFiscal", "9");
        f.dialogs.answerYes();
        clica(w, "BtSalvar");
        // Only CABO gets the 10 units.
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto WHERE Produto = 'CABO'"), 11.0);
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto WHERE Produto = 'CABO USB'"), 1.0);
    }

    void codeWithoutProduct()
    {
        StockFixture f;
        f.produto(1, "CABO", {{"Qtd", 3}});
        TFReposicao w(f.ctx);
        abre(w);
        // A code with no product leaves name and reference as they were.
        preenche(w, "1", "2");
        // Code 999 has no product, so the name box still shows CABO from code 1; CABO was seeded
        // with no reference, so Referencia stays null.
        preenche(w, "999", "2");
        QCOMPARE(child<QComboBox>(w, "ComboProduto")->currentText(), QStringLiteral("CABO"));
        QCOMPARE(w.tbRepocisao().value("Referencia"), QVariant());

        TFReposicao w2(f.ctx);
        abre(w2);
        // A second window on the same store; its current record is cancelled before
        // BtNovaReposicao starts a new one.
        w2.tbRepocisao().cancel();
        clica(w2, "BtNovaReposicao");
        preenche(w2, "555", "2");
        QCOMPARE(child<QComboBox>(w2, "ComboProduto")->currentText(), QString());
        f.dialogs.answerYes();
        // An arrival whose code has no product still finalizes, but no product row changes or
        // appears, so the sum stays 3.
        clica(w2, "BtSalvar");
        QCOMPARE(f.store.scalar("SELECT Status FROM tbreposicao WHERE Codigo = 555").toString(),
                 QStringLiteral("FINALIZADA"));
        QCOMPARE(f.campo("SELECT SUM(Qtd) FROM TbProduto"), 3.0);
    }

    void finalizingIsAllOrNothing()
    {
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", 5}});
        // The product row cannot be written: neither half may stay.
        f.store.failWrites("trava", "BEFORE UPDATE ON tbproduto", "registro travado");
        TFReposicao w(f.ctx);
        abre(w);
        preenche(w, "77", "10");
        f.dialogs.answerYes();
        clica(w, "BtSalvar");
        // The refusal surfaces as an error box. No finalized row remains and the product is still
        // at 5, so the arrival's own write was undone too.
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao WHERE Status = 'FINALIZADA'"), 0.0);
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto"), 5.0);
    }

    // A finalizing that the store refuses gives the arrival back open, with what was typed,
    // ready to be finalized again.
    void refusedFinalizingComesBackEditable_data()
    {
        QTest::addColumn<QString>("chegada");
        QTest::addColumn<QString>("gatilho");
        // nova is an arrival typed from scratch; gravada seeds one already stored (code 1,
        // quantity 1), which the typing then overwrites. Each row refuses a different write of the
        // finalizing.
        QTest::newRow("o produto não grava (segunda escrita)")
            << "nova"
            << "BEFORE UPDATE ON tbproduto";
        QTest::newRow("a reposição nova não grava")
            << "nova"
            << "BEFORE INSERT ON tbreposicao";
        QTest::newRow("a reposição já gravada não grava")
            << "gravada"
            << "BEFORE UPDATE ON tbreposicao";
        QTest::newRow("a reposição já gravada, o produto não grava")
            << "gravada"
            << "BEFORE UPDATE ON tbproduto";
    }
    void refusedFinalizingComesBackEditable()
    {
        QFETCH(QString, chegada);
        QFETCH(QString, gatilho);
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", 5}, {"Referencia", "R-77"}});
        if (chegada == QLatin1String("gravada"))
            f.reposicao(1, 1, {}, QDate(2025, 3, 9));
        TFReposicao w(f.ctx);
        abre(w);
        preenche(w, "77", "10");
        digita(w, "EditFornecedor", "distribuidora sul");
        // Every box's text is kept, to check that it comes back unchanged. Index 2 is EditQtd and
        // index 4 is EditFornecedor, whose typed text was upper-cased.
        const char *campos[] = {"EditData",  "EditCodigo",     "EditQtd",
                                "EditPreco", "EditFornecedor", "EditNotaFiscal"};
        QStringList digitado;
        for (const char *c : campos)
            digitado << child<QLineEdit>(w, c)->text();
        QCOMPARE(digitado.at(2), QStringLiteral("10"));
        QCOMPARE(digitado.at(4), QStringLiteral("DISTRIBUIDORA SUL"));

        f.store.failWrites("falha", gatilho, "registro travado");
        f.dialogs.answerYes();
        clica(w, "BtSalvar");
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
        QVERIFY(f.dialogs.lastText().contains(QStringLiteral("registro travado")));
        QCOMPARE(f.dialogs.boxes().size(), 2); // the question and one error, no more
        QVERIFY(f.dialogs.unexpected().isEmpty());

        // Open, as typed, and nothing of it stored.
        QVERIFY(!camposBloqueados(w));
        QVERIFY(child<QPushButton>(w, "BtSalvar")->isEnabled());
        QVERIFY(child<QPushButton>(w, "BtCancelar")->isEnabled());
        QVERIFY(w.tbRepocisao().isEditing());
        QVERIFY(w.tbRepocisao().value("Status").isNull());
        QStringList agora;
        for (const char *c : campos)
            agora << child<QLineEdit>(w, c)->text();
        QCOMPARE(agora, digitado);
        QCOMPARE(child<QComboBox>(w, "ComboProduto")->currentText(), QStringLiteral("CABO"));
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao WHERE Status = 'FINALIZADA'"), 0.0);
        // Only the seeded arrival of gravada is in the table; a new arrival left no row.
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao"),
                 chegada == QLatin1String("gravada") ? 1.0 : 0.0);
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto"), 5.0);

        // Once the store takes it, "Salvar" finalizes what was typed, once.
        f.store.stopFailing("falha");
        // Clears the box log, so the count below sees only this attempt.
        f.dialogs.clear();
        f.dialogs.answerYes();
        clica(w, "BtSalvar");
        // One box, the question. The product then goes from 5 to 5 + 10 = 15. In the gravada case
        // the count stays 1, because the typed values went onto the stored row; price 2,50 is
        // stored as 2.5, along with the product's reference.
        QCOMPARE(f.dialogs.boxes().size(), 1);
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto"), 15.0);
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao"), 1.0);
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao WHERE Status = 'FINALIZADA' AND "
                         "Codigo = 77 AND Qtd = 10 AND Preco = 2.5 AND NotaFiscal = '4455' AND "
                         "Fornecedor = 'DISTRIBUIDORA SUL' AND Referencia = 'R-77'"),
                 1.0);
        QVERIFY(camposBloqueados(w));
    }

    void deleteFinalizedKeepsProductQuantity()
    {
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", 15}});
        f.reposicao(77, 10, QStringLiteral("FINALIZADA"));
        TFReposicao w(f.ctx);
        abre(w);
        // A finalized arrival opens locked.
        QVERIFY(camposBloqueados(w));
        f.dialogs.answerYes();
        clica(w, "BtExcluir");
        QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
        QCOMPARE(f.campo("SELECT COUNT(*) FROM tbreposicao"), 0.0);
        // Deleting a finalized arrival does not take its 10 units back from the product.
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto"), 15.0);
    }

    void searchByProductCode()
    {
        StockFixture f;
        f.reposicao(5, 1);
        f.reposicao(6, 2, QStringLiteral("FINALIZADA"));
        TFReposicao w(f.ctx);
        abre(w);
        // The first arrival shown is still open, so its boxes are unlocked.
        QVERIFY(!camposBloqueados(w));
        child<QWidget>(w, "EditData")->setFocus(Qt::TabFocusReason);
        // Entering the date box only tells the operator that the date comes from the new-arrival
        // button.
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("Clique no Botão nova reposição para incluir a data!"));
        // The answer to the search prompt is queued first. F3 in the quantity box opens the
        // Procura prompt, and the window moves to the arrival of product 6, quantity 2, which is
        // finalized and therefore locked.
        f.dialogs.answer(QStringLiteral("6"));
        QTest::keyClick(child<QLineEdit>(w, "EditQtd"), Qt::Key_F3);
        QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Procura"));
        QCOMPARE(w.tbRepocisao().value("Qtd").toDouble(), 2.0);
        QVERIFY(camposBloqueados(w));
        f.dialogs.answer(QStringLiteral("7"));
        // Clicking the code label starts the same search; code 7 has no arrival.
        clica(w, "LabelCodigoProduto");
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Código não encontrado"));
    }

    void nameListRefusesBlankNames()
    {
        StockFixture f;
        f.produto(1, "ZIPER");
        f.produto(2, "AGULHA");
        TFReposicao w(f.ctx);
        abre(w);
        auto *combo = child<QComboBox>(w, "ComboProduto");
        // The list is filled when the popup opens and is sorted by name, so AGULHA comes before
        // ZIPER.
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("AGULHA"));

        f.produto(3, "");
        f.produto(4, "BOTAO");
        // With a blank name in the table, reopening the popup warns and leaves the list as it was;
        // BOTAO is not added either.
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral("Existe Produto com nome em branco corrija! "));
        QCOMPARE(combo->count(), 2);
    }

    void periodListAndReport()
    {
        StockFixture f;
        // Arrivals with quantity, date and price: 2 × 1,5 = 3,00 today, 4 × 10 = 40,00 earlier in
        // the month (finalized), and 1 × 100 = 100,00 in the month before. The total is quantity
        // times price, for open and finalized arrivals alike.
        f.reposicao(1, 2, {}, QDate(2025, 3, 10), 1.5);
        f.reposicao(2, 4, QStringLiteral("FINALIZADA"), QDate(2025, 3, 1), 10);
        f.reposicao(3, 1, {}, QDate(2025, 2, 1), 100);
        TFReposicao w(f.ctx);
        abre(w, TFReposicao::PaginaRelatorio);
        auto *total = child<QLabel>(w, "PanelTotal");
        QCOMPARE(total->text(), QStringLiteral("R$ 3,00")); // today's, computed on opening
        digita(w, "EditDataIni", "01032025");
        clica(w, "BtOk");
        // From the start of the month, the range takes 3,00 + 40,00 = 43,00.
        QCOMPARE(total->text(), QStringLiteral("R$ 43,00"));
        digita(w, "EditDataIni", "01012024");
        digita(w, "EditDataFim", "31012024");
        clica(w, "BtOk");
        QCOMPARE(total->text(), QStringLiteral("R$ 43,00"));
        // An invalid date: no range is left on the list, the total stays.
        digita(w, "EditDataFim", "30022025");
        clica(w, "BtOk");
        QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
        QCOMPARE(child<QAbstractItemView>(w, "GridPeriodo")->model()->rowCount(), 3);
        QCOMPARE(total->text(), QStringLiteral("R$ 43,00"));

        digita(w, "EditDataIni", "01022025");
        digita(w, "EditDataFim", "28022025");
        clica(w, "BtOk");
        // The recorder is set up just before printing, so it sees only this report of the previous
        // month's range, whose one arrival is the 100,00.
        PreviewRecorder recorder(f.ctx);
        clica(w, "BtImprimir");
        QCOMPARE(recorder.count(), 1);
        QCOMPARE(recorder.last().texts("Titulo"), QStringList{"Relatorios de Reposições"});
        QCOMPARE(recorder.last().texts("Total"), QStringList{"100,00"});
        QCOMPARE(recorder.last().texts("TotalGeral"), QStringList{"R$ 100,00"});
    }

    void supplierCodesFollowCreationOrder()
    {
        StockFixture f;
        TFReposicao w(f.ctx);
        abre(w, TFReposicao::PaginaFornecedor);
        // The supplier page is tab index 2.
        QCOMPARE(child<QTabWidget>(w, "PageControl1")->currentIndex(), 2);
        QStringList nomes{"ALFA", "BETA", "GAMA"};
        for (const QString &nome : nomes) {
            clica(w, "BtNovoFornecedor");
            QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "EditNome"));
            // Names are typed in lower case; the query below finds GAMA, so they are stored
            // upper-cased.
            QTest::keyClicks(child<QLineEdit>(w, "EditNome"), nome.toLower());
            clica(w, "BtSalvarFornecedor");
            // Saving disables Salvar until the next change.
            QVERIFY(!child<QPushButton>(w, "BtSalvarFornecedor")->isEnabled());
        }
        QCOMPARE(f.campo("SELECT Codigo FROM tbfornecedor WHERE Nome = 'GAMA'"), 3.0);
        // Codes run 1, 2, 3 in creation order and are shown with four digits.
        QCOMPARE(child<QLineEdit>(w, "EditCodigoFornecedor")->text(), QStringLiteral("0003"));

        // The code of the last created, not the highest: edit GAMA's code down, delete BETA.
        digita(w, "EditCodigoFornecedor", "1");
        clica(w, "BtSalvarFornecedor");
        QTest::keyClicks(child<QLineEdit>(w, "EditLocalizar"), "BE");
        QCOMPARE(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("BETA"));
        f.dialogs.answerYes();
        clica(w, "BtDeletarFornecedor");
        // GAMA, the last one created, now has code 1, so the next new supplier gets 0002.
        clica(w, "BtNovoFornecedor");
        QCOMPARE(child<QLineEdit>(w, "EditCodigoFornecedor")->text(), QStringLiteral("0002"));
        clica(w, "BtCancelarFornecedor");
        // Saving right after a cancel has nothing to write, and the window says so.
        clica(w, "BtSalvarFornecedor");
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Não houve Alterãção"));
    }

    // An arrival from the keyboard alone: Tab to "Nova Reposição" and Enter, Tab past the
    // date (which says the date is set by the button) to the code, Enter from box to box,
    // Tab on to "Salvar" and Enter.
    void keyboardOnly()
    {
        StockFixture f;
        f.produto(77, "CABO", {{"Qtd", 5}});
        f.reposicao(1, 2, "FINALIZADA");
        TFReposicao w(f.ctx);
        QVERIFY(w.abrir(TFReposicao::PaginaReposicao));
        QVERIFY(Gui::showActive(w));
        // The finalized arrival shown first leaves only the buttons to Tab through.
        Gui::key(Qt::Key_Tab);
        QCOMPARE(Gui::focusedName(), QStringLiteral("BtNovaReposicao"));
        Gui::key(Qt::Key_Return);
        QCOMPARE(w.tbRepocisao().state(), Table::State::Insert);
        // Three Tabs pass from the new-arrival button to the date box; entering it gives the date
        // message once.
        for (int i = 0; i < 3; ++i)
            Gui::key(Qt::Key_Tab);
        QCOMPARE(Gui::focusedName(), QStringLiteral("EditData"));
        QCOMPARE(f.dialogs.texts(),
                 QStringList{QStringLiteral("Clique no Botão nova reposição para incluir a data!")});
        Gui::key(Qt::Key_Tab);
        QCOMPARE(Gui::focusedName(), QStringLiteral("EditCodigo"));
        // Return after the code fills the name and moves focus to the name box; from there, each
        // Return steps on through quantity, price, supplier and invoice.
        Gui::typeText(QStringLiteral("77"));
        Gui::key(Qt::Key_Return);
        QCOMPARE(Gui::text(w, "ComboProduto"), QStringLiteral("CABO"));
        QCOMPARE(Gui::focusedName(), QStringLiteral("ComboProduto"));
        Gui::key(Qt::Key_Return);
        const QList<QPair<const char *, QString>> passos = {{"EditQtd", "10"},
                                                            {"EditPreco", "2,50"},
                                                            {"EditFornecedor", "acme"},
                                                            {"EditNotaFiscal", "4455"}};
        for (const auto &[campo, texto] : passos) {
            QCOMPARE(Gui::focusedName(), QString::fromLatin1(campo));
            Gui::typeText(texto);
            Gui::key(Qt::Key_Return);
        }
        // At most four Tabs are pressed to reach Salvar; the bound stops a wrong focus order from
        // looping forever, and the check after it reports the failure.
        for (int i = 0; i < 4 && Gui::focusedName() != QLatin1String("BtSalvar"); ++i)
            Gui::key(Qt::Key_Tab);
        QCOMPARE(Gui::focusedName(), QStringLiteral("BtSalvar"));
        f.dialogs.answerYes();
        Gui::key(Qt::Key_Return);
        QCOMPARE(f.dialogs.lastText(),
                 QStringLiteral(
                     "Apos fazer essa Reposição não será mais possivel alterar! deseja continuar?"));
        // One query template, with the column name put in for %1.
        const QString ultima = QStringLiteral("SELECT %1 FROM tbreposicao WHERE Codigo = 77");
        QCOMPARE(f.sql(ultima.arg("Status")).toString(), QStringLiteral("FINALIZADA"));
        QCOMPARE(f.campo(ultima.arg("Qtd")), 10.0);
        QCOMPARE(f.campo(ultima.arg("Preco")), 2.5);
        QCOMPARE(f.sql(ultima.arg("NotaFiscal")).toString(), QStringLiteral("4455"));
        // The supplier typed as acme is stored upper-cased.
        QCOMPARE(f.sql(ultima.arg("Fornecedor")).toString(), QStringLiteral("ACME"));
        QCOMPARE(f.sql(ultima.arg("Data")).toDate(), QDate(2025, 3, 10));
        QCOMPARE(f.campo("SELECT Qtd FROM TbProduto WHERE Codigo = 77"), 15.0);
        QVERIFY(camposBloqueados(w));
        // surpresas gives the failure text if any box or answer went other than planned.
        QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
    }
};

QTEST_MAIN(TestReposicao)
#include "test_reposicao.moc"
