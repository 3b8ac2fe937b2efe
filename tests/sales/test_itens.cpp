// Item entry by code and barcode, the line and order totals, discount, removal and the
// supervisor's price edit.
#include "JanelaVenda.h"

#include <QAction>
#include <QSqlQuery>

namespace
{
const QString kCabo = QStringLiteral("7891000100103");
const QString kMouse = QStringLiteral("7891000100110");
} // namespace

// Each test builds its own JanelaVenda fixture, so no order, product or dialog queue passes from
// one test to the next. Only the locale set in initTestCase is shared.
class TestItens : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts such as "4,00" and "1.500" rely on this locale: a comma for decimals and
    // a dot for thousands, both when typing and when showing values.
    void initTestCase() { Formats::installBrazilianLocale(); }

    void primeiroItemPreencheLinhaVazia();
    void quantidadeVezesPreco_data();
    void quantidadeVezesPreco();
    void semDerivaEmTrezentasLinhas();
    void mesmoCodigoDuasVezes();
    void recusas_data();
    void recusas();
    void quantidadeQueNaoENumero();
    void codigoDeBarrasNaQuantidade();
    void umaCaixaPorAcaoSemGravacao();
    void codigoDeNoMaximoTrezeDigitos();
    void desconto();
    void remocaoDeItens();
    void remocaoNaoSeSeparaDosTotais();
    void totaisSeguemOGravado_data();
    void totaisSeguemOGravado();
    void gradeComTeclasDaJanela();
    void edicaoDePreco();
    void rajadaDeLeituras();
    void codigoDaConsultaDePreco();
};

// After novoPedido the order already has one empty item row. The first scan fills that row instead
// of adding a second one, so the count stays at one and the row's Link is the header's Chave.
void TestItens::primeiroItemPreencheLinhaVazia()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    const QVariant chave = t.janela->tabelaControle().value("Chave");
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 1);
    QCOMPARE(t.sql("SELECT Link FROM tbItem"), chave);
    QCOMPARE(t.sql("SELECT Codigo FROM tbItem").toDouble(), kCabo.toDouble());
    QCOMPARE(t.sql("SELECT [Conteúdo] FROM tbItem").toString(), QStringLiteral("CABO USB"));
    // Money is kept in ten-thousandths, so one unit at 4,00 is 40000. The quantity field starts at
    // "01" when nothing has been typed.
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(40000));
    QCOMPARE(t.texto("EditDescricaoProdu"), QStringLiteral("CABO USB"));
    QCOMPARE(t.texto("Edit_ValorUnitario"), QStringLiteral("4,00"));
    QCOMPARE(t.texto("Edit_Qtd"), QStringLiteral("01"));
    // The code field is emptied once the item is stored, ready for the next reading, while the
    // description, price and quantity stay on show.
    QVERIFY(t.texto("EditCodigoBarra").isEmpty());
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("4,00"));

    // An order finished without items keeps one empty row.
    t.tecla(Qt::Key_F9);
    // F9 has opened a new order. Ctrl+O chooses the Orçamento kind, and F6 then finishes the order
    // with no item read.
    t.tecla(Qt::Key_O, Qt::ControlModifier);
    t.tecla(Qt::Key_F6);
    // The new header's key is read so that its items can be told apart from the first order's
    // line.
    const QVariant outra = t.janela->tabelaControle().value("Chave");
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l", {{"l", outra}}).toInt(), 1);
    QVERIFY(t.sql("SELECT Codigo FROM tbItem WHERE Link = :l", {{"l", outra}}).isNull());
    // No item row may be left without a header: every empty row stays linked to its order.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Link IS NULL").toInt(), 0);
}

