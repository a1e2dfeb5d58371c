// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "desk/interface/InterfaceCaptions.h"
#include "desk/interface/InterfaceLanguages.h"
#include "tests/desk/interface/KnownCaptions.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using parlomat::desk::InterfaceCaptions;
using parlomat::desk::InterfaceLanguages;

// Qt Test suite over the desk and web caption tables and the mapping between stored language
// names, language columns and menu item names.
class tst_InterfaceCaptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownRows_data();
    void knownRows();
    void shape();
    void cellsFollowTheLanguageHabits_data();
    void cellsFollowTheLanguageHabits();
    void storedNames_data();
    void storedNames();
};

namespace {
// Exactly "web" selects the web table; any other string, "desk" included, falls back to the desk
// table.
const InterfaceCaptions& tableOf(const QString& edition)
{
    return edition == QLatin1String("web") ? InterfaceCaptions::web() : InterfaceCaptions::desk();
}

// Collects one caption per column from 0 to InterfaceLanguages::Count - 1, so one QCOMPARE can
// check a whole row against the expected list.
QStringList rowOf(const InterfaceCaptions& table, const QString& control)
{
    QStringList cells;
    for (int column = 0; column < InterfaceLanguages::Count; ++column)
        cells.append(table.caption(control, column));
    return cells;
}
} // namespace

// Adds two data rows per known desk row: one expecting the desk table as listed, one expecting the
// web table with its edits applied.
void tst_InterfaceCaptions::knownRows_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("cells"); // empty: the edition has no such row
    for (const KnownCaptionRow& row : kKnownDeskCaptions)
        QTest::addRow("desk %s", row.control) << "desk" << row.control << knownCells(row);

    // The web-first edition: no Tools menu, the Web button where the desk has
    // Help, the help word on the Text button, and its own Japanese "swap".
    for (const KnownCaptionRow& row : kKnownDeskCaptions) {
        // Starts from the desk's cells and changes only the rows the web edition differs in; the
        // branches are exclusive, so each control gets at most one change.
        QStringList cells = knownCells(row);
        const QString control = QString::fromLatin1(row.control);
        if (control == QLatin1String("Tools1"))
            cells.clear();
        else if (control == QLatin1String("SpeedButton5"))
            cells = QStringList{"Web", "Web", "Web", "Web", "Web", "Web", "網の訳", "网页"};
        else if (control == QLatin1String("TextBtn"))
            cells = QStringList{"Help", "Aide", "Ayuda", "Hilfe", "Aiuto", "Ajuda", "助け", "帮助"};
        else if (control == QLatin1String("SetBtn"))
            cells[InterfaceLanguages::Japanese] = QStringLiteral("交换");
        // The row is named from the raw control name, e.g. "web Tools1", matching the desk rows'
        // naming.
        QTest::addRow("web %s", row.control) << "web" << control << cells;
    }
}

void tst_InterfaceCaptions::knownRows()
{
    QFETCH(QString, edition);
    QFETCH(QString, control);
    QFETCH(QStringList, cells);
    const InterfaceCaptions& table = tableOf(edition);
    // An empty expected list means the row must be absent: "web Tools1" expects contains() to be
    // false.
    QCOMPARE(table.contains(control), !cells.isEmpty());
    if (cells.isEmpty()) {
        // An absent row must give a null QString, not merely an empty one, so a missing row stays
        // distinguishable from a blank caption.
        QVERIFY(table.caption(control, InterfaceLanguages::English).isNull());
        return;
    }
    QCOMPARE(rowOf(table, control), cells);
}

