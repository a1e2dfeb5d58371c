// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace parlomat::rtf {

// The control words the RTF parser acts on; every other word is passed over.
// Destinations whose content is never body text share Skip.
// clang-format off
enum class RtfKeyword {
    Unknown, Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, FontTable, ColorTable, Field, FldInst, FldRslt,
    Pict, ShpPict, ListText, PnText, Upr, Ud, Result, NestTableProps, Pn, PnLvlBlt, ShpInst, ShpTxt, Sp, Sn,
    Sv, Footnote, Skip, F, FCharset, Cpg, Red, Green, Blue, Plain, B, I, Ul, UlNone, Strike, Super, Sub,
    NoSuperSub, Up, Dn, Fs, Cf, Cb, Highlight, V, Caps, Scaps, Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl,
    SlMult, Tx, Tb, RtlPar, LtrPar, InTbl, Itap, Par, Sect, Page, Line, Tab, Cell, NestCell, Row, NestRow,
    Trowd, CellX, Chftn, EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote, EmSpace, EnSpace,
    QmSpace, Zwj, Zwnj, Zwbo, LtrMark, RtlMark, PngBlip, JpegBlip, OtherPicture, PicW, PicH, PicWGoal,
    PicHGoal, PicScaleX, PicScaleY, Bin, FootnoteFormat, EndnoteFormat, ListTable, List, ListLevel, LevelNfc,
    LevelStartAt, LevelText, ListId, ListOverrideTable, ListOverride, Ls, Ilvl, CellBorder, RowBorder,
    ParaBorder, BorderStyle, BorderNone, BorderWidth,
};
// clang-format on

// The keyword of a control word's letters, Unknown for any other.
RtfKeyword rtfKeyword(std::string_view word);

// The character a special-character word stands for (\emdash, \bullet,
// \lquote, ...), 0 for any other word.
char16_t rtfSpecialCharacter(RtfKeyword word);

} // namespace parlomat::rtf
