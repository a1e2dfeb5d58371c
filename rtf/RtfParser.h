// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtf/RtfDocumentBuilder.h"
#include "rtf/RtfListDefinitions.h"
#include "rtf/RtfProperties.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <memory>
#include <string_view>
#include <vector>

class QTextDocument;

namespace parlomat::rtf {

class CodePageDecoder;

// The RTF grammar: groups, control words and symbols, destinations, the
// font and colour tables, code pages and \u escapes, fields and pictures.
// It walks the bytes once, keeps one state per open group and hands text,
// paragraph ends, table cells and pictures to RtfDocumentBuilder.
//
// Everything it reads comes from outside, so it is bounded: groups deeper
// than maxDepth share the state of the last one, picture data beyond
// maxPictureBytes is dropped, \bin counts are clipped to the input, and every
// step moves forward through the input, so it ends on any bytes.
class RtfParser
{
public:
    struct Limits
    {
        int maxDepth = 1000;
        qint64 maxPictureBytes = 128 * 1024 * 1024;
    };

    RtfParser(QTextDocument* document, const Limits& limits);
    ~RtfParser();

    void parse(const QByteArray& data);

    int pictureCount() const { return m_builder.imageCount(); }
    int skippedPictureCount() const { return m_skippedPictures; }

private:
    enum class Dest : quint8
    {
        Body,
        Ignore,
        FontTable,
        ColorTable,
        FieldInst,
        Picture,
        ShapeName,
        LevelText
    };

    struct Group
    {
        RtfCharProps chr;
        RtfParaProps para;
        Dest dest = Dest::Body;
        quint8 uc = 1;
        bool nestedTableProps = false;
        bool listMark = false;     // in \listtext or \pntext
        bool numbering = false;    // an old-style \pn group
        bool shapePicture = false; // the value of a shape's picture property
        RtfListDefinitions::Part listPart = RtfListDefinitions::Part::None;
    };
    struct Font
    {
        QString name;
        int charset = -1;
        int codePage = 0;
    };
    struct Field
    {
        int depth = 0;
        QString instruction;
    };
    struct Picture
    {
        bool active = false;
        int depth = 0;
        int type = 0; // 1 PNG, 2 JPEG, 3 anything else
        int width = 0, height = 0, goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
        int nibble = -1;
        QByteArray data;
    };

    const char* controlWord(const char* p, const char* end);
    const char* controlSymbol(const char* p, const char* end);
    const char* handleWord(std::string_view word, bool hasParam, int param, const char* p, const char* end);
    const char* skipGroup(const char* p, const char* end);
    const char* pictureData(const char* p, const char* end);
    const char* binaryData(int count, const char* p, const char* end);

    void openGroup();
    void closeGroup();
    bool startDestination(std::string_view word);

    void flushBytes();
    void flushRun();
    void flushAll()
    {
        flushBytes();
        flushRun();
    }
    void deliver(const QString& text);
    void deliverChar(char16_t c);
    int currentCodePage() const;
    CodePageDecoder& decoder(int codePage);
    QTextCharFormat charFormat(const RtfCharProps& props);
    QColor colour(int index) const;
    void finishFontName();
    void finishPicture();
    void endParagraph(const RtfParaProps& para, bool cell);
    void endParagraphMarks();
    void placeListMark(const RtfParaProps& para);
    QString nextNoteMark(bool endnote);

    Group& group() { return m_groups.back(); }
    int depth() const { return int(m_groups.size()) - 1 + m_overflow; }

    Limits m_limits;
    RtfDocumentBuilder m_builder;
    std::vector<Group> m_groups;
    int m_overflow = 0;
    bool m_done = false;
    bool m_ignorable = false; // the last symbol was \*
    int m_skip = 0;           // fallback characters still to skip after \u

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, Font> m_fonts;
    int m_fontBeingDefined = -1;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    std::vector<Field> m_fields;
    QStringList m_links;
    Picture m_picture;
    qint64 m_pictureBytes = 0;
    int m_skippedPictures = 0;
    QList<int> m_rowCells; // right edges of the current row's cells (\cellx), twips
    int m_footnotes = 0;
    int m_endnotes = 0;
    QByteArray m_footnoteStyle = "ar"; // numbering: ar, alc, auc, rlc, ruc
    QByteArray m_endnoteStyle = "rlc";
    bool m_footnoteMarked = false; // a \chftn stands before the next footnote
    bool m_paraHasMark = false;    // the paragraph's list mark has been read
    bool m_bulletLevel = false;    // \pnlvlblt in the current \pn group
    // A list item's mark waits for the paragraph's text: producers write it
    // in a group of its own, often after \pard\plain, so the group's
    // paragraph properties are not the paragraph's (a mark in a table cell
    // would seem to stand outside the table).
    QString m_pendingMark;
    RtfCharProps m_pendingMarkProps;
    RtfListDefinitions m_lists;
    bool m_borderTarget = false; // the last border word was a cell's or row's, not a paragraph's
    bool m_rowBorders = false;   // the current row definition draws borders
    QString m_shapeProperty;     // the name of the shape property being read

    QByteArray m_bytes; // 8-bit text not yet decoded
    QString m_run;      // decoded body text not yet in the document
    RtfCharProps m_runProps;
    RtfParaProps m_runPara;
    QHash<int, std::shared_ptr<CodePageDecoder>> m_decoders;
    RtfCharProps m_cachedProps;
    QTextCharFormat m_cachedFormat;
    bool m_cacheValid = false;
};

} // namespace parlomat::rtf
