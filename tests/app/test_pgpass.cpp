/*
 * Tests the connection-string helpers (quoting, formatting, parsing, keyword lookup and
 * replacement) and the password-file writer, mostly through table-driven cases. Each data-driven
 * slot pairs a _data method that adds rows with a body that fetches one row at a time and checks
 * it. The save cases build a temporary folder holding the earlier file contents with a chosen
 * mode, then compare the resulting bytes, the permission bits and the folder listing. The small
 * helpers read permission bits and file bytes, and Ambiente records environment variables so
 * whichFile can change HOME and PGPASSFILE and have them put back when it returns.
 */
#include "ConnInfo.h"
#include "PgPass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Params = ConnInfo::Params;
// Without this declaration QTest columns and QFETCH could not carry Params values.
Q_DECLARE_METATYPE(ConnInfo::Params)

namespace
{

// Returns the permission bits of file, or -1 when stat fails, so a missing file never compares
// equal to 0600. The 07777 mask drops the file-type bits: a regular file whose st_mode is 0100600
// gives 0600.
int modo(const QString &file)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Returns a marker text rather than an empty array when the file cannot be opened, so a failed
// comparison tells a missing file apart from an empty one.
QByteArray conteudo(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The environment a case needs, put back when it ends.
class Ambiente
{
public:
    void set(const char *name, const QByteArray &value)
    {
        // qgetenv gives an empty array both for an unset variable and for one set to empty, so the
        // set flag is what lets the destructor choose between restoring and unsetting.
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        // A null QByteArray means unset the variable; an empty but non-null one sets it to the
        // empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Ambiente()
    {
        // Walks the saved entries backwards so that, when a name was changed twice, its earliest
        // saved state is applied last and wins: PGPASSFILE set to null and then to "/srv/senhas"
        // ends with the value it had before the test.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->set)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Salvo {
        // Only the pointer is kept; every caller shown passes a string literal, which outlives the
        // object.
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Salvo> m_saved;
};

} // namespace

class TestPgPass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quote_data();
    void quote();
    void roundTrip_data();
    void roundTrip();
    void parse_data();
    void parse();
    void setKeepsOrderAndOthers();

    void save_data();
    void save();
    void savedFileIsOwnerOnlyWhateverTheUmask();
    void refusesLineBreaks();
    void missingFolderIsAnErrorNotAFile();
    void whichFile();
};

void TestPgPass::quote_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "servidor.loja"
                           << "servidor.loja";
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("space") << "loja 1"
                           << "'loja 1'";
    // A tab forces quoting just as a space does.
    QTest::newRow("tab") << "a\tb"
                         << "'a\tb'";
    QTest::newRow("quote") << "d'ávila"
                           << "'d\\'ávila'";
    QTest::newRow("backslash") << "c:\\x"
                               << "'c:\\\\x'";
    QTest::newRow("equals") << "a=b"
                            << "'a=b'";
    QTest::newRow("all of them") << "'a \\="
                                 << "'\\'a \\\\='";
}

void TestPgPass::quote()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(ConnInfo::quote(value), quoted);
}

// Each list must come back from format followed by parse with the same keywords, values and order,
// including keywords the code has no special meaning for, empty values and an empty list.
void TestPgPass::roundTrip_data()
{
    QTest::addColumn<Params>("params");
    QTest::newRow("plain") << Params{{"host", "srv"}, {"port", "5432"}};
    QTest::newRow("spaces") << Params{{"host", "srv"}, {"dbname", "loja de  ferragens "}};
    QTest::newRow("quotes") << Params{{"user", "o'neil"}, {"dbname", "''"}};
    QTest::newRow("backslashes") << Params{{"dbname", "a\\b\\"}, {"user", "\\"}};
    QTest::newRow("equals") << Params{{"application_name", "x=y"}, {"options", "-c a=b"}};
    QTest::newRow("empty value") << Params{{"sslmode", ""}, {"host", "h"}};
    QTest::newRow("accents") << Params{{"dbname", "São João"}, {"user", "joão"}};
    QTest::newRow("unknown keywords kept in order")
        << Params{{"sslmode", "require"}, {"host", "h"}, {"target_session_attrs", "any"}};
    QTest::newRow("none") << Params{};
}

