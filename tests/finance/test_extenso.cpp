/*
 * Tests Extens on amounts in words and on the date of issue. ExtensoCentena turns a three-digit
 * group into Portuguese words, and Extenso builds reais and centavos from a Money, rounding to
 * centavos and accepting only 0 to 999.999,99. Amounts come either from text typed as the operator
 * would, parsed by Typed::money, or from Money::fromUnits in ten-thousandths of a real. A refused
 * amount is reported one of two ways: through a Dialogs object, which gets one plain box, or
 * through a bool pointer that Extenso sets. The text is empty either way.
 */
#include "Extens.h"
#include "ScriptedDialogs.h"
#include "Typed.h"

#include <QTest>

// The amount in words: the three-digit groups, whole amounts read from typed text through
// the one parser, rounding, the range and the box that refuses it.
class TestExtenso : public QObject
{
    Q_OBJECT

    static Money typed(const QString &text)
    {
        // Parses text the way a typed amount is read. Unreadable test data stops the whole run
        // with qFatal, since there is no Money to compare.
        const auto r = Typed::money(text);
        if (!r)
            qFatal("valor de teste ilegível: %s", qPrintable(text));
        return *r.value;
    }

private Q_SLOTS:
    void centena_data();
    void centena();
    void extenso_data();
    void extenso();
    void roundingToCentavos_data();
    void roundingToCentavos();
    void outOfRange_data();
    void outOfRange();
    void zeroWithoutMessage();
    void dateOfIssue_data();
    void dateOfIssue();
};

void TestExtenso::centena_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");
    // A group of exactly 100 reads "Cem"; from 101 to 199 the hundred reads "Cento e" before the
    // rest.
    QTest::newRow("100") << "100"
                         << "Cem";
    QTest::newRow("101") << "101"
                         << "Cento e Um";
    QTest::newRow("110") << "110"
                         << "Cento e Dez";
    QTest::newRow("115") << "115"
                         << "Cento e Quinze";
    QTest::newRow("120") << "120"
                         << "Cento e Vinte";
    // Leading zeros drop the hundreds word, so 021 reads as "Vinte e Um".
    QTest::newRow("021") << "021"
                         << "Vinte e Um";
    QTest::newRow("555") << "555"
                         << "Quinhentos e Cinqüenta e Cinco";
    // An all-zero group gives the empty string.
    QTest::newRow("000") << "000"
                         << "";
    QTest::newRow("001") << "001"
                         << "Um";
    QTest::newRow("010") << "010"
                         << "Dez";
    QTest::newRow("014") << "014"
                         << "Quatorze";
    QTest::newRow("016") << "016"
                         << "Dezesseis";
    QTest::newRow("017") << "017"
                         << "Dezessete";
    QTest::newRow("019") << "019"
                         << "Dezenove";
    QTest::newRow("090") << "090"
                         << "Noventa";
    QTest::newRow("200") << "200"
                         << "Duzentos";
    QTest::newRow("305") << "305"
                         << "Trezentos e Cinco";
    QTest::newRow("999") << "999"
                         << "Novecentos e Noventa e Nove";
    // Anything but exactly three digits gives the empty string.
    QTest::newRow("two digits") << "12"
                                << "";
    QTest::newRow("four digits") << "1234"
                                 << "";
    QTest::newRow("not a digit") << "1a3"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestExtenso::centena()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QCOMPARE(Extens::ExtensoCentena(digits), words);
}

