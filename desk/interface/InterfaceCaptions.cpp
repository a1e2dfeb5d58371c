// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/interface/InterfaceCaptions.h"

#include "common/Version.h"

#include <QCoreApplication>
#include <QTranslator>

#include <array>
#include <iterator>
#include <memory>

namespace parlomat::desk {

namespace {
// QT_TRANSLATE_NOOP3 gives {source, disambiguation}: the English caption and
// the control's object name, since several controls share an English caption
// that other languages tell apart ("Translate", "Undo").
struct SourceRow
{
    const char* english;
    const char* control;
};

constexpr const char* kDeskContext = "DeskEdition";
constexpr const char* kWebContext = "WebEdition";

// The desk's rows. The English caption is the window as designed, except
// "Network1", which the window shows as "Server Settings" until a language is
// chosen. The other languages live in translations/parlomat_*.ts.
constexpr SourceRow kDeskRows[] = {
    // File menu
    QT_TRANSLATE_NOOP3("DeskEdition", "&File", "N1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "&Open Source Document ...", "Opensourcefile1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "&Save Translated Document ...", "Open1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Print ...", "Print1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Printer Setup", "PrinterSetup1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "E&xit", "Exit1"),
    // Edit menu
    QT_TRANSLATE_NOOP3("DeskEdition", "&Edit", "Edit1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Undo", "Undo1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Redo", "Redo1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Copy", "Copy1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Cut", "Cut1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Paste", "Paste1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Select All", "SelectAll1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Find ...", "Find1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Replace ...", "Replace1"),
    // Translate menu
    QT_TRANSLATE_NOOP3("DeskEdition", "&Translate", "ranslate1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Translate", "ranslateSinglethreaded1"),
    // Server menu
    QT_TRANSLATE_NOOP3("DeskEdition", "&Server", "Server1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Server 1", "XMethodMenu"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Server 2", "Xmethod2001"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Server 3", "VelociGenMenu"),
    // Interface and (hidden) Voice menus
    QT_TRANSLATE_NOOP3("DeskEdition", "&Interface", "Screen1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "&Voice", "Voice1"),
    // Preference menu
    QT_TRANSLATE_NOOP3("DeskEdition", "&Preference", "Preference1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Translation Settings", "ranslate2"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Timeout Settings", "Network1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Proxy Settings", "ProxySettings1"),
    // Tools and Help menus
    QT_TRANSLATE_NOOP3("DeskEdition", "T&ools", "Tools1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "&Help", "Help1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Manual", "Manual1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Live Update ...", "Update1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Homepage ...", "Homepage1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "About ...", "About1"),
    // Toolbar
    QT_TRANSLATE_NOOP3("DeskEdition", "Open", "OpenBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Save", "SaveBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Translate", "TransBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Clear", "ClearBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Undo", "BitBtn6"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Font", "FontBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Color", "SpeedButton1"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Print", "SpeedButton2"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Swap", "SetBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Viewer", "HelpBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Help", "SpeedButton5"),
    // Web view
    QT_TRANSLATE_NOOP3("DeskEdition", "Address", "LblAddress"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Text", "TextBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Change", "ChangeBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Back", "BackBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Forward", "ForwardBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Go", "GoBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Stop", "StopBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Refresh", "RefreshBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Home", "HomeBtn"),
    QT_TRANSLATE_NOOP3("DeskEdition", "Observe", "ObBtn"),
};

// Where the web-first edition differs. It has no Tools menu; its Web button
// takes the place of the desk's Help button, and its Text button carries the
// help word, since it opens the manual there. Its other rows are the desk's,
// translated once in the desk's context.
constexpr const char* kWebWithout = "Tools1";
constexpr SourceRow kWebRows[] = {
    QT_TRANSLATE_NOOP3("WebEdition", "Web", "SpeedButton5"),
    QT_TRANSLATE_NOOP3("WebEdition", "Help", "TextBtn"),
    QT_TRANSLATE_NOOP3("WebEdition", "Swap", "SetBtn"),
};

// One translator per language, loaded once from the embedded catalogues;
// English, the source language, has none.
const QTranslator* catalogue(int column)
{
    static const auto translators = [] {
        std::array<std::unique_ptr<QTranslator>, InterfaceLanguages::Count> all;
        for (int c = 0; c < InterfaceLanguages::Count; ++c) {
            if (c == InterfaceLanguages::English)
                continue;
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(InterfaceLanguages::catalogueFile(c)))
                all[c] = std::move(translator);
        }
        return all;
    }();
    return translators[column].get();
}
} // namespace

const InterfaceCaptions& InterfaceCaptions::desk()
{
    static const InterfaceCaptions table = [] {
        InterfaceCaptions t;
        t.m_title = QStringLiteral("Parlomat " PARLOMAT_VERSION);
        t.m_rows.reserve(std::size(kDeskRows));
        for (const SourceRow& r : kDeskRows)
            t.m_rows.append(Row{r.control, r.english, kDeskContext});
        return t;
    }();
    return table;
}

const InterfaceCaptions& InterfaceCaptions::web()
{
    static const InterfaceCaptions table = [] {
        InterfaceCaptions t = desk();
        t.m_title = QStringLiteral("Parlomat for Web " PARLOMAT_VERSION);
        t.m_rows.removeAt(t.indexOf(QLatin1String(kWebWithout)));
        for (const SourceRow& r : kWebRows)
            t.m_rows[t.indexOf(QLatin1String(r.control))] = Row{r.control, r.english, kWebContext};
        return t;
    }();
    return table;
}

QStringList InterfaceCaptions::controls() const
{
    QStringList names;
    names.reserve(m_rows.size());
    for (const Row& row : m_rows)
        names.append(QLatin1String(row.control));
    return names;
}

int InterfaceCaptions::indexOf(const QString& control) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (control == QLatin1String(m_rows[i].control))
            return i;
    return -1;
}

QString InterfaceCaptions::caption(const QString& control, int column) const
{
    const int index = indexOf(control);
    if (index < 0 || column < 0 || column >= InterfaceLanguages::Count)
        return {};
    const Row& row = m_rows[index];
    const QString english = QString::fromUtf8(row.english);
    const QTranslator* translator = catalogue(column);
    if (!translator)
        return english;
    // A caption missing from a catalogue shows in English, as Qt's own lookup does.
    const QString text = translator->translate(row.context, row.english, row.control);
    return text.isNull() ? english : text;
}

} // namespace parlomat::desk