void TestPgPass::roundTrip()
{
    QFETCH(Params, params);
    const QString text = ConnInfo::format(params);
    QString erro;
    const auto back = ConnInfo::parse(text, &erro);
    // On failure the message shows the formatted text next to the parser's error.
    QVERIFY2(back, qPrintable(text + " : " + erro));
    QCOMPARE(*back, params);
}

// The rows pin down the parser's rules: blanks around = are allowed, a backslash escapes in
// unquoted values too, a quote inside an unquoted value is literal, only the first = separates
// keyword from value, blank text parses to an empty list, and URI syntax is rejected.
void TestPgPass::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Params>("params"); // empty with an error expected: not a string
    QTest::addColumn<bool>("ok");
    QTest::newRow("blanks around =")
        << " host = srv\tport=5433 " << Params{{"host", "srv"}, {"port", "5433"}} << true;
    QTest::newRow("quoted with escapes")
        << "dbname='it\\'s a \\\\ test' user=x"
        << Params{{"dbname", "it's a \\ test"}, {"user", "x"}} << true;
    QTest::newRow("escape in a plain value") << "dbname=a\\ b" << Params{{"dbname", "a b"}} << true;
    QTest::newRow("quote inside a plain value")
        << "user=o'neil" << Params{{"user", "o'neil"}} << true;
    QTest::newRow("= inside a plain value")
        << "options=-ca=b" << Params{{"options", "-ca=b"}} << true;
    QTest::newRow("empty quoted") << "password='' host=h" << Params{{"password", ""}, {"host", "h"}}
                                  << true;
    QTest::newRow("empty string") << "  " << Params{} << true;
    QTest::newRow("no =") << "host srv" << Params{} << false;
    QTest::newRow("keyword alone") << "host" << Params{} << false;
    QTest::newRow("no keyword") << "=srv" << Params{} << false;
    QTest::newRow("unterminated quote") << "host='srv" << Params{} << false;
    QTest::newRow("URI") << "postgresql://u@h/db" << Params{} << false;
}

void TestPgPass::parse()
{
    QFETCH(QString, text);
    QFETCH(Params, params);
    QFETCH(bool, ok);
    QString erro;
    const auto got = ConnInfo::parse(text, &erro);
    // parse returns something testable as a boolean, and every failure must come with a non-empty
    // error text.
    QCOMPARE(bool(got), ok);
    if (ok)
        QCOMPARE(*got, params);
    else
        QVERIFY(!erro.isEmpty());
}

// value returns the last occurrence, so "b" here. set replaces the first occurrence in place and
// drops later duplicates, so host "b" disappears; an empty value removes the keyword; a new
// keyword is appended at the end.
void TestPgPass::setKeepsOrderAndOthers()
{
    Params p{{"sslmode", "require"}, {"host", "a"}, {"port", "1"}, {"host", "b"}};
    QCOMPARE(ConnInfo::value(p, "host"), QStringLiteral("b")); // libpq: the last one wins
    ConnInfo::set(p, "host", "c");
    QCOMPARE(p, (Params{{"sslmode", "require"}, {"host", "c"}, {"port", "1"}}));
    ConnInfo::set(p, "port", "");
    QCOMPARE(p, (Params{{"sslmode", "require"}, {"host", "c"}}));
    ConnInfo::set(p, "user", "u");
    QCOMPARE(p, (Params{{"sslmode", "require"}, {"host", "c"}, {"user", "u"}}));
}

