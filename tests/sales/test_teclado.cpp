// The sales window from the keyboard: the current line after a refused entry.
#include "JanelaVenda.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace
{
const QString kCabo = QStringLiteral("7891000100103");    // 4,00
const QString kMouse = QStringLiteral("7891000100110");   // 10,00
const QString kPilha = QStringLiteral("7891000100127");   // 2,50
const QString kTeclado = QStringLiteral("7891000100134"); // 18,30

QString foco()
{
    QApplication::processEvents(); // whatever the window queued has run
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<nenhum>");
}

// Keys typed one by one where the focus is, as the operator (or the barcode reader, which
// types its code and Enter) does.
void teclas(JanelaVenda &t, const QString &texto)
{
    QApplication::processEvents();
    for (QChar c : texto) {
        QWidget *alvo = QApplication::focusWidget();
        QTest::keyClicks(alvo ? alvo : t.janela.get(), QString(c));
    }
}

void leitor(JanelaVenda &t, const QString &codigo)
{
    QApplication::processEvents();
    teclas(t, codigo);
    t.tecla(Qt::Key_Return);
}

QStringList linhasDoPedido(JanelaVenda &t)
{
    return t
        .sql("SELECT group_concat([Conteúdo], ',') FROM (SELECT [Conteúdo] FROM tbItem "
             "WHERE Link = :l AND Codigo IS NOT NULL ORDER BY rowid)",
             {{"l", t.janela->tabelaControle().value("Chave")}})
        .toString()
        .split(',', Qt::SkipEmptyParts);
}

void produtos(JanelaVenda &t)
{
    t.produto(kCabo.toDouble(), "CABO USB", 4.00);
    t.produto(kMouse.toDouble(), "MOUSE", 10.00);
    t.produto(kPilha.toDouble(), "PILHA", 2.50);
    t.produto(kTeclado.toDouble(), "TECLADO", 18.30);
}
} // namespace

class TestTeclado : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Formats::installBrazilianLocale(); }

    void recusaMantemALinha_data();
    void recusaMantemALinha();
};

void TestTeclado::recusaMantemALinha_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<bool>("leitura"); // refused at the scan, else at Enter in "Qtd"
    QTest::newRow("zero, Enter em Qtd") << "0" << false;
    QTest::newRow("código de barras em Qtd") << kTeclado << false;
    QTest::newRow("zero, na leitura") << "0" << true;
    QTest::newRow("código de barras em Qtd, na leitura") << kTeclado << true;
}

void TestTeclado::recusaMantemALinha()
{
    QFETCH(QString, quantidade);
    QFETCH(bool, leitura);
    JanelaVenda t;
    produtos(t);
    QVERIFY(t.abre());
    t.tecla(Qt::Key_F9);
    for (const QString &c : {kCabo, kMouse, kPilha})
        leitor(t, c);
    t.tecla(Qt::Key_P, Qt::ControlModifier); // the kind is chosen after the scans
    QCOMPARE(t.janela->tabelaItem().recNo(), 2);

    t.tecla(Qt::Key_Tab);
    QCOMPARE(foco(), QStringLiteral("Edit_Qtd"));
    teclas(t, quantidade);
    t.dialogs.clear();
    if (leitura) {
        t.tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        leitor(t, kTeclado);
    } else {
        t.tecla(Qt::Key_Return);
    }
    QCOMPARE(t.dialogs.boxes().size(), 1);
    QCOMPARE(t.dialogs.boxes().at(0).function, QStringLiteral("error"));
    QCOMPARE(foco(), QStringLiteral("Edit_Qtd"));
    t.tecla(Qt::Key_Backtab, Qt::ShiftModifier); // back to the code field: the order is stored
    QCOMPARE(foco(), QStringLiteral("EditCodigoBarra"));
    QCOMPARE(t.pedido("Status").toString(), QStringLiteral("Pedido de Venda"));

    // The line read last is still the current one, and it is the one removed.
    QCOMPARE(t.janela->tabelaItem().recNo(), 2);
    QCOMPARE(t.w<QTableView>("DBGrid1")->currentIndex().row(), 2);
    t.clica("BtnRemoverProduto");
    QCOMPARE(linhasDoPedido(t), (QStringList{"CABO USB", "MOUSE"}));
    QCOMPARE(t.money(t.pedido("Valor")), Money::fromUnits(140000));
    QVERIFY(t.semSurpresas());
}

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
