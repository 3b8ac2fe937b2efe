/*
 * Checks Formats, the program's Brazilian-style conversion of numbers, money amounts, dates and
 * field values to and from text. Most test functions repeat each check under several machine
 * locales set as QLocale's default, so the results must come from Formats' own rules and not from
 * whatever locale is installed; the cleanup slot puts the Brazilian locale back after each
 * function. Money amounts are checked beside doubles, and the expectations require the same mask
 * to give the same text for both. The last function checks that installBrazilianLocale itself
 * makes pt_BR the default.
 */
#include "Formats.h"

#include <QTest>

#include <cmath>

// Every case runs under machine locales that disagree with Brazilian usage, so nothing may
// depend on the locale the program finds.
static const QList<QLocale> kMachineLocales = {QLocale::c(),
                                               QLocale(QLocale::English, QLocale::UnitedStates),
                                               QLocale(QLocale::German, QLocale::Germany)};

class TestFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls cleanup after every test function, so the default locale that the loops change
    // is restored before the next function starts.
    void cleanup() { Formats::installBrazilianLocale(); }

    void displayMasks_data();
    void displayMasks();
    void moneyTexts();
    void parseAmounts_data();
    void parseAmounts();
    void dates();
    void fieldTexts();
    void installsBrazilianDefault();
};

void TestFormats::displayMasks_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    // In these masks '#' is an optional digit and '0' a required one, ',' marks grouping and '.'
    // the decimal point, while the output groups with '.' and uses ',' for decimals.
    QTest::newRow("plain two decimals") << 1234.56 << "#####0.00"
                                        << "1234,56";
    QTest::newRow("below one") << 0.5 << "#####0.00"
                               << "0,50";
    QTest::newRow("zero") << 0.0 << "#####0.00"
                          << "0,00";
    QTest::newRow("thousands") << 1234567.891 << "###,###,##0.00"
                               << "1.234.567,89";
    // Grouping repeats past the groups written in the mask: '##,##0.00' still groups 1234567.5 as
    // '1.234.567,50'.
    QTest::newRow("thousands short mask, long value") << 1234567.5 << "##,##0.00"
                                                      << "1.234.567,50";
    QTest::newRow("wide mask") << 98765.4 << "########0.00"
                               << "98765,40";
    QTest::newRow("percentage") << 7.5 << "##0.00"
                                << "7,50";
    // 2.675 and 1.005 have no exact binary form and are stored slightly below the written half,
    // yet both are expected to round up as written, to '2,68' and '1,01'.
    QTest::newRow("half rounds up") << 2.675 << "##0.00"
                                    << "2,68";
    QTest::newRow("binary 1.005 rounds as written") << 1.005 << "#####0.00"
                                                    << "1,01";
    QTest::newRow("negative") << -1234.5 << "###,###,##0.00"
                              << "-1.234,50";
    // A negative value that rounds to 0,00 shows no minus sign.
    QTest::newRow("negative rounding to zero has no sign") << -0.001 << "#####0.00"
                                                           << "0,00";
    // Rounding can add a digit and a group: 999.999 becomes '1.000,00'.
    QTest::newRow("carry into new digit") << 999.999 << "###,##0.00"
                                          << "1.000,00";
    QTest::newRow("code five digits") << 42.0 << "00000"
                                      << "00042";
    QTest::newRow("code four digits") << 7.0 << "0000"
                                      << "0007";
    QTest::newRow("code six digits") << 123456.0 << "000000"
                                     << "123456";
    QTest::newRow("product code") << 7891234567895.0 << "0000000000000"
                                  << "7891234567895";
    QTest::newRow("product code padded") << 123.0 << "0000000000000"
                                         << "0000000000123";
    QTest::newRow("two digits") << 3.0 << "00"
                                << "03";
    // A value wider than an all-'0' mask is shown in full, never cut to the mask's width.
    QTest::newRow("two digits overflow") << 123.0 << "00"
                                         << "123";
    QTest::newRow("currency literal") << 1500.0 << "R$ ###,##0.00"
                                      << "R$ 1.500,00";
    // '#' after the point makes decimals optional: 12.5 shows one decimal and 12.0 none, with no
    // trailing comma.
    QTest::newRow("optional decimals") << 12.5 << "#.##"
                                       << "12,5";
    QTest::newRow("optional decimals whole") << 12.0 << "#.##"
                                             << "12";
    QTest::newRow("quoted literal") << 3.0 << "0 'un'"
                                    << "3 un";
    // Sections after ';' give the form for negatives and then for zero; under '0.00;(0.00)' -5
    // shows as '(5,00)', without a minus sign.
    QTest::newRow("negative section") << -5.0 << "0.00;(0.00)"
                                      << "(5,00)";
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;'nada'"
                                  << "nada";
    // An empty mask gives the plain decimal form, without grouping.
    QTest::newRow("no mask general") << 1234.5 << ""
                                     << "1234,5";
}

