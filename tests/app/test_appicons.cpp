// The program's glyphs come from SVG resources: each one loads, and draws at every size the
// windows ask for.
#include "AppIcons.h"
#include "ShellMenu.h"

#include <QApplication>
#include <QFile>
#include <QSvgRenderer>
#include <QTest>

using AppIcons::Glyph;

namespace
{

QList<Glyph> everyGlyph()
{
    QList<Glyph> all;
    for (int i = 0; i <= int(Glyph::Backup); ++i)
        all << Glyph(i);
    return all;
}

// The rounded square under every glyph is opaque a little below its top edge, its corners
// are clear, and the white ink of the glyph shows somewhere.
void checkDrawn(const QImage &image, int size, const QByteArray &what)
{
    QVERIFY2(!image.isNull(), what);
    QCOMPARE(image.width(), size);
    QCOMPARE(image.height(), size);
    QVERIFY2(qAlpha(image.pixel(size / 2, size / 10)) == 255, what);
    QVERIFY2(qAlpha(image.pixel(0, 0)) == 0, what); // the square's rounded corner
    // Thin lines at 16 pixels are only partly white: lighter than the square is enough.
    const int background = QColor(image.pixel(size / 2, size / 10)).lightness();
    bool ink = false;
    for (int y = 0; y < size && !ink; ++y)
        for (int x = 0; x < size && !ink; ++x)
            ink = qAlpha(image.pixel(x, y)) == 255 &&
                  QColor(image.pixel(x, y)).lightness() > background + 50;
    QVERIFY2(ink, what);
}

} // namespace

class TestAppIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyResourceIsAValidSvg();
    void iconsAtTheSizesUsed_data();
    void iconsAtTheSizesUsed();
    void disabledIsFainter();
    void everyMenuEntrysIcon();
};

void TestAppIcons::everyResourceIsAValidSvg()
{
    QStringList seen;
    for (Glyph g : everyGlyph()) {
        const QString file = AppIcons::resourceOf(g);
        QVERIFY2(file.startsWith(":/icons/"), qPrintable(file));
        QVERIFY2(QFile::exists(file), qPrintable(file));
        QSvgRenderer svg(file);
        QVERIFY2(svg.isValid(), qPrintable(file));
        QCOMPARE(svg.viewBoxF(), QRectF(0, 0, 48, 48));
        seen << file;
    }
    seen.removeDuplicates();
    QCOMPARE(seen.size(), everyGlyph().size());
}

void TestAppIcons::iconsAtTheSizesUsed_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    // Menu entries, the window icon, the reminder, the button bar, the password windows.
    for (int size : {16, 28, 32, 40, 64, 72, 88})
        for (qreal ratio : {1.0, 2.0})
            QTest::addRow("%d px at %g", size, ratio) << size << ratio;
}

void TestAppIcons::iconsAtTheSizesUsed()
{
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    for (Glyph g : everyGlyph()) {
        const QByteArray what = AppIcons::resourceOf(g).toUtf8() + ' ' + QByteArray::number(size);
        const QPixmap pm = AppIcons::pixmap(g, size, ratio);
        QCOMPARE(pm.devicePixelRatio(), ratio);
        checkDrawn(pm.toImage(), qRound(size * ratio), what);
        const QIcon icon = AppIcons::icon(g);
        QVERIFY(!icon.isNull());
        checkDrawn(icon.pixmap(QSize(size, size) * ratio).toImage(), qRound(size * ratio), what);
    }
}

void TestAppIcons::disabledIsFainter()
{
    const QIcon icon = AppIcons::icon(Glyph::Venda);
    const QImage on = icon.pixmap(QSize(40, 40)).toImage();
    const QImage off = icon.pixmap(QSize(40, 40), QIcon::Disabled).toImage();
    QCOMPARE(qAlpha(on.pixel(20, 4)), 255);
    QVERIFY(qAlpha(off.pixel(20, 4)) > 0);
    QVERIFY(qAlpha(off.pixel(20, 4)) < 128);
}

void TestAppIcons::everyMenuEntrysIcon()
{
    int withIcon = 0;
    for (const ShellEntry &e : ShellMenu::entries()) {
        if (!e.icon)
            continue;
        ++withIcon;
        checkDrawn(AppIcons::icon(*e.icon).pixmap(QSize(40, 40)).toImage(), 40, e.name);
    }
    QVERIFY(withIcon >= 11); // the whole button bar
}

QTEST_MAIN(TestAppIcons)
#include "test_appicons.moc"