void TestExtenso::extenso_data()
{
    QTest::addColumn<QString>("typedAmount");
    QTest::addColumn<QString>("words");
    // Worked examples.
    QTest::newRow("1,00") << "1,00"
                          << "Um Real.";
    QTest::newRow("2,00") << "2,00"
                          << "Dois Reais.";
    QTest::newRow("100,00") << "100,00"
                            << "Cem Reais.";
    QTest::newRow("101,00") << "101,00"
                            << "Cento e Um Reais.";
    // The thousands group is followed by ", e " only when the lower group is not zero: 1.000 reads
    // "Um Mil Reais." and 1.001 reads "Um Mil, e Um Reais.".
    QTest::newRow("1.000,00") << "1.000,00"
                              << "Um Mil Reais.";
    QTest::newRow("1.001,00") << "1.001,00"
                              << "Um Mil, e Um Reais.";
    QTest::newRow("1.100,00") << "1.100,00"
                              << "Um Mil, e Cem Reais.";
    QTest::newRow("1.555,20")
        << "1.555,20"
        << "Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte Centavos.";
    // Centavos are added after "Reais" and ", e ", so 21.000,50 puts them after "Mil Reais".
    QTest::newRow("21.000,50") << "21.000,50"
                               << "Vinte e Um Mil Reais, e Cinqüenta Centavos.";
    QTest::newRow("101.101,01") << "101.101,01"
                                << "Cento e Um Mil, e Cento e Um Reais, e Um Centavo.";
    QTest::newRow("123.456,78") << "123.456,78"
                                << "Cento e Vinte e Três Mil, e Quatrocentos e Cinqüenta e Seis "
                                   "Reais, e Setenta e Oito Centavos.";
    QTest::newRow("999.999,99") << "999.999,99"
                                << "Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e "
                                   "Nove Reais, e Noventa e Nove Centavos.";
    // Under one real only centavos are written, singular for one.
    QTest::newRow("0,01") << "0,01"
                          << "Um Centavo.";
    QTest::newRow("0,50") << "0,50"
                          << "Cinqüenta Centavos.";
    QTest::newRow("1,01") << "1,01"
                          << "Um Real, e Um Centavo.";
    QTest::newRow("2,05") << "2,05"
                          << "Dois Reais, e Cinco Centavos.";
    QTest::newRow("12,10") << "12,10"
                           << "Doze Reais, e Dez Centavos.";
    // As the receipt's amount field is typed: no thousands point, one decimal.
    QTest::newRow("1555,2") << "1555,2"
                            << "Um Mil, e Quinhentos e Cinqüenta e Cinco Reais, e Vinte "
                               "Centavos.";
    // Edge cases.
    QTest::newRow("10") << "10"
                        << "Dez Reais.";
    QTest::newRow("11") << "11"
                        << "Onze Reais.";
    QTest::newRow("12") << "12"
                        << "Doze Reais.";
    QTest::newRow("13") << "13"
                        << "Treze Reais.";
    QTest::newRow("14") << "14"
                        << "Quatorze Reais.";
    QTest::newRow("15") << "15"
                        << "Quinze Reais.";
    QTest::newRow("16") << "16"
                        << "Dezesseis Reais.";
    QTest::newRow("17") << "17"
                        << "Dezessete Reais.";
    QTest::newRow("18") << "18"
                        << "Dezoito Reais.";
    QTest::newRow("19") << "19"
                        << "Dezenove Reais.";
    QTest::newRow("20") << "20"
                        << "Vinte Reais.";
    QTest::newRow("99") << "99"
                        << "Noventa e Nove Reais.";
    QTest::newRow("100") << "100"
                         << "Cem Reais.";
    QTest::newRow("101") << "101"
                         << "Cento e Um Reais.";
    QTest::newRow("110") << "110"
                         << "Cento e Dez Reais.";
    QTest::newRow("1.000") << "1.000"
                           << "Um Mil Reais.";
    QTest::newRow("1.001") << "1.001"
                           << "Um Mil, e Um Reais.";
    QTest::newRow("1.100") << "1.100"
                           << "Um Mil, e Cem Reais.";
    QTest::newRow("1.000,01") << "1.000,01"
                              << "Um Mil Reais, e Um Centavo.";
    QTest::newRow("2.000") << "2.000"
                           << "Dois Mil Reais.";
    QTest::newRow("10.010") << "10.010"
                            << "Dez Mil, e Dez Reais.";
    QTest::newRow("100.000") << "100.000"
                             << "Cem Mil Reais.";
    QTest::newRow("100.100") << "100.100"
                             << "Cem Mil, e Cem Reais.";
    QTest::newRow("116.017,11") << "116.017,11"
                                << "Cento e Dezesseis Mil, e Dezessete Reais, e Onze Centavos.";
    QTest::newRow("200.000,01") << "200.000,01"
                                << "Duzentos Mil Reais, e Um Centavo.";
    QTest::newRow("0,10") << "0,10"
                          << "Dez Centavos.";
    QTest::newRow("0,19") << "0,19"
                          << "Dezenove Centavos.";
    QTest::newRow("0,99") << "0,99"
                          << "Noventa e Nove Centavos.";
    // A whole number typed with no decimals reads as that many reais.
    QTest::newRow("1,00 from 1") << "1"
                                 << "Um Real.";
    QTest::newRow("2,01") << "2,01"
                          << "Dois Reais, e Um Centavo.";
}

void TestExtenso::extenso()
{
    QFETCH(QString, typedAmount);
    QFETCH(QString, words);
    // fora starts true, so finding it false afterwards shows Extenso set it.
    bool fora = true;
    QCOMPARE(Extens::Extenso(typed(typedAmount), &fora), words);
    QVERIFY(!fora);
}

void TestExtenso::roundingToCentavos_data()
{
    // 10000 units make one real, and 100 make one centavo.
    QTest::addColumn<qint64>("units"); // ten-thousandths of a real
    QTest::addColumn<QString>("words");
    // Rounding is half up at 50 units: 49 units round to zero and give no words, while 50 give one
    // centavo.
    QTest::newRow("0,004 is zero") << qint64(40) << "";
    QTest::newRow("0,0049 is zero") << qint64(49) << "";
    QTest::newRow("0,005 half up") << qint64(50) << "Um Centavo.";
    QTest::newRow("0,0149 down") << qint64(149) << "Um Centavo.";
    // 150 units, that is 0,015, round up to two centavos.
    QTest::newRow("0,015 up") << qint64(150) << "Dois Centavos.";
    // Rounding carries across groups: 9950 units become 1,00, and 9999950 become 1.000,00.
    QTest::newRow("0,995 into reais") << qint64(9950) << "Um Real.";
    QTest::newRow("999,995 into thousands") << qint64(9999950) << "Um Mil Reais.";
    QTest::newRow("1,0049") << qint64(10049) << "Um Real.";
    // 999.999,9849 rounds down to 999.999,98, just under the top of the range.
    QTest::newRow("999.999,9849 down to the top")
        << qint64(9999999849)
        << "Novecentos e Noventa e Nove Mil, e Novecentos e Noventa e "
           "Nove Reais, e Noventa e Oito Centavos.";
}

