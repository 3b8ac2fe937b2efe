// The "Back-up" window driven as the operator does: radio buttons, the two buttons, the boxes
// it shows and what ends up in the data folder.

#include "BackupTestUtil.h"
#include "Database.h"
#include "Query.h"
#include "QtDialogs.h"
#include "TFBackup.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace BackupTest;

namespace
{

// Exact text of the confirmation box shown before an automatic restore. Its caption in the tests
// is "Realizar Back-up automático?", the same wording as the backup question's text.
const QString restoreQuestion = QStringLiteral(
    "Se optar por sim o Banco de Dados será restaurado conforme a última versão do Back-up "
    "Automático.\nSe você tiver uma versão de Back-up Manual mais recente, é aconselhável "
    "restaurá-la ao invés do Automático.");
// Final error box after a restore from an operator-chosen file fails: damaged archive, file that
// cannot be replaced, or volumes out of order.
const QString manualFailure = QStringLiteral(
    "Não foi Possivel restaurar o Banco de dados.\nO arquivo de Back-up pode estar corrompido, "
    "ou o disco danificado.\nTente outro arquivo.");
// Error box when an automatic restore cannot proceed. For example, a fresh program folder holds no
// TB_Ridovid.bck.
const QString automaticFailure = QStringLiteral(
    "Não foi Possivel restaurar o Banco de dados automaticamente.\nTente de forma manual");

// The base's store in <tmp>/Loja/Tabelas, the program in <tmp>/programa, and the window over
// them.
class Fixture : public WindowFixture
{
public:
    // An empty argument selects <tmp>/programa as the automatic backup folder.
    // programFolderNotWritable passes a path under a regular file instead, so the window must fall
    // back. The mkpath always creates <tmp>/programa, whichever folder is chosen.
    explicit Fixture(const QString &programFolder = QString())
        : WindowFixture(kAgora, QStringLiteral("SUP"), QStringLiteral("Loja/Tabelas"))
    {
        QDir().mkpath(path(QStringLiteral("programa")));
        ctx.programFolder =
            programFolder.isEmpty() ? path(QStringLiteral("programa")) : programFolder;
    }
    // Destroys the window first, while the store and dialogs it was built over still exist.
    ~Fixture() override { w.reset(); }
    QString data() const { return path(QStringLiteral("Loja/Tabelas")); }
    // Resolves names against the store's root folder, so data() is <root>/Loja/Tabelas and
    // "programa" sits beside "Loja".
    QString path(const QString &name) const { return QDir(store.folder()).filePath(name); }

    // Builds and shows the window lazily on first use. startsClosedAndAutomatic depends on this:
    // the database is open before the first call and closed once the window exists.
    TFBackup &window()
    {
        if (!w) {
            w = std::make_unique<TFBackup>(ctx);
            w->show();
        }
        return *w;
    }
    // Both helpers go through window(), so they create the window if no test has done so yet.
    template <class T> T *child(const char *name) { return Gui::child<T>(window(), name); }
    void click(const char *name) { Gui::click(window(), name); }

    // Inserts through store.db() with bound values. As startsClosedAndAutomatic shows for a query,
    // this leaves a connection open that the window closes on its next activation.
    void addCustomer(int code, const QString &name)
    {
        Query q(store.db(), QStringLiteral("INSERT INTO tbCliente (Codigo, Nome) VALUES (:c, :n)"));
        q.bind(QStringLiteral("c"), code);
        q.bind(QStringLiteral("n"), name);
        q.exec();
    }
    // Names ordered by Codigo. After restoring a backup taken with only customer 1, a later
    // customer 2 is gone and the list is {"ANA"}.
    QStringList customers()
    {
        Query q(store.db(), QStringLiteral("SELECT Nome FROM tbCliente ORDER BY Codigo"));
        q.open();
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, QStringLiteral("Nome")).toString();
        return out;
    }
    // Closes every connection first, then maps each file name in the data folder (hidden ones
    // included, subfolders not) to its SHA-1. Two snapshots are equal only when the same names
    // hold the same bytes. That is how the failure tests show a restore left the store untouched.
    QMap<QString, QByteArray> snapshot()
    {
        store.db().closeAllConnections();
        QMap<QString, QByteArray> out;
        for (const QString &n : QDir(data()).entryList(QDir::Files | QDir::Hidden))
            out[n] = QCryptographicHash::hash(readFile(QDir(data()).filePath(n)),
                                              QCryptographicHash::Sha1);
        return out;
    }
    // (function, text, caption) of every box shown, in order.
    QStringList boxes() const
    {
        QStringList out;
        for (const auto &b : dialogs.boxes())
            out << b.function + QLatin1Char('|') + b.text + QLatin1Char('|') + b.caption;
        return out;
    }

