/*
 * Unit tests of the ContasFiltro helpers behind the receivables and payables filters and of the
 * ListaNomes pick lists, with no window opened. The date rows pin how a month is added and how the
 * De and A texts of a date mask become a period or a refusal. The text rows pin the capitalization
 * of typed search text. The list tests write, read and load names through a temporary folder and a
 * bare editable QComboBox.
 */
#include "ContasFiltro.h"
#include "ListaNomes.h"
#include "StoreError.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The dates and texts the receivables and payables filters are built from, and the pick-list
// files.
class TestContasFiltro : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nextMonth_data();
    void nextMonth();
    void currentMonth();
    void capitalsAToZ_data();
    void capitalsAToZ();
    void dateRange_data();
    void dateRange();
    void pickListFiles();
    void pickListKeepsTheText();
};

void TestContasFiltro::nextMonth_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // mesSeguinte keeps the day and clamps it to the next month's length. 31/01 gives 29/02 in
    // 2024 and 28/02 in 2023, and 31/03 gives 30/04. But 30/04 gives 30/05, and a February end is
    // not moved to the end of March.
    QTest::newRow("31/01 leap year") << QDate(2024, 1, 31) << QDate(2024, 2, 29);
    QTest::newRow("31/01") << QDate(2023, 1, 31) << QDate(2023, 2, 28);
    QTest::newRow("28/02 stays 28") << QDate(2023, 2, 28) << QDate(2023, 3, 28);
    QTest::newRow("29/02 stays 29") << QDate(2024, 2, 29) << QDate(2024, 3, 29);
    QTest::newRow("31/03") << QDate(2026, 3, 31) << QDate(2026, 4, 30);
    QTest::newRow("30/04") << QDate(2026, 4, 30) << QDate(2026, 5, 30);
    // December rolls into January of the next year.
    QTest::newRow("December") << QDate(2009, 12, 15) << QDate(2010, 1, 15);
    QTest::newRow("31/12") << QDate(2025, 12, 31) << QDate(2026, 1, 31);
}

void TestContasFiltro::nextMonth()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QCOMPARE(ContasFiltro::mesSeguinte(from), to);
}

void TestContasFiltro::currentMonth()
{
    // mesAtual spans the first to the last day of the given date's month; for 31/12 the end is
    // that same day.
    for (const auto &[hoje, ultimo] : {std::pair{QDate(2024, 2, 10), QDate(2024, 2, 29)},
                                       {QDate(2023, 2, 1), QDate(2023, 2, 28)},
                                       {QDate(2026, 12, 31), QDate(2026, 12, 31)}}) {
        const auto mes = ContasFiltro::mesAtual(hoje);
        QCOMPARE(mes.de, QDate(hoje.year(), hoje.month(), 1));
        QCOMPARE(mes.ate, ultimo);
    }
}

void TestContasFiltro::capitalsAToZ_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("compared");
    QTest::newRow("plain") << "luz"
                           << "LUZ";
    // Only a to z are raised. Accented small letters and ç stay small, accented capitals are kept,
    // and quote, asterisk, percent and underscore pass unchanged.
    QTest::newRow("accented small letters stay") << "joão água"
                                                 << "JOãO áGUA";
    QTest::newRow("capital accents stay") << "JOÃO"
                                          << "JOÃO";
    QTest::newRow("quotes and patterns") << "d'x*%_"
                                         << "D'X*%_";
    QTest::newRow("ç") << "maçã"
                       << "MAçã";
}

void TestContasFiltro::capitalsAToZ()
{
    QFETCH(QString, typed);
    QFETCH(QString, compared);
    QCOMPARE(ContasFiltro::maiusculasAZ(typed), compared);
}

