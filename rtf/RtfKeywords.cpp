// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfKeywords.h"

#include <unordered_map>

namespace parlomat::rtf {

RtfKeyword rtfKeyword(std::string_view word)
{
    using K = RtfKeyword;
    // clang-format off
    static const std::unordered_map<std::string_view, RtfKeyword> table = {
        {"rtf", K::Rtf}, {"ansi", K::Ansi}, {"mac", K::Mac}, {"pc", K::Pc}, {"pca", K::Pca},
        {"ansicpg", K::AnsiCpg}, {"deff", K::Deff}, {"uc", K::Uc}, {"u", K::U}, {"fonttbl", K::FontTable},
        {"colortbl", K::ColorTable}, {"field", K::Field}, {"fldinst", K::FldInst}, {"fldrslt", K::FldRslt},
        {"pict", K::Pict}, {"shppict", K::ShpPict}, {"listtext", K::ListText}, {"pntext", K::PnText},
        {"upr", K::Upr}, {"ud", K::Ud}, {"result", K::Result}, {"nesttableprops", K::NestTableProps},
        {"pn", K::Pn}, {"pnlvlblt", K::PnLvlBlt}, {"shpinst", K::ShpInst}, {"shptxt", K::ShpTxt},
        {"footnote", K::Footnote}, {"ftnnar", K::FootnoteFormat}, {"ftnnalc", K::FootnoteFormat},
        {"ftnnauc", K::FootnoteFormat}, {"ftnnrlc", K::FootnoteFormat}, {"ftnnruc", K::FootnoteFormat},
        {"aftnnar", K::EndnoteFormat}, {"aftnnalc", K::EndnoteFormat}, {"aftnnauc", K::EndnoteFormat},
        {"aftnnrlc", K::EndnoteFormat}, {"aftnnruc", K::EndnoteFormat}, {"stylesheet", K::Skip}, {"info", K::Skip}, {"listtable", K::ListTable},
        {"listoverridetable", K::ListOverrideTable}, {"revtbl", K::Skip}, {"rsidtbl", K::Skip}, {"filetbl", K::Skip},
        {"header", K::Skip}, {"headerl", K::Skip}, {"headerr", K::Skip}, {"headerf", K::Skip},
        {"footer", K::Skip}, {"footerl", K::Skip}, {"footerr", K::Skip}, {"footerf", K::Skip}, {"sp", K::Sp},
        {"sn", K::Sn}, {"sv", K::Sv}, {"shprslt", K::Skip}, {"annotation", K::Skip}, {"atnid", K::Skip},
        {"atnauthor", K::Skip}, {"pnseclvl", K::Skip}, {"nonshppict", K::Skip}, {"objdata", K::Skip},
        {"objclass", K::Skip}, {"objname", K::Skip}, {"xe", K::Skip}, {"tc", K::Skip}, {"txe", K::Skip},
        {"template", K::Skip}, {"do", K::Skip}, {"nonesttables", K::Skip}, {"private", K::Skip},
        {"themedata", K::Skip}, {"colorschememapping", K::Skip}, {"datastore", K::Skip},
        {"latentstyles", K::Skip}, {"generator", K::Skip}, {"xmlnstbl", K::Skip}, {"pgdsctbl", K::Skip},
        {"comment", K::Skip}, {"author", K::Skip}, {"operator", K::Skip}, {"title", K::Skip},
        {"subject", K::Skip}, {"keywords", K::Skip}, {"doccomm", K::Skip}, {"bkmkstart", K::Skip},
        {"bkmkend", K::Skip}, {"fldtype", K::Skip}, {"datafield", K::Skip}, {"formfield", K::Skip},
        {"userprops", K::Skip}, {"docvar", K::Skip}, {"blipuid", K::Skip}, {"picprop", K::Skip},
        {"listpicture", K::Skip}, {"mmathPr", K::Skip}, {"wgrffmtfilter", K::Skip}, {"f", K::F},
        {"fcharset", K::FCharset}, {"cpg", K::Cpg}, {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue},
        {"plain", K::Plain}, {"b", K::B}, {"i", K::I}, {"ul", K::Ul}, {"uld", K::Ul}, {"uldb", K::Ul},
        {"uldash", K::Ul}, {"uldashd", K::Ul}, {"uldashdd", K::Ul}, {"ulth", K::Ul}, {"ulw", K::Ul},
        {"ulwave", K::Ul}, {"ulnone", K::UlNone}, {"strike", K::Strike}, {"striked", K::Strike},
        {"super", K::Super}, {"sub", K::Sub}, {"nosupersub", K::NoSuperSub}, {"up", K::Up}, {"dn", K::Dn},
        {"fs", K::Fs}, {"cf", K::Cf}, {"cb", K::Cb}, {"chcbpat", K::Cb}, {"highlight", K::Highlight},
        {"v", K::V}, {"caps", K::Caps}, {"scaps", K::Scaps}, {"pard", K::Pard}, {"ql", K::Ql}, {"qc", K::Qc},
        {"qr", K::Qr}, {"qj", K::Qj}, {"li", K::Li}, {"lin", K::Li}, {"ri", K::Ri}, {"rin", K::Ri},
        {"fi", K::Fi}, {"sb", K::Sb}, {"sa", K::Sa}, {"sl", K::Sl}, {"slmult", K::SlMult}, {"tx", K::Tx},
        {"tb", K::Tb}, {"rtlpar", K::RtlPar}, {"ltrpar", K::LtrPar}, {"intbl", K::InTbl}, {"itap", K::Itap},
        {"par", K::Par}, {"sect", K::Sect}, {"page", K::Page}, {"line", K::Line}, {"tab", K::Tab},
        {"cell", K::Cell}, {"nestcell", K::NestCell}, {"row", K::Row}, {"nestrow", K::NestRow},
        {"trowd", K::Trowd}, {"cellx", K::CellX}, {"chftn", K::Chftn}, {"emdash", K::EmDash},
        {"endash", K::EnDash}, {"bullet", K::Bullet}, {"lquote", K::LQuote}, {"rquote", K::RQuote},
        {"ldblquote", K::LDblQuote}, {"rdblquote", K::RDblQuote}, {"emspace", K::EmSpace},
        {"enspace", K::EnSpace}, {"qmspace", K::QmSpace}, {"zwj", K::Zwj}, {"zwnj", K::Zwnj},
        {"zwbo", K::Zwbo}, {"ltrmark", K::LtrMark}, {"rtlmark", K::RtlMark}, {"pngblip", K::PngBlip},
        {"jpegblip", K::JpegBlip}, {"emfblip", K::OtherPicture}, {"wmetafile", K::OtherPicture},
        {"macpict", K::OtherPicture}, {"dibitmap", K::OtherPicture}, {"wbitmap", K::OtherPicture},
        {"pmmetafile", K::OtherPicture}, {"picw", K::PicW}, {"pich", K::PicH}, {"picwgoal", K::PicWGoal},
        {"pichgoal", K::PicHGoal}, {"picscalex", K::PicScaleX}, {"picscaley", K::PicScaleY}, {"bin", K::Bin},
        {"list", K::List}, {"listlevel", K::ListLevel}, {"levelnfc", K::LevelNfc}, {"levelnfcn", K::LevelNfc},
        {"levelstartat", K::LevelStartAt}, {"leveltext", K::LevelText}, {"listid", K::ListId},
        {"listoverride", K::ListOverride}, {"ls", K::Ls}, {"ilvl", K::Ilvl},
        {"clbrdrt", K::CellBorder}, {"clbrdrl", K::CellBorder}, {"clbrdrb", K::CellBorder},
        {"clbrdrr", K::CellBorder}, {"trbrdrt", K::RowBorder}, {"trbrdrl", K::RowBorder},
        {"trbrdrb", K::RowBorder}, {"trbrdrr", K::RowBorder}, {"trbrdrh", K::RowBorder},
        {"trbrdrv", K::RowBorder}, {"brdrt", K::ParaBorder}, {"brdrl", K::ParaBorder},
        {"brdrb", K::ParaBorder}, {"brdrr", K::ParaBorder}, {"box", K::ParaBorder},
        {"brdrs", K::BorderStyle}, {"brdrth", K::BorderStyle}, {"brdrdb", K::BorderStyle},
        {"brdrsh", K::BorderStyle}, {"brdrdot", K::BorderStyle}, {"brdrdash", K::BorderStyle},
        {"brdrhair", K::BorderStyle}, {"brdrtriple", K::BorderStyle}, {"brdrinset", K::BorderStyle},
        {"brdroutset", K::BorderStyle}, {"brdrdashsm", K::BorderStyle}, {"brdrdashd", K::BorderStyle},
        {"brdrdashdd", K::BorderStyle}, {"brdrwavy", K::BorderStyle}, {"brdrengrave", K::BorderStyle},
        {"brdremboss", K::BorderStyle}, {"brdrnone", K::BorderNone}, {"brdrnil", K::BorderNone},
        {"brdrtbl", K::BorderNone}, {"brdrw", K::BorderWidth},
    };
    // clang-format on
    const auto it = table.find(word);
    // The parser's handleWord passes over an Unknown word. After \* such a word counts as an
    // unknown destination, and handleWord skips its whole group.
    return it == table.end() ? K::Unknown : it->second;
}

// handleWord calls this after it has tried the property words. A nonzero result is delivered to
// the text as one UTF-16 unit. Since no case below returns 0, the 0 of the default case can stand
// for "not a special character" in an if test.
char16_t rtfSpecialCharacter(RtfKeyword word)
{
    using K = RtfKeyword;
    // The mapping covers these fifteen words. \tab and \line are not in it because handleWord
    // turns them into a tab and a line separator itself.
    switch (word) {
    // Each case returns a code point below 0x10000, so it fits one char16_t and needs no surrogate
    // pair.
    case K::EmDash:
        return 0x2014;
    case K::EnDash:
        return 0x2013;
    case K::Bullet:
        return 0x2022;
    case K::LQuote:
        return 0x2018;
    case K::RQuote:
        return 0x2019;
    case K::LDblQuote:
        return 0x201C;
    case K::RDblQuote:
        return 0x201D;
    case K::EmSpace:
        return 0x2003;
    case K::EnSpace:
        return 0x2002;
    case K::QmSpace:
        return 0x2005;
    // The zero-width words add nothing visible, but their characters stay in the text the builder
    // receives.
    case K::Zwj:
        return 0x200D;
    case K::Zwnj:
        return 0x200C;
    case K::Zwbo:
        return 0x200B;
    // The direction marks pass through sanitizeText unchanged, since they are neither control
    // characters nor characters the document reserves.
    case K::LtrMark:
        return 0x200E;
    case K::RtlMark:
        return 0x200F;
    default:
        // Every keyword not listed above ends here, Unknown included.
        return 0;
    }
}

} // namespace parlomat::rtf