    // Null until window() is first called.
    std::unique_ptr<TFBackup> w;
};

// Expected-value counterpart of Fixture::boxes().
QString box(const char *function, const QString &text, const QString &caption)
{
    return QLatin1String(function) + QLatin1Char('|') + text + QLatin1Char('|') + caption;
}

} // namespace

class TestFBackup : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so QStandardPaths resolves to test locations instead of the
    // user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void startsClosedAndAutomatic();
    void automaticBackupAndRestore();
    void answeringNoDoesNothing();
    void manualBackupAndRestore();
    void damagedArchive_data();
    void damagedArchive();
    void fileThatCannotBeReplaced();
    void automaticRestoreWithoutArchive();
    void volumesArePrompted();
    void cancelledVolumeKeepsOlderArchive();
    void volumePromptBox_data();
    void volumePromptBox();
    void cancelledRestoreChangesNothing();
    void volumesOutOfOrder();
    void programFolderNotWritable();
    void keyboardOnly();
};

// Creating the window closes the database, the Automatic choice starts checked, and the buttons
// carry '&' mnemonics (used in keyboardOnly).
void TestFBackup::startsClosedAndAutomatic()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    QVERIFY(f.store.db().isOpen());
    TFBackup &w = f.window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Back-up"));
    QVERIFY(!f.store.db().isOpen());
    QVERIFY(f.child<QRadioButton>("RbAutomatico")->isChecked());
    QCOMPARE(f.child<QPushButton>("BTBackup")->text(), QStringLiteral("&Back-up"));
    QCOMPARE(f.child<QPushButton>("BtRestaura")->text(), QStringLiteral("&Restaura"));
    // Every activation closes the connections a window opened meanwhile.
    f.customers();
    QVERIFY(f.store.db().isOpen());
    // Sent directly to the window so no real focus change from the window system is needed.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    QVERIFY(!f.store.db().isOpen());
}

// Automatic backup writes TB_Ridovid.bck into the program folder after one question. The restore
// then drops the customer added after the backup.
void TestFBackup::automaticBackupAndRestore()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    f.dialogs.answerYes();
    f.click("BTBackup");
    const QString program = f.path(QStringLiteral("programa"));
    QCOMPARE(f.boxes(),
             QStringList({box("question", "Realizar Back-up automático?", "Back-up Automático"),
                          box("message", QStringLiteral("Arquivo gravado em\n\"%1\"").arg(program),
                              "Back-up automático efetuado")}));
    // The success box must carry the information icon kind, not just the right text.
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Information);
    QVERIFY(parseArchiveFiles(program + QStringLiteral("/TB_Ridovid.bck")).ok);
    // Progress ends at 100, and the button is enabled again after the run.
    QCOMPARE(f.child<QProgressBar>("Gauge1")->value(), 100);
    QVERIFY(f.child<QPushButton>("BTBackup")->isEnabled());

    f.addCustomer(2, QStringLiteral("BIA"));
    f.dialogs.clear();
    f.dialogs.answerYes();
    f.click("BtRestaura");
    QCOMPARE(
        f.boxes(),
        QStringList({box("question", restoreQuestion, "Realizar Back-up automático?"),
                     box("message", "Back-up restaurado com sucesso.", "Back-up Restaurado")}));
    QCOMPARE(f.customers(), QStringList{"ANA"});
    QVERIFY(f.child<QPushButton>("BtRestaura")->isEnabled());
}