// Column quantidade is typed in Brazilian format, and qtdGuardada is what must reach QTD. For
// example, "2,5" with price 4 gives 2,5 x 4 = 10,00, which is 100000 units.
void TestItens::quantidadeVezesPreco_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<double>("preco");
    QTest::addColumn<double>("qtdGuardada");
    QTest::addColumn<qint64>("linha"); // ten-thousandths
    QTest::newRow("2,5 x 4") << "2,5" << 4.0 << 2.5 << qint64(100000);
    QTest::newRow("3 x 1,99") << "3" << 1.99 << 3.0 << qint64(59700);
    QTest::newRow("0,5 x 37,40") << "0,5" << 37.40 << 0.5 << qint64(187000);
    // 1,25 x 0,33 = 0,4125, kept as 4125 units. Line values are held to the ten-thousandth and not
    // cut to cents.
    QTest::newRow("1,25 x 0,33") << "1,25" << 0.33 << 1.25 << qint64(4125);
    // 2 x 3,335 would be 6,67, yet 66800 is expected. The price is rounded to 3,34 first, and 2 x
    // 3,34 = 6,68.
    QTest::newRow("preço com centavo a arredondar") << "2" << 3.335 << 2.0 << qint64(66800);
    // Under the installed locale the dot separates thousands, so "1.500" is 1500 and 1500 x 2 =
    // 3000,00, which is 30000000 units.
    QTest::newRow("1.500 é mil e quinhentos") << "1.500" << 2.0 << 1500.0 << qint64(30000000);
    QTest::newRow("1.000 é mil") << "1.000" << 0.5 << 1000.0 << qint64(5000000);
}

// Enter in the quantity field must move the focus to the code field, checked below, so the scan
// that follows uses the typed quantity. With no discount, the same units must appear in the item's
// Valor, the header's Pago and the header's Valor.
void TestItens::quantidadeVezesPreco()
{
    QFETCH(QString, quantidade);
    QFETCH(double, preco);
    QFETCH(double, qtdGuardada);
    QFETCH(qint64, linha);
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", preco);
    QVERIFY(t.abre());
    t.novoPedido();
    t.digita("Edit_Qtd", quantidade, true);
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
    t.escaneia(kCabo);
    QCOMPARE(t.sql("SELECT QTD FROM tbItem").toDouble(), qtdGuardada);
    QCOMPARE(t.money(t.sql("SELECT Valor FROM tbItem")).units(), linha);
    QCOMPARE(t.money(t.pedido("Pago")).units(), linha);
    QCOMPARE(t.money(t.pedido("Valor")).units(), linha);
}

void TestItens::semDerivaEmTrezentasLinhas()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "PARAFUSO", 0.07);
    t.produto(kMouse.toDouble(), "ARRUELA", 0.01);
    QVERIFY(t.abre());
    t.novoPedido();
    // i % 3 is zero for 100 of the 300 turns (kMouse at 0,01) and nonzero for 200 (kCabo at 0,07).
    // That gives 200 x 700 + 100 x 100 = 150000 units.
    for (int i = 0; i < 300; ++i)
        t.escaneia(i % 3 ? kCabo : kMouse);
    // 200 x 0,07 + 100 x 0,01, exactly.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 300);
    QCOMPARE(t.money(t.pedido("Pago")).units(), qint64(150000));
    QCOMPARE(t.money(t.pedido("Valor")).units(), qint64(150000));
    // The subtotal field shows the currency prefix, while DBEditTotal shows the bare number.
    QCOMPARE(t.texto("DBEditSubTotal"), QStringLiteral("R$ 15,00"));
}

void TestItens::mesmoCodigoDuasVezes()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    // Reading the same code twice gives two rows with QTD 1, not one row with QTD 2. The total is
    // 2 x 40000 = 80000.
    t.escaneia(kCabo);
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE QTD = 1").toInt(), 2);
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(80000));
    QCOMPARE(t.janela->tabelaItem().recordCount(), 2);
    // The line just read is the current one, as "Remover Produto" takes it.
    QCOMPARE(t.janela->tabelaItem().recNo(), 1);
    // The grid's current row follows the table cursor. Index 1, counted from zero, is the second
    // line.
    QCOMPARE(t.w<QTableView>("DBGrid1")->currentIndex().row(), 1);
}

