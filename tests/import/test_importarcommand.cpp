/*
 * Exercises the command-line import verb in two steps: argument parsing through
 * ProgramArguments::parse, then ImportarCommand::run against a temporary store. Standard input and
 * error are held in strings. The Comando functor bundles the store, a scratch program folder and
 * the two text buffers. Each call feeds `entrada` as the operator's typed answers and leaves the
 * command's output in `saida`. The import scenarios use the folder FixturaAntiga writes, and they
 * check the password prompt, the per-table counts in the summary, exit codes 0, 1, 2 and 3, and
 * the question asked before data already in the store is replaced.
 */
#include "FixturaAntiga.h"
#include "ImportarCommand.h"
#include "ProgramArguments.h"
#include "TempStore.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace
{

// Callable wrapper around ImportarCommand::run. The store is held by reference, so the test can
// still query it after each call, and `programa` gives the command a program folder of its own
// that is removed together with the Comando.
struct Comando {
    TempStore &store;
    QTemporaryDir programa;
    QString entrada;
    QString saida;
    int operator()(const QStringList &args)
    {
        // The stream reads `entrada` from its start on every call, so a case must reassign
        // `entrada` before each run to script that run's answers.
        QTextStream in(&entrada);
        // The output is cleared first, so the startsWith and endsWith checks see only the run just
        // made.
        saida.clear();
        QTextStream err(&saida);
        return ImportarCommand::run(args, store.db(), in, err, programa.path());
    }
};

int linhas(TempStore &s, const char *tabela)
{
    // The table name is pasted into the SQL text, so only literal names from the tests belong
    // here; linhas(s, "tbitem") runs SELECT COUNT(*) FROM tbitem.
    return s.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
}

} // namespace

class TestImportarCommand : public QObject
{
    Q_OBJECT

private slots:
    void argumentos_data();
    void argumentos();
    void importaComResumoECodigo();
    void perguntaAntesDeSubstituir();
};

void TestImportarCommand::argumentos_data()
{
    // Each row gives the full argv with the program name first, the verb expected, the replace
    // flag and the error text; an empty error means parsing succeeded.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("verbo");
    QTest::addColumn<bool>("substituir");
    QTest::addColumn<QString>("erro");
    QTest::newRow("pasta") << QStringList{"quilon", "importar", "/velho"} << "importar" << false
                           << "";
    QTest::newRow("substituir") << QStringList{"quilon", "importar", "--substituir", "a.bck"}
                                << "importar" << true << "";
    QTest::newRow("sem origem") << QStringList{"quilon", "importar"} << "importar" << false
                                << "falta a pasta ou o arquivo de Back-up a importar";
    QTest::newRow("duas origens") << QStringList{"quilon", "importar", "a", "b"} << "importar"
                                  << false << "argumento a mais: b";
    // Even when it reports the error, the parser still sets replace to true for the backup verb,
    // as the expected row shows.
    QTest::newRow("substituir no backup") << QStringList{"quilon", "backup", "--substituir"}
                                          << "backup" << true
                                          << "a opção --substituir só vale com importar ou migrar";
}

void TestImportarCommand::argumentos()
{
    QFETCH(QStringList, args);
    QFETCH(QString, verbo);
    QFETCH(bool, substituir);
    QFETCH(QString, erro);
    const ProgramArguments::Parsed p = ProgramArguments::parse(args);
    QCOMPARE(p.verb, verbo);
    QCOMPARE(p.replace, substituir);
    QCOMPARE(p.error, erro);
    QVERIFY(ProgramArguments::usage().contains(
        QStringLiteral("importar [--substituir] PASTA_OU_ARQUIVO.bck")));
    TempStore store;
    Comando c{store};
    // Only rows for importar that carry an error go through the command. args.mid(1) drops the
    // program name before run sees the list, and each must exit with 2 and end the output with the
    // error, as in "quilon: argumento a mais: b.\n".
    if (!erro.isEmpty() && verbo == QLatin1String("importar")) {
        QCOMPARE(c(args.mid(1)), 2);
        QVERIFY2(c.saida.endsWith(QStringLiteral("quilon: %1.\n").arg(erro)), qPrintable(c.saida));
    }
}