// Answering No to both questions must show only those two questions, change no customers, and
// leave the archive byte for byte as it was.
void TestFBackup::answeringNoDoesNothing()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    f.dialogs.answerYes();
    f.click("BTBackup");
    const QByteArray archive = readFile(f.path(QStringLiteral("programa/TB_Ridovid.bck")));
    f.addCustomer(2, QStringLiteral("BIA"));
    f.dialogs.clear();
    // Queued answers are consumed in order: this No goes to the restore question, the next one to
    // the backup question.
    f.dialogs.answerNo();
    f.click("BtRestaura");
    f.dialogs.answerNo();
    f.click("BTBackup");
    QCOMPARE(f.dialogs.boxes().size(), 2);
    QCOMPARE(f.customers(), QStringList({"ANA", "BIA"}));
    QCOMPARE(readFile(f.path(QStringLiteral("programa/TB_Ridovid.bck"))), archive);
}

void TestFBackup::manualBackupAndRestore()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    f.click("RbManual");
    // A name without extension gets ".bck".
    f.dialogs.answer(f.path(QStringLiteral("copias-manual")));
    f.click("BTBackup");
    QCOMPARE(f.boxes(),
             QStringList({box("saveFile", "Back-up", "Back-up"),
                          box("message", "Back-up efetuado com sucesso.", "Back-up efetuado")}));
    QVERIFY(parseArchiveFiles(f.path(QStringLiteral("copias-manual.bck"))).ok);

    // Cancelling the file dialog does nothing.
    f.dialogs.clear();
    // An empty path stands for Cancel in the save and open dialogs. Each click then shows only its
    // file dialog, two boxes in all.
    f.dialogs.answer(QString());
    f.click("BTBackup");
    f.dialogs.answer(QString());
    f.click("BtRestaura");
    QCOMPARE(f.dialogs.boxes().size(), 2);

    f.addCustomer(2, QStringLiteral("BIA"));
    f.dialogs.clear();
    f.dialogs.answer(f.path(QStringLiteral("copias-manual.bck")));
    f.click("BtRestaura");
    QCOMPARE(f.boxes(), QStringList({box("openFile", "Restaurando Back-up", "Restaurando Back-up"),
                                     box("message", "Back-up restaurado com sucesso.",
                                         "Back-up Restaurado")}));
    QCOMPARE(f.customers(), QStringList{"ANA"});
}

// Three ways to spoil the archive: one changed byte inside a piece, a file cut to 11 bytes, or
// plain text.
void TestFBackup::damagedArchive_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("broken piece") << "piece";
    QTest::newRow("header cut short") << "header";
    QTest::newRow("not an archive") << "text";
}

