/*
 * Exercises TF_LogoEmpresa, the window that loads a picture file into the logo table, over a
 * FinanceFixture whose dialog recorder answers the open-file prompt with a prepared path and the
 * questions from queued replies. The helpers draw a small white picture with a coloured centre,
 * encode it in a chosen format and write it to a temporary folder. The colour read back at the
 * centre of the stored blob then shows which picture was kept. The tests cover each accepted
 * format, unreadable or missing files, a cancelled prompt, deletion, leaving with a change, a
 * failing save, keyboard use and the opener.
 */
#include "FinanceFixture.h"

#include "Formats.h"
#include "Report.h"
#include "SettingsWindows.h"
#include "TF_LogoEmpresa.h"
#include "TForm2.h"
#include "Table.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

// The logo window: pictures in, pictures refused, the row deleted, leaving with a change.
namespace
{

// The message expected after a save that succeeded; refusedSave checks that it does not appear
// when the save fails.
const QString kReinicie =
    QStringLiteral("Reinicie o programa Quilon Ordem de Serviço para que tenha efeito!");

// A small picture with a mark of its colour, so that two pictures are told apart.
QImage picture(QColor color, QSize size = QSize(24, 20))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Leaves a 2-pixel white border: on 24x20 the colour spans x 2..21 and y 2..17.
    p.fillRect(2, 2, size.width() - 4, size.height() - 4, color);
    return img;
}

QByteArray bytes(const QImage &img, const char *format)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    // Encodes into memory in the named format, for example "PNG" or "JPEG".
    img.save(&b, format);
    return out;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // qFatal stops the whole run, since every later check would only be about the missing file.
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(data);
    return path;
}

QColor centre(const QImage &img)
{
    // Uses integer halves: on 24x20 it reads pixel (12,10), inside the coloured area.
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

QImage storedLogo(FinanceFixture &f)
{
    // QImage::fromData gives a null image for empty bytes, so a missing row reads as a null
    // picture.
    return QImage::fromData(f.sql("select Logo from logo").toByteArray());
}

} // namespace

class TestLogo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formats::installBrazilianLocale(); }
    void insertAndSave_data();
    void insertAndSave();
    void unreadableFileKeepsTheOldLogo_data();
    void unreadableFileKeepsTheOldLogo();
    void cancelledDialogChangesNothing();
    void deleteRemovesTheBackgroundPathToo();
    void leavingAsks();
    void refusedSave();
    void keyboardOnly();
    void opener();
};

void TestLogo::insertAndSave_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bitmap") << "logo.bmp" << QByteArray("BMP");
    QTest::newRow("png") << "logo.png" << QByteArray("PNG");
    QTest::newRow("jpeg") << "logo.jpg" << QByteArray("JPEG");
}