void TestItens::recusas_data()
{
    // Column finalizado stores order 1 as FINALIZADO or EM ABERTO. mensagem is the one box the
    // scan must raise, and descricao is what the description field must show afterwards.
    QTest::addColumn<bool>("finalizado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("código vazio")
        << false << ""
        << "Entre com codigo do Produto ou faça a leitura do mesmo usando o leitor de barra!"
        << "";
    // A code that matches no product leaves "Codigo Não Cadastrado" in the description field.
    QTest::newRow("não cadastrado") << false << "123"
                                    << "Codigo 123 não cadastrado digite novamente!"
                                    << "Codigo Não Cadastrado";
    QTest::newRow("pedido finalizado")
        << true << kCabo
        << "Prezado Operador:\r\nVenda ja finalizada Não Possivel mais Alteração!\r\n     Para "
           "Inserir Nova Venda Tecle (F9)!"
        << "";
}

void TestItens::recusas()
{
    QFETCH(bool, finalizado);
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    QFETCH(QString, descricao);
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    // This test opens on a stored order rather than calling novoPedido, so the finished case meets
    // a header whose MODELO blocks changes.
    t.pedidoGravado(
        1, {{"Status", "Pedido de Venda"}, {"MODELO", finalizado ? "FINALIZADO" : "EM ABERTO"}});
    QVERIFY(t.abre());
    // A quantity of 3 is typed before the scan, so the test can see whether a refusal resets it.
    // The dialogs are cleared so that only the box from the scan is counted.
    t.digita("Edit_Qtd", QStringLiteral("3"));
    t.dialogs.clear();
    t.escaneia(codigo);
    QCOMPARE(t.caixas(), QStringList{mensagem});
    QCOMPARE(t.texto("EditDescricaoProdu"), descricao);
    QVERIFY(t.texto("EditCodigoBarra").isEmpty());
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
    // The filter skips the empty row the order may hold: none of the refusals may fill it with a
    // code.
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(), 0);
    // The reset of the quantity to "01" is only checked for the unknown-code case.
    if (codigo == QLatin1String("123"))
        QCOMPARE(t.texto("Edit_Qtd"), QStringLiteral("01"));
}

void TestItens::quantidadeQueNaoENumero()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    // "2x" is not a number. The scan that follows must raise one error box naming QTD and store
    // nothing.
    t.digita("Edit_Qtd", QStringLiteral("2x"));
    t.escaneia(kCabo);
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QVERIFY(t.dialogs.lastText().contains(QStringLiteral("QTD")));
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(), 0);
    // A failed insert must not leave the item table in edit mode, where a later post could still
    // write it.
    QVERIFY(!t.janela->tabelaItem().isEditing());

    t.dialogs.clear();
    // A code containing a letter is refused the same way: one error box and no item.
    t.escaneia(QStringLiteral("78910A"));
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(), 0);
}

void TestItens::codigoDeBarrasNaQuantidade()
{
    // The slip of a till: the barcode read while the focus was in the quantity.
    JanelaVenda t;
    // At 1299 per unit, one item is 12990000 units.
    t.produto(kCabo.toDouble(), "CABO USB", 1299);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    // The order's Valor is kept after the first scan, so the test can show that the refused steps
    // below change nothing.
    const Money antes = t.money(t.pedido("Valor"));
    t.dialogs.clear();
    // A barcode typed into the quantity field with Enter must be refused with a single box that
    // speaks of a limit.
    t.digita("Edit_Qtd", kMouse, true);
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QVERIFY2(t.dialogs.lastText().contains(QLatin1String("limite")), qPrintable(t.dialogs.lastText()));
    QVERIFY(t.w("Edit_Qtd")->hasFocus());              // refused where it was typed
    QCOMPARE(t.texto("RealEdit3"), QStringLiteral("0,00")); // and nothing derived from it
    // Scanning anyway adds nothing and leaves the order as it was.
    t.dialogs.clear();
    t.escaneia(kCabo);
    // Scanning with the bad quantity still in place raises one box again and returns the focus to
    // the quantity field.
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(), 1);
    QCOMPARE(t.money(t.pedido("Valor")), antes);
    QVERIFY(t.w("Edit_Qtd")->hasFocus());
    // Corrected, the next scan sells what was meant.
    t.digita("Edit_Qtd", QStringLiteral("2"), true);
    t.escaneia(kCabo);
    // After the quantity is corrected to 2, the total grows by 2 x 12990000 units and by nothing
    // else.
    QCOMPARE(t.money(t.pedido("Valor")), antes + Money::fromUnits(2 * 12990000));
    QVERIFY(t.semSurpresas());
}