// Each damage must make a manual restore fail with two error boxes, leaving data files and
// customers exactly as before.
void TestFBackup::damagedArchive()
{
    QFETCH(QString, damage);
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    f.click("RbManual");
    const QString archive = f.path(QStringLiteral("copia.bck"));
    f.dialogs.answer(archive);
    f.click("BTBackup");
    QByteArray bytes = readFile(archive);
    const Archive parsed = parseArchive({bytes});
    // The first piece of the last entry, as parseArchive located it in the written bytes.
    const Piece &p = parsed.entries.last().pieces.first();
    if (damage == QLatin1String("piece"))   // the check value, which inflate never ignores
        bytes[p.offset + 4 + p.length - 1] ^= 0x24;
    else if (damage == QLatin1String("header"))
        bytes.truncate(11);
    else
        bytes = "Isto não é um Back-up.";
    // The spoiled bytes replace the archive in place, under the same name the restore will be
    // given.
    writeFile(archive, bytes);

    f.addCustomer(2, QStringLiteral("BIA"));
    // Taken after customer 2 is added, so a restore that went through would change it.
    const auto before = f.snapshot();
    f.dialogs.clear();
    f.dialogs.answer(archive);
    f.click("BtRestaura");
    QCOMPARE(f.boxes(),
             QStringList({box("openFile", "Restaurando Back-up", "Restaurando Back-up"),
                          box("message", "Não foi possível realizar o Back-up.", "Atenção"),
                          box("message", manualFailure, "A Restauração Falhou")}));
    QCOMPARE(f.dialogs.boxes()[1].kind, Dialogs::Kind::Error);
    QCOMPARE(f.dialogs.boxes()[2].kind, Dialogs::Kind::Error);
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.customers(), QStringList({"ANA", "BIA"}));

    // A back-up that stops before the archiver runs is still reported, though the archiver
    // still holds the error of the damaged archive.
    f.dialogs.clear();
    // copia.bck is a file, so nothing can be saved beneath it and the backup fails before any
    // archive is written.
    f.dialogs.answer(f.path(QStringLiteral("copia.bck/nova.bck")));
    f.click("BTBackup");
    QCOMPARE(f.boxes(), QStringList({box("saveFile", "Back-up", "Back-up"),
                                     box("message", "Não foi possível realizar o Back-up.",
                                         "Atenção")}));
    // The button must come back enabled even after this early failure.
    QVERIFY(f.child<QPushButton>("BTBackup")->isEnabled());
}

// Backup of a 254-character file name succeeds, but the restore must fail and roll back every
// file, as the snapshot comparison shows.
void TestFBackup::fileThatCannotBeReplaced()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    // A name so long that it cannot be renamed aside while the restored copy is put in place.
    const QString longName = QString(250, QLatin1Char('a')) + QStringLiteral(".bin");
    writeFile(f.data() + QLatin1Char('/') + longName, "antes");
    f.click("RbManual");
    const QString archive = f.path(QStringLiteral("copia.bck"));
    f.dialogs.answer(archive);
    f.click("BTBackup");
    QCOMPARE(f.boxes().last(),
             box("message", "Back-up efetuado com sucesso.", "Back-up efetuado"));

    f.addCustomer(2, QStringLiteral("BIA"));
    const auto before = f.snapshot();
    f.dialogs.clear();
    f.dialogs.answer(archive);
    f.click("BtRestaura");
    QCOMPARE(f.boxes(),
             QStringList({box("openFile", "Restaurando Back-up", "Restaurando Back-up"),
                          box("message", "Não foi possível realizar o Back-up.", "Atenção"),
                          box("message", manualFailure, "A Restauração Falhou")}));
    QCOMPARE(f.snapshot(), before);
    QVERIFY(f.child<QPushButton>("BtRestaura")->isEnabled());
}

// A fresh fixture has no automatic archive, so answering Yes leads straight to the automatic
// failure box.
void TestFBackup::automaticRestoreWithoutArchive()
{
    Fixture f;
    f.dialogs.answerYes();
    f.click("BtRestaura");
    QCOMPARE(f.boxes(),
             QStringList({box("question", restoreQuestion, "Realizar Back-up automático?"),
                          box("message", automaticFailure, "A Restauração Falhou")}));
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Error);
}