void TestFormats::displayMasks()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    // QLocale::setDefault changes the locale of every QLocale built afterwards in the process,
    // which is what Formats must not depend on.
    for (const QLocale &machine : kMachineLocales) {
        QLocale::setDefault(machine);
        QCOMPARE(Formats::formatFloat(value, mask), expected);
        // The exact amount takes the same text (codes are no amounts: beyond money's range).
        if (std::fabs(value) * Money::Scale <= double(Money::MaxUnits))
            QCOMPARE(Formats::formatMoney(Money::fromDouble(value), mask), expected);
    }
}

void TestFormats::moneyTexts()
{
    for (const QLocale &machine : kMachineLocales) {
        QLocale::setDefault(machine);
        // The expectations imply ten thousand units to the whole: 12345600 units show as 'R$
        // 1.234,56', and 5 units round to '0,00'.
        QCOMPARE(Formats::currency(Money::fromUnits(12345600)), QStringLiteral("R$ 1.234,56"));
        // currency() also takes a double, and puts the minus sign before 'R$'.
        QCOMPARE(Formats::currency(-0.5), QStringLiteral("-R$ 0,50"));
        QCOMPARE(Formats::number(1234.56), QStringLiteral("1.234,56"));
        QCOMPARE(Formats::number(-1234567.0), QStringLiteral("-1.234.567,00"));
        QCOMPARE(Formats::number(Money::fromUnits(5)), QStringLiteral("0,00"));
        // Exact amounts are not disturbed by binary rounding on the way.
        QCOMPARE(Formats::formatMoney(Money::fromUnits(10050), QStringLiteral("#####0.00")),
                 QStringLiteral("1,01"));
        // 10050 units are exactly 1.005 and round half up to '1,01'; -10049 units are -1.0049 and
        // give '-1,00'.
        QCOMPARE(Formats::formatMoney(Money::fromUnits(-10049), QStringLiteral("#####0.00")),
                 QStringLiteral("-1,00"));
        // 123456789 units are 12345.6789, rounded to two decimals and grouped as '12.345,68'.
        QCOMPARE(Formats::formatMoney(Money::fromUnits(123456789), QStringLiteral("##,##0.00")),
                 QStringLiteral("12.345,68"));
    }
}

void TestFormats::parseAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    // Each row goes through both parseNumber and parseMoney, which must accept or refuse alike
    // and, when accepting, give the double and Money::fromDouble of it.
    QTest::newRow("brazilian") << "1.234,56" << true << 1234.56;
    QTest::newRow("comma") << "12,5" << true << 12.5;
    // The point is only a group separator: '1.234' reads as 1234, while '12.5' is refused
    // outright, neither 12.5 nor 125.
    QTest::newRow("point is no decimal mark") << "12.5" << false << 0.0;
    QTest::newRow("thousands only") << "1.234" << true << 1234.0;
    // A leading 'R$' and surrounding spaces are allowed; blank text is not read as zero but is
    // invalid.
    QTest::newRow("currency sign") << "R$ 10,00" << true << 10.0;
    QTest::newRow("negative") << "-3,75" << true << -3.75;
    QTest::newRow("spaces around") << "  7 " << true << 7.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
}

void TestFormats::parseAmounts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    for (const QLocale &machine : kMachineLocales) {
        QLocale::setDefault(machine);
        const auto n = Formats::parseNumber(text);
        const auto m = Formats::parseMoney(text);
        QCOMPARE(n.has_value(), valid);
        QCOMPARE(m.has_value(), valid);
        if (valid) {
            QCOMPARE(*n, expected);
            QCOMPARE(*m, Money::fromDouble(expected));
        }
    }
}

