// The program's own files in the user's folder, and the one copy of an earlier version's files
// from the executable's folder and the data folder.
#include "ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

void write(const QString &path, const QByteArray &bytes)
{
    // Creates the missing parent folders first, so paths such as "dados/lista_saida.txt" can be
    // written in an empty temporary root.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Inside this helper, a failed QVERIFY only returns from write. The failure is still recorded
    // against the running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as the marker "(ausente)", which never equals any
    // expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

} // namespace

class TestProgramFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so the user's real configuration
        // folder is never touched.
        QStandardPaths::setTestModeEnabled(true);
        // The organization and application names decide the AppConfigLocation that folder() is
        // compared with.
        QCoreApplication::setOrganizationName(QStringLiteral("Quilon"));
        QCoreApplication::setApplicationName(QStringLiteral("Quilon"));
    }
    void theUsersConfigurationFolder();
    void adopt_data();
    void adopt();
    void onlyOnce();
    void anErrorIsToldAndTriedAgain();
};

void TestProgramFiles::theUsersConfigurationFolder()
{
    const QString pasta = ProgramFiles::folder();
    QCOMPARE(pasta, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    // The test expects the folder to exist once folder() has returned.
    QVERIFY(QFileInfo(pasta).isDir());
    QCOMPARE(ProgramFiles::configIni(QStringLiteral("/x/y")), QStringLiteral("/x/y/CONFIG.INI"));
    // Only these five names, spelled exactly like this, count as the program's own files.
    QCOMPARE(ProgramFiles::ownFiles(),
             (QStringList{"CONFIG.INI", "lista_receber.txt", "receber_credor.txt",
                          "lista_saida.txt", "lista_credor.txt"}));
}

// Files as "folder/name=content"; folders: "dados" (the old data folder), "programa" (the
// old executable's folder), "novo" (the user's folder).
void TestProgramFiles::adopt_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after"); // what "novo" then holds
    QTest::addColumn<int>("copied");

    QTest::newRow("nothing old") << QStringList{} << QStringList{} << 0;
    QTest::newRow("CONFIG.INI beside the program, lists in the data folder")
        << QStringList{"programa/CONFIG.INI=[EMPRESA]\r\nNOME=LOJA\r\n",
                       "dados/lista_saida.txt=CEMIG\n", "dados/lista_credor.txt=LUZ\n",
                       "dados/lista_receber.txt=ANA\n", "dados/receber_credor.txt=B\n"}
        << QStringList{"CONFIG.INI=[EMPRESA]\r\nNOME=LOJA\r\n", "lista_saida.txt=CEMIG\n",
                       "lista_credor.txt=LUZ\n", "lista_receber.txt=ANA\n",
                       "receber_credor.txt=B\n"}
        << 5;
    // Both folders hold lista_saida.txt. The data folder comes first in the list of sources, and
    // its copy is the one taken.
    QTest::newRow("the data folder's list wins over the program folder's")
        << QStringList{"programa/lista_saida.txt=VELHA\n", "dados/lista_saida.txt=NOVA\n"}
        << QStringList{"lista_saida.txt=NOVA\n"} << 1;
    // CONFIG.INI already in the user's folder is not overwritten. The empty lista_saida.txt is
    // still copied, so the count is 1.
    QTest::newRow("a file the user's folder holds is kept")
        << QStringList{"novo/CONFIG.INI=[EMPRESA]\nNOME=ATUAL\n",
                       "programa/CONFIG.INI=[EMPRESA]\nNOME=ANTIGA\n",
                       "dados/lista_saida.txt="}
        << QStringList{"CONFIG.INI=[EMPRESA]\nNOME=ATUAL\n", "lista_saida.txt="} << 1;
    // A lowercase config.ini and names outside ownFiles are not adopted.
    QTest::newRow("other files stay behind")
        << QStringList{"dados/quilon.sqlite=x", "programa/TB_Ridovid.bck=y",
                       "programa/config.ini=minusculas"}
        << QStringList{} << 0;
}