// Two million random bytes make the archive span volumes. Here that means a single prompt for disk
// 2 and the file TB_Ridovid.002.
void TestFBackup::volumesArePrompted()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    const QByteArray photos = randomBytes(2000000, 5);
    writeFile(f.data() + QStringLiteral("/fotos.bin"), photos);
    TFBackup &w = f.window();
    // While the operator looks at the volume prompt the window is at work.
    QStringList seen;
    // Runs while each box is shown. For volume prompts only, it records backup enabled, restore
    // enabled, progress started, and whether close() was accepted.
    f.dialogs.onBox = [&](const ScriptedDialogs::Box &b) {
        if (!b.text.startsWith(QLatin1String("Please insert disk")))
            return;
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(f.child<QPushButton>("BTBackup")->isEnabled())
                    .arg(f.child<QPushButton>("BtRestaura")->isEnabled())
                    .arg(f.child<QProgressBar>("Gauge1")->value() > 0)
                    .arg(w.close());
    };
    // The first Yes answers the backup question; the second is OK on the disk 2 prompt.
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    f.click("BTBackup");
    const QString prompt = QStringLiteral("Please insert disk 2 and click OK to continue.");
    // Question, volume prompt, success box: one prompt means exactly two volumes.
    QCOMPARE(f.dialogs.boxes().size(), 3);
    // The volume prompt is an information box with OK and Cancel.
    QCOMPARE(f.boxes()[1], box("okCancel", prompt, "Informação"));
    QCOMPARE(f.dialogs.boxes()[1].kind, Dialogs::Kind::Information);
    QCOMPARE(f.dialogs.boxes()[2].caption, QStringLiteral("Back-up automático efetuado"));
    // "0 0 1 0": both buttons disabled, progress under way, and close() refused while the volume
    // prompt is open.
    QCOMPARE(seen, QStringList{"0 0 1 0"});
    // Still visible because close() was refused during the prompt.
    QVERIFY(w.isVisible());
    QVERIFY(QFile::exists(f.path(QStringLiteral("programa/TB_Ridovid.002"))));

    f.addCustomer(2, QStringLiteral("BIA"));
    // Shrinks fotos.bin so the final check proves the restore brought back all two million bytes.
    writeFile(f.data() + QStringLiteral("/fotos.bin"), "outra");
    f.dialogs.clear();
    seen.clear();
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    f.click("BtRestaura");
    QCOMPARE(
        f.boxes(),
        QStringList({box("question", restoreQuestion, "Realizar Back-up automático?"),
                     box("okCancel", prompt, "Informação"),
                     box("message", "Back-up restaurado com sucesso.", "Back-up Restaurado")}));
    QCOMPARE(seen, QStringList{"0 0 1 0"});
    QCOMPARE(f.customers(), QStringList{"ANA"});
    QVERIFY(readFile(f.data() + QStringLiteral("/fotos.bin")) == photos);
}

// Cancelling the volume prompt during a second backup must leave the first archive intact. No
// success or error box appears, and only the first backup's two files remain in the program
// folder.
void TestFBackup::cancelledVolumeKeepsOlderArchive()
{
    Fixture f;
    writeFile(f.data() + QStringLiteral("/fotos.bin"), randomBytes(2000000, 6));
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    f.click("BTBackup");
    const QString archive = f.path(QStringLiteral("programa/TB_Ridovid.bck"));
    const QByteArray older = readFile(archive);

    f.addCustomer(1, QStringLiteral("ANA"));
    f.dialogs.clear();
    f.dialogs.answerYes();
    f.dialogs.answerNo(); // Cancel on the volume prompt
    f.click("BTBackup");
    QCOMPARE(f.dialogs.boxes().size(), 2); // no success box, no error box
    QCOMPARE(readFile(archive), older);
    QCOMPARE(QDir(f.path(QStringLiteral("programa"))).entryList(QDir::Files | QDir::Hidden),
             QStringList({"TB_Ridovid.002", "TB_Ridovid.bck"}));
    QVERIFY(f.child<QPushButton>("BTBackup")->isEnabled());
    QVERIFY(f.child<QPushButton>("BtRestaura")->isEnabled());
}

