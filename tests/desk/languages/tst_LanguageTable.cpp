// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/languages/LanguageTable.h"

#include <QTest>

class tst_LanguageTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
    void outsideTheTable_data();
    void outsideTheTable();
    void indexOfName_data();
    void indexOfName();
    void indexOfNameOrFallsBack();
    void indexOfNameOrCode_data();
    void indexOfNameOrCode();
};

// One data row per table entry, in table order. The row index is the expected position.
void tst_LanguageTable::entries_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    const char* rows[][2] = {
        {"English", "EN"},       {"French", "FR"},     {"German", "DE"},     {"Spanish", "ES"},
        {"Italian", "IT"},       {"Portuguese", "PT"}, {"Dutch", "NL"},      {"Greek", "EL"},
        {"Korean", "KO"},        {"Russian", "RU"},    {"Japanese", "JA"},   {"Chinese(S)", "ZH"},
        {"Chinese(T)", "ZH-TW"}, {"Hungarian", "HU"},  {"Danish", "DA"},     {"Dutch", "NL"},
        {"Finnish", "FI"},       {"Swedish", "SV"},    {"Arabic", "AR"},     {"Catalan", "CA"},
        {"Croatian", "HR"},      {"Czech", "CS"},      {"Hebrew", "IW"},     {"Norwegian", "NO"},
        {"Afrikaans", "AF"},     {"Albanian", "SQ"},   {"Belarusian", "BE"}, {"Bulgarian", "BG"},
        {"Estonian", "ET"},      {"Filipino", "TL"},   {"Galician", "GL"},   {"Haitian", "HT"},
        {"Hindi", "HI"},         {"Icelandic", "IS"},  {"Indonesian", "ID"}, {"Irish", "GA"},
        {"Latvian", "LV"},       {"Lithuanian", "LT"}, {"Macedonian", "MK"}, {"Malay", "MS"},
        {"Maltese", "MT"},       {"Persian", "FA"},    {"Polish", "PL"},     {"Romanian", "RO"},
        {"Serbian", "SR"},       {"Slovak", "SK"},     {"Slovenian", "SL"},  {"Swahili", "SW"},
        {"Thai", "TH"},          {"Turkish", "TR"},    {"Ukrainian", "UK"},  {"Vietnamese", "VI"},
        {"Welsh", "CY"},         {"Yiddish", "YI"},
    };
    // A table that gains or loses an entry fails here before any row runs.
    QCOMPARE(int(std::size(rows)), LanguageTable::Count);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        // Row names include the index because "Dutch" appears twice and would otherwise give two
        // rows the same name.
        QTest::addRow("%d %s", i, rows[i][0])
            << i << QString::fromLatin1(rows[i][0]) << QString::fromLatin1(rows[i][1]);
    }
}

void tst_LanguageTable::entries()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, code);

    // Each entry's stored position and flag index equal its place in the table.
    const LanguageEntry& e = LanguageTable::entry(position);
    QCOMPARE(e.position, position);
    QCOMPARE(e.flagIndex, position);
    QCOMPARE(QString(e.name), name);
    QCOMPARE(LanguageTable::name(position), name);
    QCOMPARE(LanguageTable::names().at(position), name);
    QCOMPARE(LanguageTable::code(position), code);
    // The web code is the table code in lower case, so "ZH-TW" becomes "zh-tw".
    QCOMPARE(LanguageTable::webCode(position), code.toLower());
    // Only the second "Dutch" is not found by its own name.
    QCOMPARE(LanguageTable::indexOfName(name), position == 15 ? 6 : position);
}

// The extreme int values guard range checks that could overflow or wrap.
void tst_LanguageTable::outsideTheTable_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("-1 (no entry chosen)") << -1;
    QTest::newRow("54") << 54;
    QTest::newRow("int min") << std::numeric_limits<int>::min();
    QTest::newRow("int max") << std::numeric_limits<int>::max();
}