void TestItens::umaCaixaPorAcaoSemGravacao()
{
    // A store that cannot be written (a read-only data folder): each thing the operator does
    // says so once, plainly, however many writes it tried.
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.pedidoGravado(1, {{"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    // The store becomes read-only only after the window has opened, so loading still works and
    // only later actions fail.
    t.store.makeReadOnly();
    // The lambda returns true when every box mentions the read-only store. It is also true when
    // there are no boxes, which is why the check after Enter also requires at least one.
    const auto soLeitura = [&t] {
        for (const QString &texto : t.caixas())
            if (!texto.contains(QLatin1String("somente para leitura")))
                return false;
        return true;
    };
    t.dialogs.clear();
    t.tecla(Qt::Key_F9);
    // The bounds add up across the steps because the dialogs are not cleared between them: at most
    // one box for F9, two in total after typing, three after Enter.
    QVERIFY2(t.caixas().size() <= 1, qPrintable(t.caixas().join('|')));
    QLineEdit *codigo = t.edit("EditCodigoBarra");
    codigo->setFocus(Qt::TabFocusReason);
    // keyClicks sends each digit as its own key event, so the thirteen digits are many possible
    // writes but count as one action.
    QTest::keyClicks(codigo, kCabo);   // thirteen keystrokes, one action
    QVERIFY2(t.caixas().size() <= 2, qPrintable(t.caixas().join('|')));
    QTest::keyClick(codigo, Qt::Key_Return);
    QVERIFY2(!t.caixas().isEmpty() && t.caixas().size() <= 3, qPrintable(t.caixas().join('|')));
    QVERIFY2(soLeitura(), qPrintable(t.caixas().join('|')));
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(), 0);
}

void TestItens::codigoDeNoMaximoTrezeDigitos()
{
    JanelaVenda t;
    QVERIFY(t.abre());
    t.tecla(Qt::Key_F9);
    // Fifteen digits are typed, and the field keeps the first thirteen. The last two are dropped.
    t.digita("EditCodigoBarra", QStringLiteral("789100010010312"));
    QCOMPARE(t.texto("EditCodigoBarra"), QStringLiteral("7891000100103"));
}

void TestItens::desconto()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    // 2,5 x 4 = 10,00, which is 100000 units, before any discount.
    t.digita("Edit_Qtd", QStringLiteral("2,5"), true);
    t.escaneia(kCabo);

    t.digita("DbDesconto", QStringLiteral("15"), true);
    // A discount of 15 on 10,00 gives -5,00. The discount is taken as an amount, not a percentage,
    // and the total may go below zero.
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(-50000));
    QCOMPARE(t.pedido("Valor2").toDouble(), 15.0);
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("-5,00"));
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());

    // A blank discount becomes 0,00 and the total the subtotal; the focus stays.
    t.w("DbDesconto")->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects the whole text and Delete removes it, so Enter commits an empty discount.
    QTest::keyClick(t.w("DbDesconto"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(t.w("DbDesconto"), Qt::Key_Delete);
    QTest::keyClick(t.w("DbDesconto"), Qt::Key_Return);
    QCOMPARE(t.pedido("Valor2").toDouble(), 0.0);
    QVERIFY(!t.pedido("Valor2").isNull());
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(100000));
    QVERIFY(t.w("DbDesconto")->hasFocus());
    QCOMPARE(t.texto("DbDesconto"), QStringLiteral("0,00"));
}

