// A finished order stays locked whatever way it became the order in front of the operator.
#include "JanelaVenda.h"

#include <QAction>

namespace
{
const QString kCabo = QStringLiteral("7891000100103"); // 4,00
} // namespace

class TestBloqueio : public QObject
{
    Q_OBJECT
private slots:
    // The Brazilian locale is installed once for the whole run, before any data row builds a
    // window.
    void initTestCase() { Formats::installBrazilianLocale(); }

    void finalizadoFicaBloqueado_data();
    void finalizadoFicaBloqueado();
    void reabrirAposFinalizarPeloTeclado();
    void bloqueioDepoisDeUmaCaixa();

private:
    // A finished sale of two lines (4,00 + 10,00) and its receivable, as finishing leaves it.
    static qint64 vendaFinalizada(JanelaVenda &t, double numero, const QVariantMap &extra = {})
    {
        // These are the base fields of the finished order; each entry of extra replaces the field
        // of the same name, so {"Status", QVariant()} leaves the order with a null Status.
        QVariantMap v{{"MODELO", "FINALIZADO"},
                      {"Status", "Pedido de Venda"},
                      {"Nome", "ANA"},
                      {"Pago", 14.0},
                      {"Valor", 14.0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        // pedidoGravado returns the stored order's key. The item rows link to it through Link,
        // while the receivable is matched by the order number in Codigo.
        const qint64 chave = t.pedidoGravado(numero, v);
        t.store.insert("tbItem", {{"Link", chave},
                                  {"Codigo", kCabo.toDouble()},
                                  {"Conteúdo", "CABO USB"},
                                  {"QTD", 1.0},
                                  {"Punitario", 4.0},
                                  {"Valor", 4.0}});
        t.store.insert("tbItem", {{"Link", chave},
                                  {"Codigo", 7891000100110.0},
                                  {"Conteúdo", "MOUSE"},
                                  {"QTD", 1.0},
                                  {"Punitario", 10.0},
                                  {"Valor", 10.0}});
        // The receivable's 14,00 equals the two lines, 4,00 + 10,00, so any change the locked
        // window made to the total would show here.
        t.store.insert("tbreceber", {{"Codigo", numero},
                                     {"DataVencimento", JanelaVenda::hoje},
                                     {"Fantasia", "ANA"},
                                     {"Valordocumento", 14.0}});
        return chave;
    }
    // What the operator sees on a locked order, and what he can no longer do to it.
    static void confereBloqueio(JanelaVenda &t, qint64 chave)
    {
        // The finished order must be the one the window has in front of the operator, not merely
        // one that is reachable.
        QCOMPARE(t.janela->tabelaControle().value("Chave").toLongLong(), chave);
        QVERIFY(t.w("btnAlterarVenda")->isVisible());
        // Each name is passed as the failure message, so a control left enabled names itself.
        for (const char *nome :
             {"BtnRemoverProduto", "GroupTipo", "ComboVendedor", "DBEditData", "DBEditCodCliente",
              "Br_finalizar", "BtnBuscaCliente", "ComboAndamento", "DBGrid1"})
            QVERIFY2(!t.w(nome)->isEnabled(), nome);
        QVERIFY(t.edit("DbDesconto")->isReadOnly());

        // Removing an item and typing a discount of 5 are tried on the locked order; the store
        // must still hold exactly what vendaFinalizada wrote.
        t.clica("BtnRemoverProduto");
        t.digita("DbDesconto", QStringLiteral("5"), true);
        QCOMPARE(t.sql("SELECT COUNT(*) FROM tbItem WHERE Link = :l", {{"l", chave}}).toInt(), 2);
        auto campo = [&](const char *f) {
            return t.sql(QStringLiteral("SELECT [%1] FROM tbControle WHERE Chave = :c").arg(f),
                         {{"c", chave}});
        };
        // This is the 14,00 written by vendaFinalizada, read back as Money, with no discount moved
        // into Valor2.
        QCOMPARE(t.money(campo("Valor")), Money::fromUnits(140000));
        QVERIFY(t.money(campo("Valor2")).isZero());
        QCOMPARE(campo("MODELO").toString(), QStringLiteral("FINALIZADO"));
        // There is only one tbreceber row, so the first value is that receivable.
        QCOMPARE(t.sql("SELECT Valordocumento FROM tbreceber").toDouble(), 14.0);
    }
};

void TestBloqueio::finalizadoFicaBloqueado_data()
{
    // Each row names one way the finished order becomes the current order; the body dispatches on
    // the caminho string.
    QTest::addColumn<QString>("caminho");
    QTest::newRow("botão anterior") << "anterior";
    QTest::newRow("F8") << "F8";
    QTest::newRow("clique em Nº Pedido") << "rotulo numero";
    QTest::newRow("painel Localizar, por número") << "painel numero";
    QTest::newRow("painel Localizar, por cliente") << "painel cliente";
    QTest::newRow("painel Localizar, linha da grade") << "painel grade";
    QTest::newRow("abertura da janela") << "abertura";
    QTest::newRow("abertura num pedido sem tipo") << "abertura sem tipo";
    QTest::newRow("novo pedido cancelado") << "novo cancelado";
    QTest::newRow("novo pedido, depois o botão primeiro") << "novo e primeiro";
    QTest::newRow("pedido aberto excluído") << "excluir";
}

void TestBloqueio::finalizadoFicaBloqueado()
{
    QFETCH(QString, caminho);
    JanelaVenda t;
    t.supervisor(QStringLiteral("sup"));
    // In the "abertura" rows the finished order is number 2, the last one, and the window is
    // expected to open on it. In every other row the finished order is number 1 and the window
    // opens on open order 2.
    const bool abreNele = caminho.startsWith(QLatin1String("abertura"));
    // The finished order is the last one when the window is to open on it.
    const double numero = abreNele ? 2 : 1;
    qint64 chave = 0;
    if (abreNele) {
        // Open order 1 for ZECA exists only so that the finished order is not the only one.
        t.pedidoGravado(1, {{"Status", "Pedido de Venda"}, {"Nome", "ZECA"}});
        chave = vendaFinalizada(t, numero,
                                caminho == QLatin1String("abertura sem tipo")
                                    ? QVariantMap{{"Status", QVariant()}}
                                    : QVariantMap{});
    } else {
        chave = vendaFinalizada(t, numero);
        // This open order is the last one, so the window opens on it and each path has to travel
        // back to order 1.
        t.pedidoGravado(2, {{"Status", "Pedido de Venda"}, {"Nome", "ZECA"}});
    }
    QVERIFY(t.abre());
    // The starting order must be editable, or the lock checked later would prove nothing. The
    // "novo" rows make this check themselves after F9.
    if (!abreNele && caminho != QLatin1String("novo cancelado") &&
        caminho != QLatin1String("novo e primeiro"))
        QVERIFY(t.w("BtnRemoverProduto")->isEnabled()); // the open order shows first

    if (caminho == QLatin1String("anterior")) {
        t.clica("btnAnterior");
    } else if (caminho == QLatin1String("F8")) {
        // The answer "1" is queued before the key, because F8 and the click on LabelNumero ask for
        // an order number.
        t.dialogs.answer(QStringLiteral("1"));
        t.tecla(Qt::Key_F8);
    } else if (caminho == QLatin1String("rotulo numero")) {
        t.dialogs.answer(QStringLiteral("1"));
        QTest::mouseClick(t.w("LabelNumero"), Qt::LeftButton);
    } else if (caminho == QLatin1String("painel numero")) {
        t.clica("btnLocalizar");
        t.clica("RbLocNumero");
        t.digita("EditLocNumero", QStringLiteral("1"));
    } else if (caminho == QLatin1String("painel cliente")) {
        t.clica("btnLocalizar");
        t.clica("RbLocCliente");
        // "AN" matches only ANA's order, number 1; the open order belongs to ZECA.
        t.digita("EditLocCliente", QStringLiteral("AN"));
    } else if (caminho == QLatin1String("painel grade")) {
        t.clica("btnLocalizar");
        t.clica("RbLocNumero");
        auto *grade = t.w<QTableView>("GridLocNumero");
        // The rows click the centre of the cell at row 0, column 1 of the Localizar grid.
        const QRect r = grade->visualRect(grade->model()->index(0, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    } else if (caminho == QLatin1String("novo cancelado") ||
               caminho == QLatin1String("novo e primeiro")) {
        // Going back to the finished order and then pressing F9 gives an editable new order with
        // btnAlterarVenda hidden. Cancelling it, or jumping to the first order (number 1, the
        // finished one), must bring the lock back.
        t.clica("btnAnterior");
        t.tecla(Qt::Key_F9);
        QVERIFY(t.w("BtnRemoverProduto")->isEnabled());
        QVERIFY(!t.w("btnAlterarVenda")->isVisible());
        t.clica(caminho == QLatin1String("novo cancelado") ? "btncancelar" : "btnPrimeiro");
    } else if (caminho == QLatin1String("excluir")) {
        // The yes is queued before the delete; once open order 2 is deleted, the finished order is
        // the one left.
        t.dialogs.answerYes();
        t.clica("btndeletar");
    }
    confereBloqueio(t, chave);
    // The only dialogs allowed are the ones this row queued.
    QVERIFY(t.dialogs.unexpected().isEmpty());
}

// A sale finished by keyboard in one window is still locked in the next window opened on it.
void TestBloqueio::reabrirAposFinalizarPeloTeclado()
{
    JanelaVenda t;
    // Both codes must be registered products before they are scanned.
    t.produto(kCabo.toDouble(), "CABO USB", 4);
    t.produto(7891000100110.0, "MOUSE", 10);
    QVERIFY(t.abre());
    t.novoPedido();
    t.escaneia(kCabo);
    t.escaneia(QStringLiteral("7891000100110"));
    // A confirmation is queued before the F6, F11, F10 sequence, which has to end with the order
    // marked FINALIZADO.
    t.dialogs.answerYes();
    t.tecla(Qt::Key_F6);
    t.tecla(Qt::Key_F11);
    t.tecla(Qt::Key_F10);
    QCOMPARE(t.pedido("MODELO").toString(), QStringLiteral("FINALIZADO"));
    // The key is read before the window closes, because confereBloqueio compares against it after
    // reopening.
    const qint64 chave = t.janela->tabelaControle().value("Chave").toLongLong();
    t.dialogs.answerYes();
    t.clica("btnsair");
    QVERIFY(!t.janela->isVisible());

    // The window is reopened on the same store; the finished sale is the only order, so the window
    // shows it.
    QVERIFY(t.abre());
    confereBloqueio(t, chave);
    QVERIFY(t.dialogs.unexpected().isEmpty());
}

// A handler stopped by the store's error box leaves no control of a finished order open:
// the lock is evaluated again when the box closes.
void TestBloqueio::bloqueioDepoisDeUmaCaixa()
{
    JanelaVenda t;
    // The password "sup" registered here is the one typed into EditSenha when unlocking.
    t.supervisor(QStringLiteral("sup"));
    vendaFinalizada(t, 1);
    t.pedidoGravado(2, {{"Status", "Pedido de Venda"}});
    QVERIFY(t.abre());
    // Going back to order 1 shows it locked before the unlock is tried.
    t.clica("btnAnterior");
    QVERIFY(!t.w("BtnRemoverProduto")->isEnabled());
    t.clica("btnAlterarVenda");
    t.digita("EditSenha", QStringLiteral("sup"));
    // Meanwhile another terminal removes the order: the unlock cannot put it in edit.
    t.store.db().exec(QStringLiteral("DELETE FROM tbcontrole WHERE \"Nº Controle\" = 1"));
    // The dialog log is cleared so that only the boxes raised by BtnOkSenha are counted.
    t.dialogs.clear();
    t.clica("BtnOkSenha");
    // There must be exactly one box, and it must be an error; after it closes, the order must
    // still read FINALIZADO with its controls disabled.
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QCOMPARE(t.w<QComboBox>("ComboAndamento")->currentText(), QStringLiteral("FINALIZADO"));
    for (const char *nome : {"BtnRemoverProduto", "DBEditCodCliente", "Br_finalizar", "DBGrid1"})
        QVERIFY2(!t.w(nome)->isEnabled(), nome);
    QVERIFY(t.edit("DbDesconto")->isReadOnly());
    QVERIFY(t.w("btnAlterarVenda")->isVisible());
}

QTEST_MAIN(TestBloqueio)
#include "test_bloqueio.moc"
