// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"
#include "common/Version.h"
#include "viewer/ResultPage.h"

#include <QWidget>

#include <memory>

class QMenu;
class QPrinter;
class QTextBrowser;
class QTextDocument;

namespace parlomat::viewer {

// Glyphview's window: the desk's latest result in a view, and four buttons
// that tell the user what the right mouse button offers there: the choice of
// encoding, display font, print, select all, copy and refresh.
//
// The view is a text browser, not a browser engine: the file is small, local
// and written by the desk, and the window should be there at once. The file is
// read once, when the window is created, and again only on Refresh.
//
// A page of text and line breaks (the desk's, or any file decoded in an
// encoding it was not written in) goes into the view line by line, one
// paragraph each, so the view lays out only what is on screen and a result of
// megabytes is shown again in another encoding in a fraction of a second.
// Other pages go through Qt's HTML reader.
class GlyphviewWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Title = "Glyphscope " PARLOMAT_VERSION;
    static constexpr const char* ChangeMessage = "Right-click your mouse button, change the Encode Schema.";
    static constexpr const char* PrintMessage = "Right-click your mouse button, select Print";
    // The help text, one line to a line.
    static QString helpText();

    // env.dataDir: where Result.htm lies (empty: the data folder).
    explicit GlyphviewWindow(const common::Environment& env, QWidget* parent = nullptr);
    ~GlyphviewWindow() override;

    QString resultPath() const { return m_page.path(); }
    // The encoding the page is shown in now, and whether the user chose it.
    QByteArray currentEncoding() const { return m_page.encoding(); }
    bool encodingChosen() const { return !m_page.chosenEncoding().isEmpty(); }
    // The text of the page as shown.
    QString shownText() const;

    // The menu of the right mouse button, built afresh (the caller owns it):
    // Encoding (Auto-Select and each encoding), Font ..., Print ..., Select All,
    // Copy, Refresh.
    std::unique_ptr<QMenu> createContextMenu();
    // Prints the page as shown, on a printer already set up, inside the
    // printer's page margins.
    void printTo(QPrinter* printer);

public Q_SLOTS:
    void explainEncodingChoice();
    void explainPrinting();
    void showHelp();

    // The context menu's commands. An empty encoding returns to the file's own.
    void setEncoding(const QByteArray& encoding);
    void chooseFont();
    void printPage();
    void selectAll();
    void copy();
    void refresh();

private:
    void loadResult();
    void display();
    void showContextMenu(const QPoint& pos);
    void tell(const QString& text);

    common::Environment m_env;
    ResultPage m_page;
    QTextBrowser* m_view = nullptr;
};

} // namespace parlomat::viewer