// One row per button on the volume prompt.
void TestFBackup::volumePromptBox_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Exercises the real QtDialogs through the Dialogs interface. A zero-delay timer fires once the
// message box's own event loop is running, records its text, title, icon and buttons, then clicks
// OK or Cancel.
void TestFBackup::volumePromptBox()
{
    // The real box, as the operator gets it: information icon, OK and Cancel.
    QFETCH(bool, ok);
    QtDialogs qtDialogs(QStringLiteral("QUILON RIDOVID & ZOZIRU"));
    Dialogs &dialogs = qtDialogs;
    QString seen;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            // Closing an unexpected modal keeps the test from hanging. seen then stays empty, so
            // the comparison fails.
            if (modal)
                modal->close(); // not the box expected: the comparison below fails
            return;
        }
        seen = QStringLiteral("%1|%2|%3|%4")
                   .arg(box->text(), box->windowTitle())
                   .arg(int(box->icon()))
                   .arg(int(box->standardButtons()));
        QTest::mouseClick(box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel),
                          Qt::LeftButton);
    });
    const QString text = QStringLiteral("Please insert disk 2 and click OK to continue.");
    // okCancel returns true for OK and false for Cancel, matching the button clicked.
    QCOMPARE(dialogs.okCancel(text, QStringLiteral("Informação")), ok);
    QCOMPARE(seen, QStringLiteral("%1|Informação|%2|%3")
                       .arg(text)
                       .arg(int(QMessageBox::Information))
                       .arg(int(QMessageBox::Ok | QMessageBox::Cancel)));
}

// Three million random bytes give three volumes. The restore gets OK for disk 2 and Cancel for
// disk 3.
void TestFBackup::cancelledRestoreChangesNothing()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    writeFile(f.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 7));
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    f.click("BTBackup");
    QVERIFY(QFile::exists(f.path(QStringLiteral("programa/TB_Ridovid.003"))));

    f.addCustomer(2, QStringLiteral("BIA"));
    writeFile(f.data() + QStringLiteral("/fotos.bin"), "outra");
    const auto before = f.snapshot();
    f.dialogs.clear();
    f.dialogs.answerYes();
    f.dialogs.answerYes();  // OK for volume 2
    f.dialogs.answer(false); // Cancel for volume 3
    f.click("BtRestaura");
    const QString prompt = QStringLiteral("Please insert disk %1 and click OK to continue.");
    QCOMPARE(f.boxes(),
             QStringList({box("question", restoreQuestion, "Realizar Back-up automático?"),
                          box("okCancel", prompt.arg(2), "Informação"),
                          box("okCancel", prompt.arg(3), "Informação"),
                          box("message",
                              "Restauração cancelada.\nO banco de dados não foi alterado.",
                              "Restauração cancelada")}));
    // Cancelling is reported with an information box, not an error.
    QCOMPARE(f.dialogs.boxes().last().kind, Dialogs::Kind::Information);
    // Data files, customers, and the Loja folder (which holds only Tabelas again) must all match
    // their state before the restore.
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.customers(), QStringList({"ANA", "BIA"}));
    // The temporary folder went with the cancel.
    QCOMPARE(QDir(f.path(QStringLiteral("Loja"))).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::NoDotAndDotDot),
             QStringList{"Tabelas"});
    QVERIFY(f.child<QPushButton>("BtRestaura")->isEnabled());
}

// Swapping copia.002 and copia.003 after a manual backup makes the restore fail at the first disk
// it checks. Only the disk 2 prompt appears before the two error boxes.
void TestFBackup::volumesOutOfOrder()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    writeFile(f.data() + QStringLiteral("/fotos.bin"), randomBytes(3000000, 8));
    f.click("RbManual");
    const QString archive = f.path(QStringLiteral("copia.bck"));
    f.dialogs.answer(archive);
    f.dialogs.answerYes();
    f.dialogs.answerYes();
    f.click("BTBackup");
    // The second and third volumes change places.
    const QString second = f.path(QStringLiteral("copia.002")),
                  third = f.path(QStringLiteral("copia.003"));
    const QByteArray bytes = readFile(second);
    writeFile(second, readFile(third));
    writeFile(third, bytes);

    f.addCustomer(2, QStringLiteral("BIA"));
    const auto before = f.snapshot();
    f.dialogs.clear();
    f.dialogs.answer(archive);
    // Only one answer is queued for prompts because the wrong disk 2 is rejected before disk 3 is
    // asked for.
    f.dialogs.answerYes(); // OK for volume 2, which is the third one
    f.click("BtRestaura");
    QCOMPARE(f.boxes(),
             QStringList({box("openFile", "Restaurando Back-up", "Restaurando Back-up"),
                          box("okCancel",
                              "Please insert disk 2 and click OK to continue.", "Informação"),
                          box("message", "Não foi possível realizar o Back-up.", "Atenção"),
                          box("message", manualFailure, "A Restauração Falhou")}));
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.customers(), QStringList({"ANA", "BIA"}));
    QCOMPARE(QDir(f.path(QStringLiteral("Loja"))).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::NoDotAndDotDot),
             QStringList{"Tabelas"});
}

