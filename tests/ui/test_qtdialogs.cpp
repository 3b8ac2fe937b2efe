// The real boxes show their whole caption: each is at least as wide as its title in a bold
// title font beside the title bar's icon and three buttons, however short its text.
#include "QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{

const QString kTitulo = QStringLiteral("QUILON RIDOVID & ZOZIRU");

// What the title bar needs: the caption, then room for an icon and three buttons about as
// wide as the bar is high.
int larguraDoTitulo(const QString &titulo)
{
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fonte.setBold(true);
    const QFontMetrics fm(fonte);
    return fm.horizontalAdvance(titulo) + 4 * (fm.height() + 12);
}

// Runs the box, notes the box as shown and closes it.
QSize medeBox(const std::function<void()> &abre, QString *titulo)
{
    QSize medida;
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        espera.stop();
        medida = box->size();
        *titulo = box->windowTitle();
        box->reject();
    });
    espera.start();
    abre();
    return medida;
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
private slots:
    void caixasMostramOTituloInteiro_data();
    void caixasMostramOTituloInteiro();
};

void TestQtDialogs::caixasMostramOTituloInteiro_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("mensagem com o título do programa") << "message" << QString();
    QTest::newRow("erro") << "error" << QString();
    QTest::newRow("pergunta") << "question" << QStringLiteral("Exclusão de registro");
    QTest::newRow("ok ou cancelar") << "okCancel" << QString();
    QTest::newRow("sim, não ou cancelar") << "yesNoCancel" << QString();
    QTest::newRow("segunda senha do primeiro acesso")
        << "prompt" << QStringLiteral("Primeiro acesso");
}

void TestQtDialogs::caixasMostramOTituloInteiro()
{
    QFETCH(QString, tipo);
    QFETCH(QString, legenda);
    QtDialogs dialogs(kTitulo);
    QWidget janela;
    janela.resize(800, 600);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    const QString curto = QStringLiteral("Ok!");
    QString titulo;
    const QSize medida = medeBox(
        [&] {
            if (tipo == QLatin1String("message"))
                dialogs.message(curto, legenda, Dialogs::Kind::Information, &janela);
            else if (tipo == QLatin1String("error"))
                dialogs.error(curto, &janela);
            else if (tipo == QLatin1String("question"))
                dialogs.question(curto, legenda, &janela);
            else if (tipo == QLatin1String("okCancel"))
                dialogs.okCancel(curto, legenda, &janela);
            else if (tipo == QLatin1String("yesNoCancel"))
                dialogs.yesNoCancel(curto, legenda, &janela);
            else {
                QString senha;
                dialogs.prompt(legenda, QStringLiteral("Repita a senha do supervisor:"), senha,
                               true, &janela);
            }
        },
        &titulo);
    QVERIFY(medida.isValid());
    QCOMPARE(titulo, legenda.isEmpty() ? kTitulo : legenda);
    QVERIFY2(medida.width() >= larguraDoTitulo(titulo),
             qPrintable(QStringLiteral("%1 px para \"%2\", precisa de %3")
                            .arg(medida.width())
                            .arg(titulo)
                            .arg(larguraDoTitulo(titulo))));
}

QTEST_MAIN(TestQtDialogs)
#include "test_qtdialogs.moc"
