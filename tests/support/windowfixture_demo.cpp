// Not a test of its own: test_windowfixture runs these cases in a process of their own and
// reads what Qt Test reported for each, since a case here is meant to fail.

#include "WindowFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

class Demo : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_f;

private Q_SLOTS:
    void cleanup() { m_f.reset(); }

    void semSurpresa()
    {
        WindowFixture f;
        f.dialogs.answerYes();
        QVERIFY(f.ctx.dialogs.question(QStringLiteral("Continua?")));
        f.ctx.dialogs.information(QStringLiteral("Gravado.")); // needs no answer
    }
    void respostaSobrando()
    {
        WindowFixture f;
        f.dialogs.answerYes();
        f.dialogs.answer(QStringLiteral("copia.bck"));
        QVERIFY(f.ctx.dialogs.question(QStringLiteral("Continua?")));
    }
    void respostaSobrandoNoCleanup()
    {
        m_f = std::make_unique<WindowFixture>();
        m_f->dialogs.answerNo();
    }
    void caixaInesperada()
    {
        WindowFixture f;
        f.ctx.dialogs.question(QStringLiteral("Exclui?"));
    }
    void cliqueDesabilitado()
    {
        WindowFixture f;
        QWidget w;
        auto *b = new QPushButton(QStringLiteral("&Gravar"), &w);
        b->setObjectName(QStringLiteral("btnGravar"));
        b->setEnabled(false);
        QVERIFY(Gui::showActive(w));
        Gui::click(w, "btnGravar");
    }
    void controleAusente()
    {
        QWidget w;
        Gui::child<QLineEdit>(w, "EditNome");
    }
};

QTEST_MAIN(Demo)
#include "windowfixture_demo.moc"