void TestItens::remocaoDeItens()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    t.escaneia(kMouse);
    t.escaneia(kCabo);
    // The order is 4 + 10 + 4 = 18,00, which is 180000 units.
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(180000));

    // "Remover Produto": the current line (the one just read) goes, the totals follow at once.
    t.clica("BtnRemoverProduto");
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 2);
    // The third line (CABO USB, 4,00) was current and goes, leaving 14,00. The quantity field
    // returns to "01".
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(140000));
    QCOMPARE(t.texto("Edit_Qtd"), QStringLiteral("01"));

    // The grid's menu deletes without recomputing; the next event that computes does.
    auto *grade = t.w<QTableView>("DBGrid1");
    // Row 1, column 1 is the MOUSE line. Reading it through tabelaItem shows that the grid
    // selection moved the table cursor.
    grade->setCurrentIndex(grade->model()->index(1, 1));
    QCOMPARE(t.janela->tabelaItem().value("Conteúdo").toString(), QStringLiteral("MOUSE"));
    t.janela->findChild<QAction *>("DeletarItemSelecionado")->trigger();
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 1);
    // The deletion through the menu leaves Pago at 14,00 although only 4,00 remains. Moving the
    // focus into the code field is the event that recomputes it to 40000.
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(140000));
    t.w("EditCodigoBarra")->setFocus(Qt::TabFocusReason);
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(40000));

    // With the last item gone the order is back to its one empty row and a zero total.
    t.janela->tabelaItem().first();
    t.clica("BtnRemoverProduto");
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 1);
    QVERIFY(t.sql("SELECT Codigo FROM tbItem").isNull());
    QVERIFY(t.money(t.pedido("Pago")).isZero());
    QVERIFY(t.caixas().isEmpty());
}

// "Remover Produto" stores the line's removal and the new totals together: when the totals
// cannot be written the line is still there and the order still adds up.
void TestItens::remocaoNaoSeSeparaDosTotais()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    t.escaneia(kMouse);
    // The header key is kept so both lambdas look only at this order's lines.
    const QVariant chave = t.janela->tabelaControle().value("Chave");
    auto itens = [&] {
        return t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l", {{"l", chave}}).toInt();
    };
    // soma rebuilds the total from the stored lines (QTD x Punitario), so the header's Pago can be
    // compared with what the lines really add up to.
    auto soma = [&] {
        return t.money(
            t.sql("SELECT SUM(QTD * Punitario) FROM tbItem WHERE Link = :l", {{"l", chave}}));
    };
    QCOMPARE(itens(), 2);
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(140000));

    // A failure named "falha" is installed on updates to tbcontrole, reported as "disco cheio".
    // Writing the header totals then fails, and the checks that follow expect the line deletion to
    // be undone with it.
    t.store.failWrites("falha", "BEFORE UPDATE ON tbcontrole", "disco cheio");
    t.dialogs.clear();
    t.clica("BtnRemoverProduto");
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QVERIFY(t.dialogs.lastText().contains(QStringLiteral("disco cheio")));
    QCOMPARE(itens(), 2);
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(140000));
    QCOMPARE(t.money(t.pedido("Pago")), soma());
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(140000));
    // The operator sees the order as it is stored.
    QCOMPARE(t.janela->tabelaItem().recordCount(), 2);
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("14,00"));

    // The failure is lifted by the same name it was given.
    t.store.stopFailing("falha");
    // The MOUSE line is made current again, since the failed attempt may have moved the cursor.
    // Removing it leaves 4,00, which matches the stored lines.
    t.janela->tabelaItem().last();
    t.clica("BtnRemoverProduto");
    QCOMPARE(itens(), 1);
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(40000));
    QCOMPARE(t.money(t.pedido("Pago")), soma());
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("4,00"));
}

// Every key in the code field totals the order again: a line changed in the store by any path
// (another terminal, a plain statement of this program) shows in the totals at the next key,
// and the grid shows the lines as stored after scans and removals.
void TestItens::totaisSeguemOGravado_data()
{
    // The same change to a line is made either from a second connection, as another terminal
    // would, or as a plain statement on this program's own connection.
    QTest::addColumn<bool>("outroTerminal");
    QTest::newRow("outro terminal") << true;
    QTest::newRow("comando direto") << false;
}