// Worked escaping in the second row: host h:1 becomes h\:1, user c\d becomes c\\d, password p:w\x
// becomes p\:w\\x. A lone * is written as \* so that it is read as a literal character rather than
// as a wildcard.
void TestPgPass::save_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<QStringList>("key"); // host, port, database, user
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("after");

    const QStringList k{"srv", "5432", "loja", "caixa"};
    QTest::newRow("new file") << QByteArray() << 0 << k << "segredo"
                              << QByteArray("srv:5432:loja:caixa:segredo\n");
    QTest::newRow(": and \\ escaped in every field")
        << QByteArray() << 0 << QStringList{"h:1", "5432", "a:b", "c\\d"} << "p:w\\x"
        << QByteArray("h\\:1:5432:a\\:b:c\\\\d:p\\:w\\\\x\n");
    QTest::newRow("a lone * is not a wildcard")
        << QByteArray() << 0 << QStringList{"srv", "5432", "*", "caixa"} << "*"
        << QByteArray("srv:5432:\\*:caixa:\\*\n");
    QTest::newRow("accents in UTF-8")
        << QByteArray() << 0 << QStringList{"srv", "5432", "São João", "joão"} << "ç"
        << QString("srv:5432:São João:joão:ç\n").toUtf8();
    // The new line takes the place of the old one; comments, blank lines and lines of other keys
    // stay byte for byte.
    QTest::newRow("replaces the line of the same key, keeps the rest")
        << QByteArray("# servidores da loja\nsrv:5432:outra:caixa:x\n"
                      "srv:5432:loja:caixa:velha\n\nsrv:5433:loja:caixa:y\n")
        << 0600 << k << "nova"
        << QByteArray("# servidores da loja\nsrv:5432:outra:caixa:x\n"
                      "srv:5432:loja:caixa:nova\n\nsrv:5433:loja:caixa:y\n");
    // Matching compares the unescaped fields, so the stored b\:c is recognised as the key field
    // b:c.
    QTest::newRow("an escaped line of the same key is replaced")
        << QByteArray("a:1:b\\:c:d:velha\n") << 0600 << QStringList{"a", "1", "b:c", "d"} << "nova"
        << QByteArray("a:1:b\\:c:d:nova\n");
    QTest::newRow("every old line of the key goes")
        << QByteArray("srv:5432:loja:caixa:1\nx:1:y:z:w\nsrv:5432:loja:caixa:2\n") << 0600 << k
        << "3" << QByteArray("srv:5432:loja:caixa:3\nx:1:y:z:w\n");
    // The old line goes and the new one is placed above the catch-all line, since the first
    // matching line is the one that answers; a wildcard line that cannot match this server stays
    // above the appended line, as the next row shows.
    QTest::newRow("before a wildcard line that would answer first")
        << QByteArray("#c\n*:*:*:*:geral\nsrv:5432:loja:caixa:velha\n") << 0600 << k << "nova"
        << QByteArray("#c\nsrv:5432:loja:caixa:nova\n*:*:*:*:geral\n");
    QTest::newRow("a wildcard for another server stays first")
        << QByteArray("outro:*:*:*:geral\n") << 0600 << k << "nova"
        << QByteArray("outro:*:*:*:geral\nsrv:5432:loja:caixa:nova\n");
    QTest::newRow("a commented-out line of the key is kept")
        << QByteArray("#srv:5432:loja:caixa:velha\n") << 0600 << k << "nova"
        << QByteArray("#srv:5432:loja:caixa:velha\nsrv:5432:loja:caixa:nova\n");
    // A last line without a newline gets one before the new line is appended.
    QTest::newRow("last line without a newline")
        << QByteArray("x:1:y:z:w") << 0600 << k << "s"
        << QByteArray("x:1:y:z:w\nsrv:5432:loja:caixa:s\n");
    // The other lines keep their CRLF endings, while the line written here ends with a bare
    // newline.
    QTest::newRow("CRLF lines kept as they are")
        << QByteArray("x:1:y:z:w\r\nsrv:5432:loja:caixa:velha\r\n") << 0600 << k << "s"
        << QByteArray("x:1:y:z:w\r\nsrv:5432:loja:caixa:s\n");
    // A file that started at 0644 must end at 0600.
    QTest::newRow("a file others could read is closed to them")
        << QByteArray("x:1:y:z:w\n") << 0644 << k << "s"
        << QByteArray("x:1:y:z:w\nsrv:5432:loja:caixa:s\n");
}

