/*
 * Checks Theme's application-wide on/off switch. Before install, setActive(true) changes nothing.
 * Install applies Theme's palette and a non-empty style sheet. setActive(false) restores the
 * platform style and palette captured at the start and clears the style sheet, and setActive(true)
 * brings the theme back, each switch emitting activeChanged with the new state.
 */
#include "Theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

class TestTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void activeFromInstallAndSwitchable();
};

void TestTheme::activeFromInstallAndSwitchable()
{
    // Captured before install so the restored style and colours can be compared against the
    // platform's own.
    const QString platformStyle = QApplication::style()->name();
    const QPalette platformPalette = QApplication::palette();
    QVERIFY(!Theme::isActive());
    Theme::setActive(true); // nothing to switch before it is installed
    QVERIFY(!Theme::isActive());

    QVERIFY(Theme::install());
    QVERIFY(Theme::isActive());
    QLineEdit edit;
    QCOMPARE(edit.palette().color(QPalette::Highlight),
             Theme::palette().color(QPalette::Highlight));
    QVERIFY(!qApp->styleSheet().isEmpty());

    // The spy starts after install, so only the two setActive calls are counted: false, then true.
    QSignalSpy spy(Theme::instance(), &Theme::activeChanged);
    Theme::setActive(false);
    QVERIFY(!Theme::isActive());
    QCOMPARE(QApplication::style()->name(), platformStyle);
    QCOMPARE(QApplication::palette().color(QPalette::Highlight),
             platformPalette.color(QPalette::Highlight));
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             platformPalette.color(QPalette::Window));
    QVERIFY(qApp->styleSheet().isEmpty());
    QCoreApplication::processEvents(); // widgets take the palette from posted events
    QCOMPARE(edit.palette().color(QPalette::Window), platformPalette.color(QPalette::Window));

    Theme::setActive(true);
    QVERIFY(Theme::isActive());
    QCoreApplication::processEvents();
    QCOMPARE(edit.palette().color(QPalette::Window), Theme::palette().color(QPalette::Window));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
}

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