void TestContasFiltro::dateRange_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<bool>("range");
    QTest::addColumn<QString>("refused"); // the start of the reason, "" when none
    // The text of a blank date mask: spaces where the digits go, with the slashes kept.
    const QString vazio = QStringLiteral("  /  /    ");
    QTest::newRow("both blank") << vazio << vazio << false << "";
    QTest::newRow("both given") << "01/03/2026"
                                << "31/03/2026" << true << "";
    // One side blank gives no period and no refusal, the same as both blank.
    QTest::newRow("only De") << "01/03/2026" << vazio << false << "";
    QTest::newRow("only A") << vazio << "31/03/2026" << false << "";
    // A day and month written with one digit and a space are still read as 01/03/2026.
    QTest::newRow("short day and month") << "1 /3 /2026"
                                         << "31/03/2026" << true << "";
    // An incomplete or impossible date is refused, and the reason quotes the typed text with its
    // trailing blanks dropped: "01/03/20  " is quoted as "01/03/20".
    QTest::newRow("year in part") << "01/03/20  "
                                  << "31/03/2026" << false << "Filtro não aplicado: \"01/03/20\"";
    QTest::newRow("no such day") << "01/03/2026"
                                 << "31/02/2026" << false << "Filtro não aplicado: \"31/02/2026\"";
    // A partial date is refused even when the other side is blank, unlike a fully blank side.
    QTest::newRow("partial with the other blank")
        << "12/  /    " << vazio << false << "Filtro não aplicado: \"12/  /\"";
}

void TestContasFiltro::dateRange()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(bool, range);
    QFETCH(QString, refused);
    const auto lido = ContasFiltro::lePeriodo(de, ate);
    QCOMPARE(lido.periodo.has_value(), range);
    // Only the start of the reason is fixed, and lido.recusa is printed when the check fails.
    QVERIFY2(refused.isEmpty() ? lido.recusa.isEmpty() : lido.recusa.startsWith(refused),
             qPrintable(lido.recusa));
    if (range) {
        // Both rows that give a range read 01/03/2026 to 31/03/2026.
        QCOMPARE(lido.periodo->ate, QDate(2026, 3, 31));
        QCOMPARE(lido.periodo->de, QDate(2026, 3, 1));
    }
}

void TestContasFiltro::pickListFiles()
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista_saida.txt"));
    // QVERIFY_THROWS_EXCEPTION checks only the exception type, so the call is repeated in a try
    // block to read the message.
    QVERIFY_THROWS_EXCEPTION(StoreError, ListaNomes::ler(arquivo));
    try {
        ListaNomes::ler(arquivo);
    } catch (const StoreError &e) {
        QVERIFY(e.message().startsWith(QStringLiteral("Não foi possível abrir o arquivo "
                                                      "lista_saida.txt")));
    }
    const QStringList nomes{"JOÃO", "D'ÁGUA", "LOJA * 50%"};
    ListaNomes::gravar(arquivo, nomes);
    // Names with an accent, a quote, an asterisk and a percent sign come back unchanged.
    QCOMPARE(ListaNomes::ler(arquivo), nomes);
    // Written by earlier installations: Latin-1 and CR LF, a blank line left out.
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Raw bytes in the older encoding, with CR LF line ends and an empty line. Reading drops the
    // CR and the empty line and gives the two names.
    f.write("JO\xc3O\r\n\r\nMA\xc7\xc3\r\n");
    f.close();
    QCOMPARE(ListaNomes::ler(arquivo), (QStringList{"JOÃO", "MAÇÃ"}));
    // A folder that cannot be written says so.
    QVERIFY_THROWS_EXCEPTION(StoreError,
                             ListaNomes::gravar(dir.filePath("nao/existe/lista.txt"), nomes));
}

void TestContasFiltro::pickListKeepsTheText()
{
    QComboBox combo;
    combo.setEditable(true);
    ListaNomes::carregar(&combo, {"ANA", "BRUNO"});
    combo.setEditText(QStringLiteral("BRU"));
    // Text typed rather than picked from the list does not count as chosen.
    QVERIFY(!ListaNomes::escolhido(&combo));
    // Loading a new list keeps the typed "BRU" in the edit.
    ListaNomes::carregar(&combo, {"ANA", "BRUNO", "CARLA"});
    QCOMPARE(combo.currentText(), QStringLiteral("BRU"));
    QCOMPARE(ListaNomes::itens(&combo), (QStringList{"ANA", "BRUNO", "CARLA"}));
    // Picking by index makes the entry chosen.
    combo.setCurrentIndex(1);
    QVERIFY(ListaNomes::escolhido(&combo));
    // Typed equal to an entry is not chosen in the list.
    combo.setCurrentIndex(0);
    combo.setEditText(QStringLiteral("BRUNO"));
    QVERIFY(!ListaNomes::escolhido(&combo));
}

QTEST_MAIN(TestContasFiltro)
#include "test_contasfiltro.moc"