void TestFormats::dates()
{
    for (const QLocale &machine : kMachineLocales) {
        QLocale::setDefault(machine);
        // Dates are day/month/year with zero padding; an invalid QDate gives an empty string.
        QCOMPARE(Formats::date(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        QCOMPARE(Formats::date(QDate()), QString());
        QCOMPARE(Formats::parseDate(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
        // Positions left blank by a masked date edit, as in '5 /3 /2024', still parse.
        QCOMPARE(Formats::parseDate(QStringLiteral("5 /3 /2024")), QDate(2024, 3, 5));
        QVERIFY(!Formats::parseDate(QStringLiteral("  /  /    ")).isValid());
        // A well-formed text naming no real day, and a two-digit year, both give an invalid date.
        QVERIFY(!Formats::parseDate(QStringLiteral("31/02/2024")).isValid());
        QVERIFY(!Formats::parseDate(QStringLiteral("12/05/24")).isValid());
        // isBlankEntry holds while only separators and spaces remain and fails once a digit is in.
        QVERIFY(Formats::isBlankEntry(QStringLiteral("  /  /    ")));
        QVERIFY(!Formats::isBlankEntry(QStringLiteral("1 /  /    ")));
        // time() drops the seconds, while dateTime() keeps them.
        QCOMPARE(Formats::time(QTime(9, 5, 7)), QStringLiteral("09:05"));
        QCOMPARE(Formats::parseTime(QStringLiteral(" 9:30")), QTime(9, 30));
        QCOMPARE(Formats::dateTime(QDateTime(QDate(2026, 12, 16), QTime(9, 0))),
                 QStringLiteral("16/12/2026 09:00:00"));
    }
}

void TestFormats::fieldTexts()
{
    const FieldDef money{QStringLiteral("VrVenda"), FieldType::Money, 0};
    const FieldDef number{QStringLiteral("Qtd"), FieldType::Number, 0};
    const FieldDef date{QStringLiteral("Data"), FieldType::Date, 0};
    const FieldDef alpha{QStringLiteral("Nome"), FieldType::Alpha, 30};
    for (const QLocale &machine : kMachineLocales) {
        QLocale::setDefault(machine);
        // Without a mask each field type picks its own form: currency for Money, a plain decimal
        // for Number, day/month/year for Date and the text as it is for Alpha.
        QCOMPARE(Formats::displayText(1234.5, &money), QStringLiteral("R$ 1.234,50"));
        // A mask given to displayText replaces the currency form entirely.
        QCOMPARE(Formats::displayText(1234.5, &money, QStringLiteral("#####0.00")),
                 QStringLiteral("1234,50"));
        QCOMPARE(Formats::displayText(2.5, &number), QStringLiteral("2,5"));
        QCOMPARE(Formats::displayText(QDate(2024, 1, 2), &date), QStringLiteral("02/01/2024"));
        // A null QVariant shows as an empty string.
        QCOMPARE(Formats::displayText(QVariant(), &date), QString());
        QCOMPARE(Formats::displayText(QStringLiteral("ANA"), &alpha), QStringLiteral("ANA"));
        // editText drops the mask's grouping but keeps its decimals, sign and zero padding: 1234.5
        // under '###,##0.00' becomes '1234,50', and -6.5 under '000.00' becomes '-006,50'.
        QCOMPARE(Formats::editText(1234.5, &money, QStringLiteral("###,##0.00")),
                 QStringLiteral("1234,50"));
        QCOMPARE(Formats::editText(2.0, &number), QStringLiteral("2"));
        QCOMPARE(Formats::editText(6.0, &number, QStringLiteral("00000")), QStringLiteral("00006"));
        QCOMPARE(Formats::editText(-6.5, &money, QStringLiteral("000.00")),
                 QStringLiteral("-006,50"));
        QCOMPARE(Formats::editText(123456.0, &number, QStringLiteral("00000")),
                 QStringLiteral("123456"));
        // A text still held as typed shows as what it will store, or as typed when it
        // cannot be read: never as some other number.
        QCOMPARE(Formats::fieldValue(QStringLiteral("1.500"), &number), QVariant(1500.0));
        QCOMPARE(Formats::displayText(QStringLiteral("1.500"), &number,
                                      QStringLiteral("###,##0.##")),
                 QStringLiteral("1.500"));
        QCOMPARE(Formats::editText(QStringLiteral("1.500"), &number), QStringLiteral("1500"));
        QCOMPARE(Formats::displayText(QStringLiteral("1,2,3"), &money), QStringLiteral("1,2,3"));
        // fieldValue hands the unreadable text back as a string QVariant instead of a number.
        QCOMPARE(Formats::fieldValue(QStringLiteral("1,2,3"), &money),
                 QVariant(QStringLiteral("1,2,3")));
    }
}

void TestFormats::installsBrazilianDefault()
{
    // Starting from the C locale makes the pt_BR result come from installBrazilianLocale and not
    // from an earlier test.
    QLocale::setDefault(QLocale::c());
    Formats::installBrazilianLocale();
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    // The installed default also formats with Brazilian grouping and decimal comma through QLocale
    // itself.
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
}

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