void TestPgPass::save()
{
    QFETCH(QByteArray, before);
    QFETCH(int, modeBefore);
    QFETCH(QStringList, key);
    QFETCH(QString, password);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString file = dir.filePath("pgpass");
    if (!before.isNull()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        // The mode is set after writing because the mode QFile creates a file with depends on the
        // umask.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(modeBefore)), 0);
    }
    // save returns an error text, empty on success; the key fields go in host, port, database,
    // user order.
    const QString erro = PgPass::save(file, {key[0], key[1], key[2], key[3]}, password);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    QCOMPARE(conteudo(file), after);
    QCOMPARE(modo(file), 0600);
    // Nothing else left in the folder (the temporary file of the atomic write).
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pgpass"});
}

// With umask 0 a file created with default permissions would be readable by everyone, so 0600 must
// come from save itself, on both the first creation and the rewrite.
void TestPgPass::savedFileIsOwnerOnlyWhateverTheUmask()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pgpass");
    const mode_t antes = ::umask(0);
    const QString erro = PgPass::save(file, {"h", "1", "d", "u"}, "s");
    // The umask is restored before any check, because a failing QVERIFY returns at once and would
    // otherwise leave it at 0 for the tests that follow.
    const QString erro2 = PgPass::save(file, {"h", "1", "d", "u"}, "t");
    ::umask(antes);
    QVERIFY2(erro.isEmpty() && erro2.isEmpty(), qPrintable(erro + erro2));
    QCOMPARE(modo(file), 0600);
    QCOMPARE(conteudo(file), QByteArray("h:1:d:u:t\n"));
}

// A line break in the password would add a second entry ("b:c:d:e:f") and a carriage return in the
// host would split the line; both calls are rejected and no file is created.
void TestPgPass::refusesLineBreaks()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pgpass");
    QVERIFY(!PgPass::save(file, {"h", "1", "d", "u"}, "a\nb:c:d:e:f").isEmpty());
    QVERIFY(!PgPass::save(file, {"h\r", "1", "d", "u"}, "a").isEmpty());
    QVERIFY(!QFile::exists(file));
}

void TestPgPass::missingFolderIsAnErrorNotAFile()
{
    QTemporaryDir dir;
    // Only the error text is checked, and it must name the path that could not be written.
    const QString erro = PgPass::save(dir.filePath("nao/existe/pgpass"), {"h", "1", "d", "u"}, "s");
    QVERIFY(erro.contains(QStringLiteral("nao/existe/pgpass")));
}

// Expected resolution: HOME plus "/.pgpass" when PGPASSFILE is unset, the variable when it is set,
// and an explicit argument ahead of both. env restores HOME and PGPASSFILE when the function
// returns.
void TestPgPass::whichFile()
{
    Ambiente env;
    env.set("HOME", "/home/operador");
    env.set("PGPASSFILE", QByteArray());
    QCOMPARE(PgPass::path(), QStringLiteral("/home/operador/.pgpass"));
    env.set("PGPASSFILE", "/srv/senhas");
    QCOMPARE(PgPass::path(), QStringLiteral("/srv/senhas"));
    // The connection string's passfile comes before the variable, as in libpq.
    QCOMPARE(PgPass::path("/outro/arquivo"), QStringLiteral("/outro/arquivo"));
}

QTEST_GUILESS_MAIN(TestPgPass)
#include "test_pgpass.moc"
