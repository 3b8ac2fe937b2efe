/*
 * Drives EditMask and MaskedEdit through data-driven cases for the mask syntax of the program's
 * entry fields. qtTranslation checks how a mask, with its ';'-separated keep-literals flag and
 * blank character, becomes a Qt input mask. typedAndStored types keys into a shown MaskedEdit and
 * compares the masked text, the stored text and blankness, while storedValuesShown runs the other
 * way, from a stored value to the display. completeness follows one edit from blank to complete
 * and back. The expectations show unfilled positions as spaces in the masked text but as the blank
 * character in the display text.
 */
#include "EditMask.h"
#include "MaskedEdit.h"

#include <QApplication>
#include <QTest>

// Per the translation rows, a '9' here becomes Qt's optional digit '0' and a '0' becomes Qt's
// required '9', so kCep needs five digits and allows three more.
static const QString kPhone = QStringLiteral("!\\(99\\)0000-0000;1;_");
static const QString kCep = QStringLiteral("00000\\-999;1;_");
static const QString kCpf = QStringLiteral("000\\.000\\.000\\-00;1;_");
static const QString kDate = QStringLiteral("!99/99/0000;1;_");
static const QString kDatePlain = QStringLiteral("99/99/9999");
static const QString kTime = QStringLiteral("!90:00;1;_");

class TestEditMask : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void qtTranslation_data();
    void qtTranslation();
    void typedAndStored_data();
    void typedAndStored();
    void storedValuesShown_data();
    void storedValuesShown();
    void completeness();
};

void TestEditMask::qtTranslation_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("keepsLiterals");
    // Each row holds the mask, the Qt input mask expected from it and the flag after the first
    // ';'; the leading '!' and the backslashes before '(' ')' '-' '.' produce no Qt characters of
    // their own.
    QTest::newRow("phone") << kPhone << "(00)9999-9999;_" << true;
    QTest::newRow("cep") << kCep << "99999-000;_" << true;
    QTest::newRow("cpf") << kCpf << "999.999.999-99;_" << true;
    QTest::newRow("date") << kDate << "00/00/9999;_" << true;
    // With no ';' sections the result still uses '_' as blank and keeps literals, so those are the
    // defaults.
    QTest::newRow("date without options") << kDatePlain << "00/00/0000;_" << true;
    QTest::newRow("time") << kTime << "09:99;_" << true;
    QTest::newRow("literals dropped") << "00000\\-000;0;_"
                                      << "99999-999;_" << false;
    // 'L' and 'l' become Qt's 'A' and 'a', '>' passes through, and the escaped '9' stays escaped
    // because '9' is a mask character in Qt as well; the blank character here is a space.
    QTest::newRow("upper letters, qt specials escaped") << ">LL\\9l;1; "
                                                        << ">AA\\9a; " << true;
}

void TestEditMask::qtTranslation()
{
    QFETCH(QString, mask);
    QFETCH(QString, qt);
    QFETCH(bool, keepsLiterals);
    const EditMask m(mask);
    QCOMPARE(m.qtInputMask(), qt);
    QCOMPARE(m.keepsLiterals(), keepsLiterals);
}

