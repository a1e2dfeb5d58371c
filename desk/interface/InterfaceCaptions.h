// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/interface/InterfaceLanguages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parlomat::desk {

// The captions of one desk edition in the eight interface languages: one row
// per control, named by the control's object name (menus, menu items, toolbar
// and web-view buttons, the address label), one column per language in the
// order of InterfaceLanguages. The window caption and the application title are
// the edition's title in every language.
//
// The English captions are the source texts here; the other languages come from
// the Qt Linguist catalogues built from translations/parlomat_*.ts, where each
// caption is found by its edition's context, its English text and the control's
// object name.
//
// Accelerators follow each language's habit: the Latin languages mark a letter
// with "&" where the English caption has one, Chinese menus carry the letter in
// brackets behind the text ("文件(&F)"), Japanese captions carry none.
class InterfaceCaptions
{
public:
    // The translator desk: 54 rows.
    static const InterfaceCaptions& desk();
    // The web-first edition: no Tools menu (53 rows), the Web and Help buttons
    // in the places of the desk's Help and Text buttons, its own title.
    static const InterfaceCaptions& web();

    QString title() const { return m_title; }
    int rowCount() const { return int(m_rows.size()); }
    // The object names of the rows, in table order.
    QStringList controls() const;
    bool contains(const QString& control) const { return indexOf(control) >= 0; }
    // The caption of a control in a column; a null string for a control
    // without a row or a column outside 0..7.
    QString caption(const QString& control, int column) const;

private:
    struct Row
    {
        const char* control;
        const char* english;
        const char* context;
    };
    InterfaceCaptions() = default;
    int indexOf(const QString& control) const;

    QString m_title;
    QList<Row> m_rows;
};

} // namespace parlomat::desk