void TestItens::totaisSeguemOGravado()
{
    QFETCH(bool, outroTerminal);
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    t.escaneia(kMouse);
    t.escaneia(kCabo);
    auto *grade = t.w<QTableView>("DBGrid1");
    // celula reads the text the grid model shows for one cell.
    auto celula = [grade](int linha, int coluna) {
        return grade->model()->index(linha, coluna).data().toString();
    };
    QCOMPARE(grade->model()->rowCount(), 3);
    QCOMPARE(celula(2, 1), QStringLiteral("CABO USB"));
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("18,00"));
    // One key in the code field totals the order again. It still reads 18,00 because nothing has
    // changed yet.
    t.digita("EditCodigoBarra", "7");
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("18,00"));

    // The MOUSE line goes from QTD 1 to 3, so the order becomes 4 + 30 + 4 = 38,00, which is
    // 380000 units.
    const QString sql =
        QStringLiteral("UPDATE tbitem SET \"QTD\" = 3 WHERE \"Conteúdo\" = 'MOUSE'");
    // With a server store, a second Database is opened from the same options. With SQLite, a
    // second named QSQLITE connection is opened on the same file.
    if (outroTerminal && TempStore::onServer()) {
        Database outro(t.store.options());
        QSqlQuery q(outro.connection());
        QVERIFY(q.exec(sql));
    } else if (outroTerminal) {
        const QString nome = QStringLiteral("outro-terminal");
        {
            QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            outro.setDatabaseName(t.store.db().databaseFile());
            QVERIFY(outro.open());
            QSqlQuery q(outro);
            QVERIFY(q.exec(sql));
        }
        QSqlDatabase::removeDatabase(nome);
    } else {
        // This path runs the statement on the store's own connection, outside the window's table
        // objects.
        QSqlQuery q(t.store.db().connection());
        QVERIFY(q.exec(sql));
    }
    t.digita("EditCodigoBarra", "8");
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(380000));
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("38,00"));

    // A line removed from the middle through the grid's menu: the grid follows the store.
    grade->setCurrentIndex(grade->model()->index(1, 1));
    t.janela->findChild<QAction *>("DeletarItemSelecionado")->trigger();
    QCOMPARE(grade->model()->rowCount(), 2);
    QCOMPARE(celula(0, 1), QStringLiteral("CABO USB"));
    QCOMPARE(celula(1, 1), QStringLiteral("CABO USB"));
    t.digita("EditCodigoBarra", "9");
    QCOMPARE(t.texto("DBEditTotal"), QStringLiteral("8,00"));
    QVERIFY(t.caixas().isEmpty());
}

void TestItens::gradeComTeclasDaJanela()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    auto *grade = t.w<QTableView>("DBGrid1");
    grade->setFocus(Qt::TabFocusReason);
    // Return in the grid moves the current cell from column 1 to column 2.
    grade->setCurrentIndex(grade->model()->index(0, 1));
    t.tecla(Qt::Key_Return);
    QCOMPARE(grade->currentIndex().column(), 2);
    // Two Escapes bring the cell back to column 0. The focus stays in the grid and the window
    // stays open.
    t.tecla(Qt::Key_Escape);
    t.tecla(Qt::Key_Escape);
    QCOMPARE(grade->currentIndex().column(), 0);
    QVERIFY(grade->hasFocus());
    QVERIFY(t.janela->isVisible());

    // The window's keys work in the grid too.
    t.tecla(Qt::Key_F9);
    QCOMPARE(t.numeroAtual(), 2.0);
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
}

