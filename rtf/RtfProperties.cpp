// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfProperties.h"

#include <QtGlobal>

namespace parlomat::rtf {

bool applyPropertyWord(RtfKeyword word, bool hasParam, int param, int defaultFont, RtfCharProps& chr,
                       RtfParaProps& para)
{
    using K = RtfKeyword;
    // A toggle is on when the word has no parameter or a nonzero one, so \b turns bold on and \b0
    // turns it off.
    const bool on = !hasParam || param != 0;
    switch (word) {
    case K::Plain: {
        // The hyperlink index survives \plain because the enclosing field sets it, not the run's
        // formatting. The font goes back to the caller's default, not to -1.
        const int link = chr.link;
        chr = RtfCharProps();
        chr.font = defaultFont;
        chr.link = link;
        break;
    }
    case K::B:
        chr.bold = on;
        break;
    case K::I:
        chr.italic = on;
        break;
    case K::Ul:
        chr.underline = on;
        break;
    case K::UlNone:
        chr.underline = false;
        break;
    case K::Strike:
        chr.strike = on;
        break;
    case K::Super:
        chr.vertical = 1;
        break;
    case K::Sub:
        chr.vertical = 2;
        break;
    case K::NoSuperSub:
        chr.vertical = 0;
        break;
    case K::Up:
        chr.vertical = param > 0 ? 1 : 0;
        break;
    case K::Dn:
        chr.vertical = param > 0 || !hasParam ? 2 : 0;
        break;
    case K::Fs:
        // A missing or non-positive size falls back to 24 half-points (12 pt). A larger size is
        // clamped, so \fs99999 gives 3276.
        chr.halfPoints = hasParam && param > 0 ? qMin(param, 3276) : 24;
        break;
    case K::Cf:
        chr.foreground = param;
        break;
    case K::Cb:
    case K::Highlight:
        chr.background = param;
        break;
    case K::V:
        chr.hidden = on;
        break;
    case K::Caps:
        chr.caps = on;
        break;
    case K::Scaps:
        chr.smallCaps = on;
        break;

    case K::Pard:
        para = RtfParaProps();
        break;
    case K::Ql:
        para.alignment = RtfParaProps::Left;
        break;
    case K::Qc:
        para.alignment = RtfParaProps::Centre;
        break;
    case K::Qr:
        para.alignment = RtfParaProps::Right;
        break;
    case K::Qj:
        para.alignment = RtfParaProps::Justify;
        break;
    case K::Li:
        para.leftIndent = param;
        break;
    case K::Ri:
        para.rightIndent = param;
        break;
    case K::Fi:
        para.firstIndent = param;
        break;
    case K::Sb:
        para.spaceBefore = param;
        break;
    case K::Sa:
        para.spaceAfter = param;
        break;
    case K::Sl:
        para.lineSpacing = param;
        break;
    case K::SlMult:
        para.lineMultiple = on;
        break;
    case K::Tx:
    case K::Tb:
        // At most 64 tab stops are kept for each paragraph, and any further \tx or \tb words are
        // dropped.
        if (para.tabs.size() < 64)
            para.tabs.append(param);
        break;
    case K::RtlPar:
        para.rightToLeft = true;
        break;
    case K::LtrPar:
        para.rightToLeft = false;
        break;
    case K::InTbl:
        // \intbl only marks the paragraph as being in a table, so a deeper level set earlier by
        // \itap is not lowered back to 1.
        if (para.tableLevel <= 0)
            para.tableLevel = 1;
        break;
    case K::Ls:
        // A negative list number counts as no list. The level is held to 0-8 and the table depth
        // to 0-1000, so \ilvl12 gives 8.
        para.listOverride = qMax(0, param);
        break;
    case K::Ilvl:
        para.listLevel = qBound(0, param, 8);
        break;
    case K::Itap:
        para.tableLevel = qBound(0, param, 1000);
        break;

    default:
        // Any other word leaves both property sets untouched, and false tells the caller to handle
        // the word itself.
        return false;
    }
    return true;
}

} // namespace parlomat::rtf