void TestLogo::insertAndSave()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    FinanceFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, file, bytes(picture(Qt::blue), format.constData()));
    TF_LogoEmpresa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Logomarca"));
    QVERIFY(!child<QPushButton>(w, "btnGravar")->isEnabled());
    QVERIFY(w.imagem().isNull());
    QVERIFY(TF_LogoEmpresa::filtroImagens().contains(QLatin1String("*.bmp")));
    QVERIFY(TF_LogoEmpresa::filtroImagens().contains(QLatin1String("*.png")));
    QVERIFY(TF_LogoEmpresa::filtroImagens().contains(QLatin1String("*.jpg")));

    // The queued path becomes the answer to the open-file prompt that btnInserirLogo raises.
    f.dialogs.answer(path);
    click(w, "btnInserirLogo");
    QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("openFile"));
    QCOMPARE(w.imagem().size(), QSize(24, 20));
    QVERIFY(!child<QLabel>(w, "DBImage1")->pixmap().isNull());
    QVERIFY(child<QPushButton>(w, "btnGravar")->isEnabled());
    // Inserting only fills the preview and enables Gravar; the table stays empty until Gravar is
    // clicked.
    QCOMPARE(f.count("logo"), 0);

    click(w, "btnGravar");
    QCOMPARE(f.dialogs.lastText(), kReinicie);
    QVERIFY(!child<QPushButton>(w, "btnGravar")->isEnabled());
    QCOMPARE(f.count("logo"), 1);
    const QImage guardado = storedLogo(f);
    QCOMPARE(guardado.size(), QSize(24, 20));
    // JPEG is lossy, so the colour may be up to 15 off: blue near 255 and red near 0.
    QVERIFY(qAbs(centre(guardado).blue() - 255) < 16 && centre(guardado).red() < 16);

    // The printed receipts take it.
    TForm2 form(f.store.db());
    form.abrirLogo();
    const DocItem *impresso =
        form.QuickRep2().layout(QDateTime::currentDateTime()).pages[0].first("QRDBImage3");
    QVERIFY(impresso);
    QCOMPARE(impresso->image.size(), QSize(24, 20));
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestLogo::unreadableFileKeepsTheOldLogo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text named .bmp") << "logo.bmp" << QByteArray("isto não é uma imagem");
    // The first 30 bytes of a valid PNG, cut before the picture data ends.
    QTest::newRow("cut png") << "logo.png" << bytes(picture(Qt::red), "PNG").left(30);
    // An empty name means a path in the folder that is never written.
    QTest::newRow("missing file") << "" << QByteArray();
}

void TestLogo::unreadableFileKeepsTheOldLogo()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    FinanceFixture f;
    QTemporaryDir dir;
    const QString path =
        file.isEmpty() ? dir.filePath(QStringLiteral("sumiu.bmp")) : writeFile(dir, file, content);
    f.store.insert("logo", {{"Logo", bytes(picture(Qt::green), "PNG")}});
    TF_LogoEmpresa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(centre(w.imagem()).green(), 255);

    f.dialogs.answer(path);
    click(w, "btnInserirLogo");
    // The error names the file; the old green picture stays shown, and Gravar writes it again
    // without adding a row.
    QCOMPARE(f.dialogs.boxes().last().function, QStringLiteral("error"));
    QVERIFY(f.dialogs.lastText().contains(QFileInfo(path).fileName()));
    QCOMPARE(centre(w.imagem()).green(), 255);
    click(w, "btnGravar");
    QCOMPARE(f.dialogs.lastText(), kReinicie);
    QCOMPARE(centre(storedLogo(f)).green(), 255);
    QCOMPARE(f.count("logo"), 1);
}

void TestLogo::cancelledDialogChangesNothing()
{
    FinanceFixture f;
    f.store.insert("logo", {{"Logo", bytes(picture(Qt::green), "PNG")}});
    TF_LogoEmpresa w(f.ctx);
    QVERIFY(showActive(w));
    // An empty answer is how a cancelled prompt is recorded.
    f.dialogs.answer(QString());
    click(w, "btnInserirLogo");
    // "Gravar" is offered either way; there is nothing to ask about when leaving.
    QVERIFY(child<QPushButton>(w, "btnGravar")->isEnabled());
    QCOMPARE(centre(w.imagem()).green(), 255);
    f.dialogs.clear();
    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY(f.dialogs.boxes().isEmpty());
    QCOMPARE(centre(storedLogo(f)).green(), 255);
}