void TestExtenso::roundingToCentavos()
{
    QFETCH(qint64, units);
    QFETCH(QString, words);
    bool fora = true;
    QCOMPARE(Extens::Extenso(Money::fromUnits(units), &fora), words);
    QVERIFY(!fora);
}

void TestExtenso::outOfRange_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<bool>("refused");
    // Exactly 999.999,99 is the top accepted value. 999.999,9901 would round back to 999.999,99
    // yet is refused, so the range is checked on the unrounded amount.
    QTest::newRow("999.999,99") << qint64(9999999900) << false;
    QTest::newRow("999.999,9901") << qint64(9999999901) << true;
    QTest::newRow("999.999,995") << qint64(9999999950) << true;
    QTest::newRow("1.000.000") << qint64(10000000000) << true;
    QTest::newRow("9.999.999.999,99") << qint64(99999999999900) << true;
    // Every negative amount is refused, even -0,004 and -0,0001, which would round to zero
    // centavos.
    QTest::newRow("-1") << qint64(-10000) << true;
    QTest::newRow("-0,01") << qint64(-100) << true;
    QTest::newRow("-0,004") << qint64(-40) << true;
    QTest::newRow("-0,0001") << qint64(-1) << true;
}

void TestExtenso::outOfRange()
{
    QFETCH(qint64, units);
    QFETCH(bool, refused);
    ScriptedDialogs dialogs;
    // This overload reports a refusal as one box through dialogs, and no box appears for an
    // accepted amount.
    const QString words = Extens::Extenso(Money::fromUnits(units), dialogs);
    QCOMPARE(words.isEmpty(), refused);
    if (!refused) {
        QVERIFY(dialogs.boxes().isEmpty());
        return;
    }
    QCOMPARE(dialogs.boxes().size(), 1);
    const ScriptedDialogs::Box &box = dialogs.boxes().first();
    QCOMPARE(box.function, QStringLiteral("message"));
    QCOMPARE(box.kind, Dialogs::Kind::Plain);
    QCOMPARE(box.text,
             QStringLiteral("O valor está fora do intervalo permitido.O número deve ser maior ou "
                            "igual a zero e menor que 999.999,99. Se não for corrigido o número "
                            "não será escrito por extenso."));
    // The bool overload refuses the same amounts without a box, returning empty text and setting
    // fora.
    bool fora = false;
    QVERIFY(Extens::Extenso(Money::fromUnits(units), &fora).isEmpty());
    QVERIFY(fora);
}

void TestExtenso::zeroWithoutMessage()
{
    ScriptedDialogs dialogs;
    // A default Money, typed zero and 0,004, which rounds to zero, are all in range: each gives
    // empty text and no box.
    QCOMPARE(Extens::Extenso(Money(), dialogs), QString());
    QCOMPARE(Extens::Extenso(typed(QStringLiteral("0,00")), dialogs), QString());
    QCOMPARE(Extens::Extenso(Money::fromUnits(40), dialogs), QString());
    QVERIFY(dialogs.boxes().isEmpty());
}

void TestExtenso::dateOfIssue_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    const char *meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                           "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // Month m uses day m × 2, so January checks 02 and December checks 24. The day is zero-padded
    // to two digits, giving "02 de janeiro de 2026".
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("%s", meses[m - 1]) << QDate(2026, m, m * 2)
                                          << QStringLiteral("%1 de %2 de 2026")
                                                 .arg(m * 2, 2, 10, QLatin1Char('0'))
                                                 .arg(QString::fromUtf8(meses[m - 1]));
    // The year is padded to four digits, and an invalid date gives the empty string.
    QTest::newRow("year 900") << QDate(900, 1, 31) << "31 de janeiro de 0900";
    QTest::newRow("invalid") << QDate() << "";
}

void TestExtenso::dateOfIssue()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    // The month is Portuguese whatever language the machine speaks.
    const QLocale antes;
    QStringList lidos;
    // English, German and the C locale must each give the same Portuguese text.
    for (const QLocale &l : {QLocale(QLocale::English), QLocale(QLocale::German), QLocale::c()}) {
        QLocale::setDefault(l);
        lidos << Extens::dataDeEmissao(date);
    }
    QLocale::setDefault(antes);
    QCOMPARE(lidos, QStringList(3, text));
}

// Runs with no QApplication, so these slots must not create widgets.
QTEST_APPLESS_MAIN(TestExtenso)
#include "test_extenso.moc"