void tst_LanguageTable::outsideTheTable()
{
    QFETCH(int, position);
    QVERIFY(!LanguageTable::isValidPosition(position));
    // An out-of-range lookup yields an entry with position -1 and an empty name, not an error.
    QCOMPARE(LanguageTable::entry(position).position, -1);
    QVERIFY(LanguageTable::entry(position).name.isEmpty());
    QVERIFY(LanguageTable::name(position).isEmpty());
    QVERIFY(LanguageTable::code(position).isEmpty());
    QVERIFY(LanguageTable::webCode(position).isEmpty());
}

void tst_LanguageTable::indexOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    // Name matching is exact but ignores case. When a name repeats, the lowest position wins.
    QTest::newRow("Dutch finds the first of two") << "Dutch" << 6;
    QTest::newRow("lower case") << "dutch" << 6;
    QTest::newRow("upper case") << "CHINESE(T)" << 12;
    QTest::newRow("mixed case") << "sWaHiLi" << 47;
    QTest::newRow("first entry") << "english" << 0;
    QTest::newRow("last entry") << "Yiddish" << 53;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("unknown") << "Klingon" << -1;
    QTest::newRow("prefix only") << "Chinese" << -1;
    QTest::newRow("blanks are not trimmed") << " French" << -1;
    QTest::newRow("code is not a name") << "FR" << -1;
}

void tst_LanguageTable::indexOfName()
{
    QFETCH(QString, name);
    QFETCH(int, position);
    QCOMPARE(LanguageTable::indexOfName(name), position);
}

void tst_LanguageTable::indexOfNameOrFallsBack()
{
    // The restore rule of the two lists: source falls back to English, target to French.
    QCOMPARE(LanguageTable::indexOfNameOr(QString(), 0), 0);
    // An unknown name returns the given fallback.
    QCOMPARE(LanguageTable::indexOfNameOr(QStringLiteral("nonsense"), 1), 1);
    // A known name ignores the fallback.
    QCOMPARE(LanguageTable::indexOfNameOr(QStringLiteral("dutch"), 1), 6);
    QCOMPARE(LanguageTable::indexOfNameOr(QStringLiteral("english"), 1), 0);
}

void tst_LanguageTable::indexOfNameOrCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    // The full name is tried before any code matching.
    QTest::newRow("a name first") << "French" << 1;
    QTest::newRow("ISO code") << "fr" << 1;
    QTest::newRow("upper-case code") << "DE" << 2;
    QTest::newRow("Dutch: the first of two") << "nl" << 6;
    // Anything after "_" or "-" is dropped unless it selects a variant, so "pt_BR" maps to
    // Portuguese (5).
    QTest::newRow("locale with region") << "pt_BR" << 5;
    QTest::newRow("language tag with region") << "en-GB" << 0;
    QTest::newRow("Chinese, plain") << "zh" << 11;
    QTest::newRow("Chinese, mainland") << "zh_CN" << 11;
    QTest::newRow("Chinese, simplified script") << "zh-Hans" << 11;
    // A region or script of TW, Hant or HK selects Traditional Chinese (12). Other zh forms give
    // Simplified Chinese (11).
    QTest::newRow("Chinese, Taiwan") << "zh-TW" << 12;
    QTest::newRow("Chinese, traditional script") << "zh_Hant" << 12;
    QTest::newRow("Chinese, Hong Kong") << "zh-HK" << 12;
    // The table lists Hebrew as "IW", but "he" must also find it.
    QTest::newRow("Hebrew, today's code") << "he" << 22;
    QTest::newRow("Hebrew, the table's code") << "iw" << 22;
    // Both Bokmal and Nynorsk codes resolve to the single Norwegian entry (23).
    QTest::newRow("Norwegian Bokmal") << "nb" << 23;
    QTest::newRow("Norwegian Nynorsk") << "nn_NO" << 23;
    // The three-letter "fil" maps to the entry whose table code is "TL".
    QTest::newRow("Filipino") << "fil" << 29;
    QTest::newRow("unknown code") << "xx" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("a name's prefix is no code") << "Fre" << -1;
}

void tst_LanguageTable::indexOfNameOrCode()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QCOMPARE(LanguageTable::indexOfNameOrCode(text), position);
}

// The table needs no application object, so none is created.
QTEST_APPLESS_MAIN(tst_LanguageTable)
#include "tst_LanguageTable.moc"