// "arquivo" is a regular file, so arquivo/programa cannot be created. The automatic backup goes to
// the Loja folder instead, the box names that folder, and the restore finds the archive there.
void TestFBackup::programFolderNotWritable()
{
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("arquivo")), "x");
    Fixture f(elsewhere.filePath(QStringLiteral("arquivo/programa")));
    f.dialogs.answerYes();
    f.click("BTBackup");
    QCOMPARE(f.boxes().last(),
             box("message",
                 QStringLiteral("Arquivo gravado em\n\"%1\"").arg(f.path(QStringLiteral("Loja"))),
                 "Back-up automático efetuado"));
    QVERIFY(parseArchiveFiles(f.path(QStringLiteral("Loja/TB_Ridovid.bck"))).ok);

    f.dialogs.clear();
    f.dialogs.answerYes();
    f.click("BtRestaura");
    QCOMPARE(f.boxes().last(),
             box("message", "Back-up restaurado com sucesso.", "Back-up Restaurado"));
}

// A manual backup and its restore from the keyboard alone: Space on "Manual", which has the
// focus, then the two buttons by their Alt letters.
void TestFBackup::keyboardOnly()
{
    Fixture f;
    f.addCustomer(1, QStringLiteral("ANA"));
    // The window must be active for key presses and Alt mnemonics to reach it.
    QVERIFY(Gui::showActive(f.window()));
    QVERIFY(f.child<QRadioButton>("RbAutomatico")->isChecked());
    // Focus starts on Manual while Automatic is checked, so a single Space switches the choice.
    QCOMPARE(Gui::focusedName(), QStringLiteral("RbManual"));
    Gui::key(Qt::Key_Space);
    QVERIFY(f.child<QRadioButton>("RbManual")->isChecked());
    f.dialogs.answer(f.path(QStringLiteral("copia.bck")));
    // Alt+B comes from "&Back-up"; Alt+R below comes from "&Restaura".
    QVERIFY(Gui::mnemonic(f.window(), Qt::Key_B, "BTBackup"));
    QCOMPARE(f.boxes(),
             QStringList({box("saveFile", "Back-up", "Back-up"),
                          box("message", "Back-up efetuado com sucesso.", "Back-up efetuado")}));
    QVERIFY(parseArchiveFiles(f.path(QStringLiteral("copia.bck"))).ok);

    f.addCustomer(2, QStringLiteral("BIA"));
    f.dialogs.clear();
    f.dialogs.answer(f.path(QStringLiteral("copia.bck")));
    QVERIFY(Gui::mnemonic(f.window(), Qt::Key_R, "BtRestaura"));
    QCOMPARE(f.boxes(), QStringList({box("openFile", "Restaurando Back-up", "Restaurando Back-up"),
                                     box("message", "Back-up restaurado com sucesso.",
                                         "Back-up Restaurado")}));
    QCOMPARE(f.customers(), QStringList{"ANA"});
    // When semSurpresas() returns false, QVERIFY2 prints surpresas() as the failure message.
    QVERIFY2(f.semSurpresas(), qPrintable(f.surpresas()));
}

// Creates the QApplication and runs the private slots in declaration order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFBackup)
#include "test_fbackup.moc"