void TestImportarCommand::importaComResumoECodigo()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    TempStore store;
    Comando c{store};
    // A single line answers the password prompt for usuarios.db.
    c.entrada = QStringLiteral("abcd\n");
    // One row refused: imported, with status 3 and the row in the summary.
    QCOMPARE(c({"importar", antiga.path()}), 3);
    QVERIFY2(c.saida.startsWith(QStringLiteral("Senha da tabela usuarios.db: ")), qPrintable(c.saida));
    QVERIFY(c.saida.contains(QStringLiteral("tbControle.DB: 2 lidos, 2 importados, 0 recusados\n")));
    QVERIFY(c.saida.contains(QStringLiteral("tbCliente.DB: 3 lidos, 2 importados, 1 recusados\n"
                                            "  registro 2: o campo Nome tem 60 caracteres; "
                                            "cabem 50\n")));
    QVERIFY(c.saida.endsWith(QStringLiteral("Dados importados; 1 registro(s) recusado(s), "
                                            "listados acima.\n")));
    // All three item rows arrive even though one customer row was refused, so a refusal affects
    // only its own row.
    QCOMPARE(linhas(store, "tbitem"), 3);

    // Without the refused row: status 0. The store holds data now: --substituir replaces it.
    QFile::remove(QDir(antiga.path()).filePath(QStringLiteral("tbCliente.DB")));
    QFile::remove(QDir(antiga.path()).filePath(QStringLiteral("tbCliente.MB")));
    c.entrada = QStringLiteral("abcd\n");
    // Without --substituir this second run would meet the question asked of a store that already
    // holds data.
    QCOMPARE(c({"importar", "--substituir", antiga.path()}), 0);
    QVERIFY(c.saida.endsWith(QStringLiteral("Dados importados com sucesso.\n")));
    QCOMPARE(linhas(store, "tbitem"), 3);
    // The customers the folder no longer has stay as they were.
    QCOMPARE(linhas(store, "tbcliente"), 2);
}

void TestImportarCommand::perguntaAntesDeSubstituir()
{
    QTemporaryDir antiga;
    FixturaAntiga::escreve(antiga.path());
    TempStore store;
    // A single item row makes the store non-empty, so the import has to ask before replacing
    // anything.
    store.insert(QStringLiteral("tbItem.db"), {{"QTD", 1}});
    Comando c{store};
    // Two answers: the password, then "n" to the replace question; the run exits with 1 and no
    // table changes.
    c.entrada = QStringLiteral("abcd\nn\n");
    QCOMPARE(c({"importar", antiga.path()}), 1);
    QVERIFY2(c.saida.contains(QStringLiteral("O banco de dados já tem dados. Substituí-los pelos "
                                             "importados? (s/N) ")),
             qPrintable(c.saida));
    QVERIFY(c.saida.endsWith(QStringLiteral("O banco de dados não foi alterado.\n")));
    QCOMPARE(linhas(store, "tbitem"), 1);
    QCOMPARE(linhas(store, "tbcontrole"), 0);

    // No password given: nothing changes either.
    c.entrada = QString();
    QCOMPARE(c({"importar", antiga.path()}), 1);
    QVERIFY(c.saida.contains(QStringLiteral("A tabela usuarios.db é protegida por senha")));
    QCOMPARE(linhas(store, "tbitem"), 1);

    c.entrada = QStringLiteral("abcd\ns\n");
    // Answering "s" lets the import go through. It exits with 3 because of the same refused
    // customer row, and tbitem ends with 3 rows rather than 4, so the row already there was
    // replaced.
    QCOMPARE(c({"importar", antiga.path()}), 3);
    QCOMPARE(linhas(store, "tbitem"), 3);
}

QTEST_MAIN(TestImportarCommand)
#include "test_importarcommand.moc"