void TestEditMask::typedAndStored_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("masked"); // the original's Text
    QTest::addColumn<QString>("stored"); // what a field keeps
    QTest::newRow("phone full") << kPhone << "1133224455"
                                << "(11)3322-4455"
                                << "(11)3322-4455";
    // Unfilled positions are spaces in the masked text, and the stored text drops the trailing
    // blanks: '(11)3322-    ' stores as '(11)3322-'.
    QTest::newRow("phone half typed") << kPhone << "113322"
                                      << "(11)3322-    "
                                      << "(11)3322-";
    // No keys at all store an empty string, not the bare literals.
    QTest::newRow("phone untouched") << kPhone << ""
                                     << "(  )    -    "
                                     << "";
    QTest::newRow("cep") << kCep << "01310100"
                         << "01310-100"
                         << "01310-100";
    QTest::newRow("cpf") << kCpf << "12345678909"
                         << "123.456.789-09"
                         << "123.456.789-09";
    QTest::newRow("date") << kDate << "05032024"
                          << "05/03/2024"
                          << "05/03/2024";
    QTest::newRow("date untouched") << kDate << ""
                                    << "  /  /    "
                                    << "";
    // Typing '/' early jumps to the separator and leaves the skipped optional position blank, so
    // '5/3/2024' fills as '5 /3 /2024' and is stored with those inner spaces.
    QTest::newRow("date typed with separators") << kDatePlain << "5/3/2024"
                                                << "5 /3 /2024"
                                                << "5 /3 /2024";
    QTest::newRow("time") << kTime << "0930"
                          << "09:30"
                          << "09:30";
    // The digit position rejects 'a' and the following digits keep filling, so six keys give five
    // digits.
    QTest::newRow("letters refused in digits") << kCep << "12a345"
                                               << "12345-   "
                                               << "12345-";
    // With the keep-literals flag at 0, both the masked and the stored text come without the '-'.
    QTest::newRow("literals dropped") << "00000\\-000;0;_"
                                      << "12345678"
                                      << "12345678"
                                      << "12345678";
}

void TestEditMask::typedAndStored()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, masked);
    QFETCH(QString, stored);
    MaskedEdit edit(mask);
    edit.show();
    edit.setFocus();
    // Typing starts from the first position rather than wherever the cursor was left after show().
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.maskedText(), masked);
    QCOMPARE(edit.storedText(), stored);
    // isBlank is expected to follow keys.isEmpty(), so every row with keys, even one with rejected
    // keys, leaves the edit non-blank.
    QCOMPARE(edit.isBlank(), keys.isEmpty());
}

void TestEditMask::storedValuesShown_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("display");
    QTest::newRow("phone") << kPhone << "(11)3322-4455"
                           << "(11)3322-4455";
    QTest::newRow("phone half") << kPhone << "(11)3322-"
                                << "(11)3322-____";
    // A stored value without the literals, or in another layout, is fitted to the mask by its
    // digits: '11 3322 4455' shows as '(11)3322-4455'.
    QTest::newRow("phone without literals") << kPhone << "1133224455"
                                            << "(11)3322-4455";
    QTest::newRow("phone other layout") << kPhone << "11 3322 4455"
                                        << "(11)3322-4455";
    QTest::newRow("blank") << kDate << ""
                           << "__/__/____";
    QTest::newRow("date") << kDate << "05/03/2024"
                          << "05/03/2024";
    QTest::newRow("cep") << kCep << "01310-100"
                         << "01310-100";
}

void TestEditMask::storedValuesShown()
{
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    QFETCH(QString, display);
    const EditMask m(mask);
    QCOMPARE(m.displayFor(stored), display);
    // Loading into the edit and reading back gives the value in the mask's own layout.
    MaskedEdit edit(mask);
    edit.setStoredText(stored);
    QCOMPARE(edit.displayText(), display);
    // The read-back is compared with the mask's own conversion of the display, so a value loaded
    // in another layout comes back in the mask's layout, not as loaded.
    QCOMPARE(edit.storedText(), m.storedText(display));
}

void TestEditMask::completeness()
{
    MaskedEdit edit(kCep);
    edit.show();
    edit.activateWindow();
    // Waiting until the window is active gives the edit real keyboard focus before the key clicks.
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    QVERIFY(edit.isBlank());
    QVERIFY(!edit.isComplete());
    QTest::keyClicks(&edit, QStringLiteral("01310"));
    QVERIFY(!edit.isBlank());
    // Only the first five digits of kCep are required (the translation is '99999-000'), so five
    // keys already make it complete.
    QVERIFY(edit.isComplete()); // the last three digits are optional
    edit.setStoredText(QString());
    QVERIFY(edit.isBlank());
    // Clearing through setStoredText with a null string leaves every position a space around the
    // kept '-'.
    QCOMPARE(edit.maskedText(), QStringLiteral("     -   "));
}

QTEST_MAIN(TestEditMask)
#include "test_editmask.moc"