void TestProgramFiles::adopt()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, copied);
    QTemporaryDir raiz;
    for (const QString &f : before) {
        // The first '=' separates path from content. Paths hold no '=', while content may, as in
        // "NOME=LOJA".
        const qsizetype eq = f.indexOf(u'=');
        write(raiz.filePath(f.left(eq)), f.mid(eq + 1).toUtf8());
    }
    // Each row keeps its settings file inside its own temporary root, so the run-once record from
    // one row cannot stop another.
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    const QString novo = raiz.filePath("novo");
    const ProgramFiles::Adoption a = ProgramFiles::adoptOldFiles(
        novo, {raiz.filePath("dados"), raiz.filePath("programa")}, settings);
    QCOMPARE(a.errors, QStringList());
    QCOMPARE(a.copied.size(), copied);
    QStringList held;
    // Listed by name, and the expected list is sorted too, so the comparison does not depend on
    // the order of the data rows.
    for (const QFileInfo &fi : QDir(novo).entryInfoList(QDir::Files, QDir::Name))
        held << fi.fileName() + u'=' + QString::fromUtf8(read(fi.filePath()));
    QStringList esperado = after;
    esperado.sort();
    QCOMPARE(held, esperado);
    // Every reported path points to the new copy in the user's folder.
    for (const QString &c : a.copied)
        QVERIFY2(c.startsWith(novo + u'/'), qPrintable(c));
    // The old files stay where they were.
    for (const QString &f : before)
        QVERIFY(QFileInfo::exists(raiz.filePath(f.left(f.indexOf(u'=')))));
}

void TestProgramFiles::onlyOnce()
{
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    const QString novo = raiz.filePath("novo");
    const QStringList antigas{raiz.filePath("dados")};
    write(raiz.filePath("dados/lista_saida.txt"), "CEMIG\n");
    // The first call copies the one list and records in settings that adoption has run.
    QCOMPARE(ProgramFiles::adoptOldFiles(novo, antigas, settings).copied.size(), 1);
    // The operator switches the lists off by removing the switch: it does not come back.
    QVERIFY(QFile::remove(raiz.filePath("novo/lista_saida.txt")));
    write(raiz.filePath("dados/lista_credor.txt"), "LUZ\n");
    const ProgramFiles::Adoption de_novo = ProgramFiles::adoptOldFiles(novo, antigas, settings);
    // The second call copies neither the removed list nor the new lista_credor.txt, and reports no
    // error.
    QVERIFY(de_novo.copied.isEmpty());
    QVERIFY(de_novo.errors.isEmpty());
    QVERIFY(QDir(novo).isEmpty());
    // Remembered in the settings file, for the next start.
    QSettings depois(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    // A new QSettings on the same file still blocks adoption.
    QVERIFY(ProgramFiles::adoptOldFiles(novo, antigas, depois).copied.isEmpty());
}

void TestProgramFiles::anErrorIsToldAndTriedAgain()
{
    QTemporaryDir raiz;
    QSettings settings(raiz.filePath("quilon.ini"), QSettings::IniFormat);
    write(raiz.filePath("programa/CONFIG.INI"), "[EMPRESA]\nNOME=LOJA\n");
    // A file where the user's folder should be: no folder can be made there, even by root.
    write(raiz.filePath("novo"), "x");
    const QStringList antigas{raiz.filePath("dados"), raiz.filePath("programa")};
    const ProgramFiles::Adoption falhou =
        ProgramFiles::adoptOldFiles(raiz.filePath("novo/Quilon"), antigas, settings);
    QVERIFY(falhou.copied.isEmpty());
    // One error is expected, naming the target folder.
    QCOMPARE(falhou.errors.size(), 1);
    QVERIFY2(falhou.errors.first().contains(raiz.filePath("novo/Quilon")),
             qPrintable(falhou.errors.first()));

    // With the blocking file gone, the same settings allow a second try: a failed run is not
    // recorded as done.
    QVERIFY(QFile::remove(raiz.filePath("novo")));
    const ProgramFiles::Adoption depois =
        ProgramFiles::adoptOldFiles(raiz.filePath("novo/Quilon"), antigas, settings);
    QCOMPARE(depois.errors, QStringList());
    // The content arrives byte for byte, line endings included.
    QCOMPARE(read(raiz.filePath("novo/Quilon/CONFIG.INI")), QByteArray("[EMPRESA]\nNOME=LOJA\n"));
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "test_programfiles.moc"
