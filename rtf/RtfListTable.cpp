// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfListTable.h"

#include "rtf/RtfBlockProperties.h"

#include <QTextBlock>
#include <QTextList>

namespace parlomat::rtf {

namespace {

// Fifteen twips per pixel, the ratio of 1440 twips per inch to 96 pixels per inch.
constexpr qreal kTwipsPerPixel = 15.0;
// Used as the negative first-line indent, so the mark hangs a quarter inch left of the text.
constexpr int kHanging = 360; // twips between a mark and its text

int twips(qreal pixels)
{
    return qRound(pixels * kTwipsPerPixel);
}

// A Qt list's numbering as an RTF level: Qt numbers every list from 1 and
// shows only the item's own number.
RtfListLevel levelOf(const QTextListFormat& format, int level)
{
    RtfListLevel out;
    // A character whose value is the level number (0 to 8) marks where the number goes; write()
    // turns it into the \'0N placeholder that RTF level texts use.
    const QString number = QString(QChar(level));
    const QString prefix = format.numberPrefix();
    // A list format without a suffix property gets ".".
    const QString suffix =
        format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
    switch (format.style()) {
    case QTextListFormat::ListDisc:
        // 23 is the number format this code gives every bullet level; the other cases give the
        // formats of the lettered, roman and decimal styles.
        out.numberFormat = 23;
        out.text = QStringLiteral("\u2022");
        break;
    case QTextListFormat::ListCircle:
        out.numberFormat = 23;
        out.text = QStringLiteral("\u25E6");
        break;
    case QTextListFormat::ListSquare:
        out.numberFormat = 23;
        out.text = QStringLiteral("\u25AA");
        break;
    case QTextListFormat::ListLowerAlpha:
        out.numberFormat = 4;
        out.text = prefix + number + suffix;
        break;
    case QTextListFormat::ListUpperAlpha:
        out.numberFormat = 3;
        out.text = prefix + number + suffix;
        break;
    case QTextListFormat::ListLowerRoman:
        out.numberFormat = 2;
        out.text = prefix + number + suffix;
        break;
    case QTextListFormat::ListUpperRoman:
        out.numberFormat = 1;
        out.text = prefix + number + suffix;
        break;
    default:
        out.numberFormat = 0;
        out.text = prefix + number + suffix;
        break;
    }
    return out;
}

char hexDigit(int v)
{
    // Only the low four bits are used, so callers pass a value and that value shifted right by
    // four to write one byte as two hex digits.
    return "0123456789abcdef"[v & 15];
}

} // namespace

// Takes the first run of letters and digits in the mark as the number. "(12)" gives decimal from
// 12, with the text "(", placeholder, ")". "c)" gives lower letters from 3. "iv." has a two-letter
// token that is neither a number nor one letter, so it becomes a bullet shown as its first
// character.
RtfListLevel RtfListTable::levelFromMark(const QString& mark, int level)
{
    RtfListLevel out;
    const QString shown = mark.trimmed();
    qsizetype first = 0;
    while (first < shown.size() && !shown.at(first).isLetterOrNumber())
        ++first;
    qsizetype last = first;
    while (last < shown.size() && shown.at(last).isLetterOrNumber())
        ++last;
    const QString token = shown.mid(first, last - first);
    bool isNumber = false;
    const int value = token.toInt(&isNumber);
    const QString placeholder = QString(QChar(level));
    if (isNumber && value >= 0) {
        out.numberFormat = 0;
        out.start = value;
    } else if (token.size() == 1 && token.at(0).isLower() && token.at(0) <= u'z') {
        out.numberFormat = 4;
        out.start = token.at(0).unicode() - u'a' + 1;
    } else if (token.size() == 1 && token.at(0).isUpper() && token.at(0) <= u'Z') {
        out.numberFormat = 3;
        out.start = token.at(0).unicode() - u'A' + 1;
    } else {
        out.numberFormat = 23;
        out.text = shown.isEmpty() ? QStringLiteral("\u2022") : shown.left(1);
        return out;
    }
    out.text = shown.left(first) + placeholder + shown.mid(last);
    return out;
}

// Gives each distinct key one index, appending an empty list the first time. The index never
// changes afterwards, so items seen later join the same list.
int RtfListTable::listNumber(const QString& key)
{
    const auto it = m_numbers.constFind(key);
    if (it != m_numbers.constEnd())
        return *it;
    m_lists.append(List());
    m_numbers.insert(key, int(m_lists.size()) - 1);
    return int(m_lists.size()) - 1;
}

std::optional<RtfListTable::Item> RtfListTable::item(const QTextBlock& block, qreal indentWidth)
{
    const QTextBlockFormat format = block.blockFormat();
    Item item;
    RtfListLevel level;
    QString key;
    // The mark must still open the block's text. If it was edited away, the block is not read this
    // way and falls through to its QTextList, if it has one.
    if (format.hasProperty(ListKey) && !format.stringProperty(ListMark).isEmpty() &&
        block.text().startsWith(format.stringProperty(ListMark))) {
        // A list read from RTF whose mark is still the block's first text.
        key = QStringLiteral("r%1").arg(format.intProperty(ListKey));
        item.level = qBound(0, format.intProperty(ListLevel), 8);
        item.mark = format.stringProperty(ListMark);
        item.markInText = int(item.mark.size());
        if (format.hasProperty(ListLevelText)) {
            level.numberFormat = format.intProperty(ListNumberFormat);
            level.start = format.intProperty(ListStart);
            level.text = format.stringProperty(ListLevelText);
        } else {
            level = levelFromMark(item.mark, item.level);
        }
        item.leftIndent = twips(format.leftMargin());
        item.firstIndent = twips(format.textIndent());
    } else if (QTextList* list = block.textList()) {
        // The QTextList's address tells apart the lists of one document; the "r" and "q" prefixes
        // keep the two kinds of key from colliding.
        key = QStringLiteral("q%1").arg(quintptr(list));
        const QTextListFormat listFormat = list->format();
        item.level = qBound(0, listFormat.indent() - 1, 8);
        level = levelOf(listFormat, item.level);
        if (level.numberFormat == 23)
            item.mark = level.text + u'\t';
        else
            item.mark = list->itemText(block) + u'\t';
        // Qt draws the mark in the list's indent, left of the text.
        item.leftIndent = twips(format.leftMargin() + qMax(1, listFormat.indent()) * indentWidth);
        item.firstIndent = format.textIndent() != 0 ? twips(format.textIndent()) : -kHanging;
    } else {
        return std::nullopt;
    }
    const int number = listNumber(key);
    // \ls numbers start at 1, because RtfListDefinitions::level rejects an override of 0 or less
    // when the file is read back.
    item.override = number + 1;
    Level& slot = m_lists[number].levels[size_t(item.level)];
    // The first item seen on a level fixes that level's format and indents; later items of the
    // same level only reuse it.
    if (!slot.defined) {
        slot.defined = true;
        slot.format = level;
        slot.leftIndent = item.leftIndent;
        slot.firstIndent = item.firstIndent;
    }
    return item;
}

QByteArray RtfListTable::write(const std::function<void(QByteArray&, QStringView)>& writeText) const
{
    QByteArray out;
    if (m_lists.isEmpty())
        return out;
    out += "{\\*\\listtable\n";
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        out += "{\\list\\listtemplateid" + id;
        for (int l = 0; l < 9; ++l) {
            Level level = m_lists.at(i).levels[size_t(l)];
            if (!level.defined) {
                // A level that no item used must still be written; it becomes decimal "N.",
                // indented 720 twips more for each level.
                level.format.text = QString(QChar(l)) + u'.';
                level.leftIndent = (l + 1) * 720;
                level.firstIndent = -kHanging;
            }
            const RtfListLevel& f = level.format;
            const QByteArray nfc = QByteArray::number(f.numberFormat);
            out += "{\\listlevel\\levelnfc" + nfc + "\\levelnfcn" + nfc +
                   "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat" + QByteArray::number(f.start);
            // Capped at 255 because the length is written as a single byte.
            const QString text = f.text.left(255);
            out += "{\\leveltext\\'";
            out += hexDigit(int(text.size()) >> 4);
            out += hexDigit(int(text.size()));
            QByteArray numbers;
            for (qsizetype c = 0; c < text.size(); ++c) {
                const char16_t u = text.at(c).unicode();
                // Placeholders (0 to 8) are written as \'0N, and their 1-based position in the
                // text goes to \levelnumbers. Placeholder 1 followed by "." gives \'02\'01. in
                // \leveltext and \'01 in \levelnumbers.
                if (u <= 8) {
                    out += "\\'0";
                    out += char('0' + u);
                    numbers += "\\'";
                    numbers += hexDigit(int(c + 1) >> 4);
                    numbers += hexDigit(int(c + 1));
                } else {
                    writeText(out, QStringView(text).sliced(c, 1));
                }
            }
            out += ";}{\\levelnumbers" + numbers + ";}";
            out += "\\fi" + QByteArray::number(level.firstIndent) + "\\li" +
                   QByteArray::number(level.leftIndent) + "\\lin" + QByteArray::number(level.leftIndent) +
                   "}\n";
        }
        // A list's \listid and its override's \ls are both i + 1, the number item() gave as
        // Item::override.
        out += "{\\listname ;}\\listid" + id + "}\n";
    }
    out += "}\n{\\*\\listoverridetable";
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QByteArray id = QByteArray::number(i + 1);
        out += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + '}';
    }
    out += "}\n";
    return out;
}

} // namespace parlomat::rtf