void TestItens::edicaoDePreco()
{
    JanelaVenda t;
    // The supervisor password is set before opening, so the price panel has something to compare
    // with.
    t.supervisor(QStringLiteral("segredo"));
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    QVERIFY(t.abre());
    t.novoPedido();
    // 3 x 4 = 12,00, which is the line's Valor of 120000 units.
    t.digita("Edit_Qtd", QStringLiteral("3"), true);
    t.escaneia(kCabo);

    t.janela->findChild<QAction *>("AlterarPrecoUnit")->trigger();
    QVERIFY(t.w("PanelSenhaPreco")->isVisible());
    // A wrong password shows the message, keeps the password panel up, leaves the edit panel
    // hidden and clears what was typed.
    t.digita("EditSenhaPreco", QStringLiteral("errada"), true);
    QCOMPARE(t.dialogs.lastText(),
             QStringLiteral("Senha Do Administrador Errada! Digite a Senha do Usuário SUP "
                            "Corretamente para continuar!"));
    QVERIFY(t.w("PanelSenhaPreco")->isVisible());
    QVERIFY(!t.w("PanelEdicaoPreco")->isVisible());
    QVERIFY(t.texto("EditSenhaPreco").isEmpty());

    t.digita("EditSenhaPreco", QStringLiteral("segredo"));
    t.clica("BtnOkPreco");
    QVERIFY(!t.w("PanelSenhaPreco")->isVisible());
    QVERIFY(t.w("PanelEdicaoPreco")->isVisible());
    auto *grade = t.w<QTableView>("GridEdicaoPreco");
    QVERIFY(grade->hasFocus());
    // Column 3 of the price grid is the unit price. A double click opens an inline editor, which
    // then holds the focus.
    const QRect celula = grade->visualRect(grade->model()->index(0, 3));
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the grid commits the cell once the key is handled
    t.clica("BtnFecharEdicao");
    QVERIFY(!t.w("PanelEdicaoPreco")->isVisible());
    // The new unit price of 5,00 is stored, and the header's Pago follows at 3 x 5 = 15,00. The
    // line's Valor keeps the 12,00 it was given on entry.
    QCOMPARE(t.money(t.sql("SELECT Punitario FROM tbItem")), Money::fromUnits(50000));
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(150000));
    // The line total stays as it was entered.
    QCOMPARE(t.money(t.sql("SELECT Valor FROM tbItem")), Money::fromUnits(120000));
}

void TestItens::rajadaDeLeituras()
{
    JanelaVenda t;
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abre());
    t.novoPedido();
    QWidget *campo = t.w("EditCodigoBarra");
    campo->setFocus(Qt::TabFocusReason);
    // The reader types code and Enter at full speed; nothing waits between scans.
    for (int i = 0; i < 30; ++i) {
        // Even turns read kCabo and odd turns read kMouse, so there are 15 of each.
        QTest::keyClicks(campo, i % 2 ? kMouse : kCabo);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem").toInt(), 30);
    QCOMPARE(
        t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo = :c", {{"c", kCabo.toDouble()}}).toInt(),
        15);
    // 15 x 4,00 + 15 x 10,00 = 210,00. No reading may be lost or raise a box.
    QCOMPARE(t.money(t.pedido("Pago")), Money::fromUnits(15 * 40000 + 15 * 100000));
    QVERIFY(t.caixas().isEmpty());
}

void TestItens::codigoDaConsultaDePreco()
{
    JanelaVenda t;
    t.produto(kMouse.toDouble(), "MOUSE", 10);
    QVERIFY(t.abre());
    QVERIFY(!t.w("BtnConsultaF2")->isEnabled()); // no query window to open
    int aberturas = 0;
    // The callback counts how often it is opened and hands a code back through the receiver, as a
    // query window would.
    t.janela->setPriceQueryOpener([&](AppContext &, ProductCodeReceiver &janela, QWidget *) {
        ++aberturas;
        janela.receiveProductCode(QStringLiteral("7891000100110"));
    });
    // Setting the opener is what enables the F2 button.
    QVERIFY(t.w("BtnConsultaF2")->isEnabled());
    t.novoPedido();
    t.tecla(Qt::Key_F2);
    QCOMPARE(aberturas, 1);
    // The returned code lands in the code field with the focus. Nothing is added to the order
    // until Enter.
    QCOMPARE(t.texto("EditCodigoBarra"), kMouse);
    QVERIFY(t.w("EditCodigoBarra")->hasFocus());
    QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Codigo IS NOT NULL").toInt(), 0);
    t.tecla(Qt::Key_F5);
    t.clica("BtnConsultarRidovid");
    // The other key and the button reach the same opener, which brings the count from 1 to 3.
    QCOMPARE(aberturas, 3);
    // Enter in the code field sells the code the query returned.
    t.tecla(Qt::Key_Return);
    QCOMPARE(t.sql("SELECT [Conteúdo] FROM tbItem WHERE Codigo IS NOT NULL").toString(),
             QStringLiteral("MOUSE"));
}

QTEST_MAIN(TestItens)
#include "test_itens.moc"