void tst_InterfaceCaptions::shape()
{
    const InterfaceCaptions& desk = InterfaceCaptions::desk();
    const InterfaceCaptions& web = InterfaceCaptions::web();
    // The web count is the desk's 54 less the Tools1 row, giving 53.
    QCOMPARE(desk.rowCount(), 54);
    QCOMPARE(web.rowCount(), 53);
    QCOMPARE(desk.title(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
    QCOMPARE(web.title(), QStringLiteral("Parlomat for Web " PARLOMAT_VERSION ""));

    const QStringList names = desk.controls();
    // Building a set and comparing sizes catches any duplicated control name.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The web controls must be the desk's in the same order with only Tools1 removed; after the
    // uniqueness check removeOne drops the one match.
    QStringList withoutTools = names;
    withoutTools.removeOne(QStringLiteral("Tools1"));
    QCOMPARE(web.controls(), withoutTools);

    // Apart from its three own rows the web-first edition shows the desk's captions.
    const QSet<QString> own{QStringLiteral("SpeedButton5"), QStringLiteral("TextBtn"),
                            QStringLiteral("SetBtn")};
    // Every shared desk cell must be non-empty, and the web table must repeat it cell for cell
    // except in its three own rows.
    for (const QString& control : withoutTools) {
        for (int column = 0; column < InterfaceLanguages::Count; ++column) {
            QVERIFY2(!desk.caption(control, column).isEmpty(), qPrintable(control));
            if (!own.contains(control))
                QCOMPARE(web.caption(control, column), desk.caption(control, column));
        }
    }

    // Columns just outside the range (-1 and Count) and an unknown control all yield a null
    // string.
    QVERIFY(desk.caption(QStringLiteral("N1"), -1).isNull());
    QVERIFY(desk.caption(QStringLiteral("N1"), InterfaceLanguages::Count).isNull());
    QVERIFY(desk.caption(QStringLiteral("NoSuchControl"), 0).isNull());
}

void tst_InterfaceCaptions::cellsFollowTheLanguageHabits_data()
{
    QTest::addColumn<int>("column");
    for (int column = 0; column < InterfaceLanguages::Count; ++column)
        QTest::addRow("%s", qPrintable(InterfaceLanguages::value(column))) << column;
}

// Accelerators: the Latin languages mark one letter where the English caption
// marks one, Chinese puts the letter in brackets behind the text, Japanese marks
// none. Text damaged by a code-page round trip ("Tradu??o") shows as "?" or
// U+FFFD; the one question mark the product has always shown is the French
// "Pouce?".
void tst_InterfaceCaptions::cellsFollowTheLanguageHabits()
{
    QFETCH(int, column);
    // The Chinese pattern wants text without '&', then "(&X)" with an uppercase letter or digit,
    // optionally "..."; the Latin pattern wants exactly one '&' before a word character,
    // Unicode-aware so accented letters count.
    static const QRegularExpression chineseAccelerator(QStringLiteral("^[^&]+\\(&[A-Z0-9]\\)(\\.\\.\\.)?$"));
    static const QRegularExpression latinAccelerator(QStringLiteral("^[^&]*&\\w[^&]*$"),
                                                     QRegularExpression::UseUnicodePropertiesOption);
    // Both tables are scanned because the web edition carries rows of its own.
    for (const InterfaceCaptions* table : {&InterfaceCaptions::desk(), &InterfaceCaptions::web()}) {
        for (const QString& control : table->controls()) {
            const QString cell = table->caption(control, column);
            const QString english = table->caption(control, InterfaceLanguages::English);
            const QString where = control + QStringLiteral(": ") + cell;
            if (InterfaceLanguages::isLatin(column)) {
                // A Latin cell carries an accelerator exactly when the English cell does: English
                // "&File" needs one '&' before a letter, English "Copy" allows no '&'.
                QVERIFY2(english.contains(u'&') ? latinAccelerator.match(cell).hasMatch()
                                                : !cell.contains(u'&'),
                         qPrintable(where));
            } else if (column == InterfaceLanguages::Japanese) {
                QVERIFY2(!cell.contains(u'&'), qPrintable(where));
            } else if (cell.contains(u'&')) {
                QVERIFY2(chineseAccelerator.match(cell).hasMatch(), qPrintable(where));
            }
            if (!(column == InterfaceLanguages::French && control == QLatin1String("Network1")))
                QVERIFY2(!cell.contains(u'?'), qPrintable(where));
            QVERIFY2(!cell.contains(QChar::ReplacementCharacter), qPrintable(where));
        }
    }
}

void tst_InterfaceCaptions::storedNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("item");
    const char* const items[] = {"English1", "French1",     "Spanish1",  "German1",
                                 "Italian1", "Portuguese1", "Japanese1", "Chinese1"};
    const char* const values[] = {"English", "French",     "Spanish",  "German",
                                  "Italian", "Portuguese", "Japanese", "Chinois"};
    // items and values are parallel arrays indexed by column; the Chinese column's stored name is
    // "Chinois".
    for (int column = 0; column < 8; ++column)
        QTest::newRow(values[column]) << values[column] << column << items[column];
    // Names that select nothing: the hidden Korean item, the name a Chinese
    // system derives, names in another letter case, nothing at all.
    for (const char* other : {"Korean", "Chinese", "Chinese(Taiwan Province)", "english", "CHINOIS", ""})
        QTest::addRow("other '%s'", other) << other << -1 << "";
}

void tst_InterfaceCaptions::storedNames()
{
    QFETCH(QString, stored);
    QFETCH(int, column);
    QFETCH(QString, item);
    // Checks the full round trip: stored name to column, column to item name, and column back to
    // the stored name; for -1 both itemName and value must be empty.
    QCOMPARE(InterfaceLanguages::columnOfValue(stored), column);
    QCOMPARE(InterfaceLanguages::itemName(column), item);
    if (column >= 0)
        QCOMPARE(InterfaceLanguages::value(column), stored);
    else
        QVERIFY(InterfaceLanguages::value(column).isEmpty());
}

// Generates a main that runs the slots without creating an application object.
QTEST_APPLESS_MAIN(tst_InterfaceCaptions)
#include "tst_InterfaceCaptions.moc"