void TestLogo::deleteRemovesTheBackgroundPathToo()
{
    FinanceFixture f;
    f.store.insert("logo", {{"Logo", bytes(picture(Qt::green), "PNG")},
                            {"LogoCaminho", "C:\\Imagens\\fundo.jpg"}});
    TF_LogoEmpresa w(f.ctx);
    QVERIFY(showActive(w));
    f.dialogs.answerNo();
    click(w, "btnDeletarLogo");
    QCOMPARE(f.dialogs.lastText(), QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"));
    QCOMPARE(f.dialogs.boxes().last().caption, QStringLiteral("Exclusão"));
    QCOMPARE(f.count("logo"), 1);
    f.dialogs.answerYes();
    click(w, "btnDeletarLogo");
    QCOMPARE(f.count("logo"), 0);
    QCOMPARE(f.sql("select count(*) from logo where LogoCaminho is not null").toInt(), 0);
    QVERIFY(w.imagem().isNull());
    QVERIFY(child<QPushButton>(w, "btnInserirLogo")->isEnabled());
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestLogo::leavingAsks()
{
    FinanceFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "novo.png", bytes(picture(Qt::blue), "PNG"));
    f.store.insert("logo", {{"Logo", bytes(picture(Qt::green), "PNG")}});
    {
        TF_LogoEmpresa w(f.ctx);
        QVERIFY(showActive(w));
        f.dialogs.answer(path);
        click(w, "btnInserirLogo");
        f.dialogs.answerNo();
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(f.dialogs.lastText(), QStringLiteral("Deseja salvar as alterações?"));
        QCOMPARE(centre(storedLogo(f)).green(), 255);
    }
    {
        TF_LogoEmpresa w(f.ctx);
        QVERIFY(showActive(w));
        f.dialogs.answer(path);
        click(w, "btnInserirLogo");
        f.dialogs.answerYes();
        w.close();
        QVERIFY(!w.isVisible());
        // Blue at the centre shows that the second window's Yes replaced the green picture.
        QCOMPARE(centre(storedLogo(f)).blue(), 255);
    }
    QVERIFY(f.dialogs.unexpected().isEmpty());
}

void TestLogo::refusedSave()
{
    FinanceFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "novo.png", bytes(picture(Qt::blue), "PNG"));
    TF_LogoEmpresa w(f.ctx);
    QVERIFY(showActive(w));
    f.dialogs.answer(path);
    click(w, "btnInserirLogo");
    // The table is dropped after the insert and before Gravar, so only the save fails.
    f.store.db().exec(QStringLiteral("drop table logo"));
    f.dialogs.clear();
    click(w, "btnGravar");
    // The failure is told; no restart message for a logo that was not saved.
    QCOMPARE(f.dialogs.boxes().size(), 1);
    QCOMPARE(f.dialogs.boxes().first().function, QStringLiteral("error"));
    // The table was empty, so the pending row is an insert and stays in Insert after the failure.
    QCOMPARE(w.tabela()->state(), Table::State::Insert);
    QVERIFY(child<QPushButton>(w, "btnGravar")->isEnabled());
    f.dialogs.answerNo();
    w.close();
}

void TestLogo::keyboardOnly()
{
    FinanceFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "logo.bmp", bytes(picture(Qt::blue), "BMP"));
    TF_LogoEmpresa w(f.ctx);
    QVERIFY(showActive(w));
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnInserirLogo"));
    f.dialogs.answer(path);
    // Space activates the focused button, here the insert button that has the focus when the
    // window opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(w.imagem().size(), QSize(24, 20));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "btnGravar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(f.dialogs.lastText(), kReinicie);
    QCOMPARE(storedLogo(f).size(), QSize(24, 20));
}

void TestLogo::opener()
{
    FinanceFixture f;
    bool visto = false;
    // Runs on the TF_LogoEmpresa that abrirLogoMarca opens, checks the open table and the Tool
    // flag, then closes it so the opener returns.
    whenOpen<TF_LogoEmpresa>(nullptr, [&](TF_LogoEmpresa *w) {
        QVERIFY(w->tabela()->isOpen());
        QVERIFY(w->windowFlags().testFlag(Qt::Tool));
        visto = true;
        w->close();
    });
    SettingsWindows::abrirLogoMarca(f.ctx, nullptr);
    QVERIFY(visto);
}

QTEST_MAIN(TestLogo)
#include "test_logo.moc"
