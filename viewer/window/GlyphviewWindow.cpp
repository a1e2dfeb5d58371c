// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/GlyphviewWindow.h"

#include "common/GetSpecialFolder.h"
#include "common/ui/PrintLayout.h"
#include "common/ui/Prompts.h"
#include "common/ui/WindowPlacement.h"
#include "viewer/PageText.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace parlomat::viewer {

namespace {

// The panel has no layout, so each button sits at a fixed spot: 11 pixels down, 75 by 25. The four
// x positions used are 104 apart.
QPushButton* button(QWidget* panel, const QString& name, const QString& caption, const QIcon& icon, int x)
{
    auto* b = new QPushButton(icon, caption, panel);
    b->setObjectName(name);
    b->setGeometry(x, 11, 75, 25);
    return b;
}

// The theme's icon is used when the desktop provides one, and otherwise the style's standard icon.
QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget)
{
    return QIcon::fromTheme(QLatin1String(name), widget->style()->standardIcon(fallback));
}

} // namespace

QString GlyphviewWindow::helpText()
{
    // The blanks pad the labels and indent continuation lines. The message is one text joined with
    // newlines.
    const auto blanks = [](int n) { return QString(n, u' '); };
    return QStringList{
        QStringLiteral("Change: Change the current Coding scheme and Displaying font"),
        QStringLiteral("Print:") + blanks(6) + QStringLiteral("Print out the current translation result"),
        QStringLiteral("Copy:") + blanks(5) + QStringLiteral("Copy the translation result to clipboard"),
        QStringLiteral("NOTE:") + blanks(4) +
            QStringLiteral("This is only part of the functions, right-click your mouse"),
        blanks(15) + QStringLiteral("on the viewer windows, and you will see more!"),
        QStringLiteral("HINT:") + blanks(4) +
            QStringLiteral("If you want to edit or revise the translation result"),
        blanks(15) + QStringLiteral("Right-click your mouse, select Select All, and then"),
        blanks(15) + QStringLiteral("select Copy, launch a specific word processing ware"),
        blanks(15) + QStringLiteral("then Paste."),
    }
        .join(u'\n');
}

GlyphviewWindow::GlyphviewWindow(const common::Environment& env, QWidget* parent)
    : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(Title));
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPointSize(8);
    setFont(windowFont);

    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("WB1"));
    // The page reads at the size of a browser's text, not at the buttons' small size.
    QFont pageFont(QStringLiteral("Liberation Sans"));
    pageFont.setStyleHint(QFont::SansSerif);
    pageFont.setPointSize(11);
    m_view->setFont(pageFont);
    // The document's default font is set too, because display() copies it into each new document.
    m_view->document()->setDefaultFont(pageFont);
    // Nothing in the page leads anywhere: a link must not replace the result.
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    // Replaces the browser's own menu with the one built by createContextMenu().
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &GlyphviewWindow::showContextMenu);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // 43 pixels holds buttons placed 11 down and 25 high with room below.
    panel->setFixedHeight(43);
    connect(button(panel, QStringLiteral("BitBtn1"), QStringLiteral("Change"),
                   themed("preferences-desktop-locale", QStyle::SP_BrowserReload, this), 72),
            &QPushButton::clicked, this, &GlyphviewWindow::explainEncodingChoice);
    connect(button(panel, QStringLiteral("BitBtn3"), QStringLiteral("Print"),
                   themed("document-print", QStyle::SP_DialogSaveButton, this), 176),
            &QPushButton::clicked, this, &GlyphviewWindow::explainPrinting);
    connect(button(panel, QStringLiteral("BitBtn4"), QStringLiteral("Help"),
                   themed("help-contents", QStyle::SP_DialogHelpButton, this), 280),
            &QPushButton::clicked, this, &GlyphviewWindow::showHelp);
    connect(button(panel, QStringLiteral("BitBtn5"), QStringLiteral("Close"),
                   themed("window-close", QStyle::SP_DialogCloseButton, this), 384),
            &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A stretch of 1 gives the view all the height the fixed-height panel does not use.
    layout->addWidget(m_view, 1);
    layout->addWidget(panel);

    // The size is set before centring, since CentreOnScreen places the window by its size.
    resize(525, 333);
    ui::CentreOnScreen(this);
    loadResult();
}

GlyphviewWindow::~GlyphviewWindow() = default;

void GlyphviewWindow::loadResult()
{
    // An empty dataDir falls back to the special folder. The '/' is added only when missing, so
    // "dir/" and "dir" both give "dir/Result.htm".
    const QString folder = m_env.dataDir.isEmpty() ? common::GetSpecialFolder(false) : m_env.dataDir;
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    // The result of load() is not checked, because display() shows the error page when the page is
    // not loaded.
    m_page.load(path + QStringLiteral("Result.htm"));
    display();
}

void GlyphviewWindow::display()
{
    const QString html = m_page.html();
    auto* document = new QTextDocument(m_view);
    document->setUndoRedoEnabled(false);
    // Copying the current font and margin carries a font chosen in chooseFont() over to the new
    // page.
    document->setDefaultFont(m_view->document()->defaultFont());
    document->setDocumentMargin(m_view->document()->documentMargin());
    QStringList lines;
    // Built apart from the view, in one insertion: the view lays out only what
    // it shows, and the old page stays on screen until the new one is whole.
    if (m_page.isLoaded() && ReadPlainPage(html, &lines))
        QTextCursor(document).insertText(lines.join(u'\n'));
    else
        document->setHtml(html);
    // The view drops the document it made itself; the ones made here are ours.
    const QPointer<QTextDocument> old = m_view->document();
    m_view->setDocument(document);
    // The QPointer is null if setDocument() already deleted the old document, so it is never
    // deleted twice. Documents parented elsewhere are left alone.
    if (old && old->parent() == m_view)
        delete old.data();
}

QString GlyphviewWindow::shownText() const
{
    // Gives the text as shown, in the current encoding, with paragraphs separated by newlines.
    return m_view->toPlainText();
}

void GlyphviewWindow::tell(const QString& text)
{
    // Without a prompts object the message is dropped silently.
    if (m_env.prompts)
        m_env.prompts->showMessage(this, text);
}

void GlyphviewWindow::explainEncodingChoice()
{
    tell(QLatin1String(ChangeMessage));
}

void GlyphviewWindow::explainPrinting()
{
    tell(QLatin1String(PrintMessage));
}

void GlyphviewWindow::showHelp()
{
    tell(helpText());
}

// Changes the encoding and redisplays the page, keeping the reader's place by the share of text
// above the top of the view.
void GlyphviewWindow::setEncoding(const QByteArray& encoding)
{
    // The choice is stored even when the file is not loaded, so a later refresh that succeeds uses
    // it.
    m_page.setEncoding(encoding);
    if (!m_page.isLoaded())
        return;
    // The reader keeps its place: the same share of the text stays at the top.
    const QTextCursor top = m_view->cursorForPosition(QPoint(0, 0));
    // The max keeps an empty document from dividing by zero.
    const int characters = std::max(1, m_view->document()->characterCount());
    // For example, position 500 of 2000 characters gives 0.25. If the new decoding has 1600
    // characters, the cursor goes to int(0.25 × 1599) = 399.
    const double share = top.position() / double(characters);
    display();
    // A view at the top needs nothing, since the new document starts at the top.
    if (share <= 0)
        return;
    // Only as far as that place is laid out, not the whole page.
    QTextCursor place(m_view->document());
    // characterCount() includes the closing paragraph separator, so subtracting one keeps the
    // position inside the text.
    place.setPosition(int(share * (m_view->document()->characterCount() - 1)));
    m_view->setTextCursor(place);
    m_view->ensureCursorVisible();
    QScrollBar* bar = m_view->verticalScrollBar();
    // ensureCursorVisible() may leave the place anywhere on screen. Adding the cursor's top offset
    // scrolls it to the top edge.
    bar->setValue(bar->value() + m_view->cursorRect(place).top());
}

void GlyphviewWindow::chooseFont()
{
    QFont font = m_view->document()->defaultFont();
    // A cancelled dialog, or no prompts object, leaves the font unchanged.
    if (!m_env.prompts || !m_env.prompts->chooseFont(this, &font))
        return;
    m_view->setFont(font);
    // The document's default font is set as well, so display() keeps it for later pages.
    m_view->document()->setDefaultFont(font);
}

void GlyphviewWindow::printPage()
{
    QPrinter printer;
    printer.setDocName(QLatin1String(Title));
    // Printing happens only when the printer setup is accepted.
    if (m_env.prompts && m_env.prompts->setUpPrinter(this, &printer))
        printTo(&printer);
}

void GlyphviewWindow::printTo(QPrinter* printer)
{
    // Prints the document as shown, in the current encoding and font.
    ui::PrintDocument(*m_view->document(), printer);
}

void GlyphviewWindow::selectAll()
{
    m_view->selectAll();
}

void GlyphviewWindow::copy()
{
    m_view->copy();
}

void GlyphviewWindow::refresh()
{
    // Reads the same path again, so a newer result file appears. The chosen encoding is kept.
    m_page.load(m_page.path());
    display();
}

std::unique_ptr<QMenu> GlyphviewWindow::createContextMenu()
{
    // The menu is built fresh on each request, so its ticks and enabled states match the page at
    // that moment.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));

    QMenu* encodings = menu->addMenu(QStringLiteral("Encoding"));
    encodings->setObjectName(QStringLiteral("EncodingMenu"));
    // The group makes the checkable entries exclusive, so choosing one clears the others.
    auto* group = new QActionGroup(encodings);
    QAction* automatic = encodings->addAction(QStringLiteral("Auto-Select"));
    automatic->setObjectName(QStringLiteral("EncodingAuto"));
    automatic->setCheckable(true);
    group->addAction(automatic);
    // An empty encoding returns the page to its own detected encoding.
    connect(automatic, &QAction::triggered, this, [this] { setEncoding({}); });
    encodings->addSeparator();
    // One tick only: "Auto-Select" while the file's own encoding is in use,
    // the chosen encoding otherwise.
    const QByteArray chosen = m_page.chosenEncoding();
    automatic->setChecked(chosen.isEmpty());
    for (const ResultPage::Encoding& e : ResultPage::encodings()) {
        QAction* action = encodings->addAction(e.label);
        action->setObjectName(QStringLiteral("Encoding_") + QString::fromLatin1(e.name));
        action->setCheckable(true);
        action->setChecked(!chosen.isEmpty() && e.name == chosen);
        group->addAction(action);
        // The name is copied into the lambda, which runs while the menu is open, after this loop
        // iteration has ended.
        const QByteArray name = e.name;
        connect(action, &QAction::triggered, this, [this, name] { setEncoding(name); });
    }
    // Only a loaded file has bytes to decode again. The error page cannot change encoding.
    encodings->setEnabled(m_page.isLoaded());

    QAction* font = menu->addAction(QStringLiteral("Font ..."), this, &GlyphviewWindow::chooseFont);
    font->setObjectName(QStringLiteral("FontAction"));
    menu->addSeparator();
    QAction* print = menu->addAction(QStringLiteral("Print ..."), this, &GlyphviewWindow::printPage);
    print->setObjectName(QStringLiteral("PrintAction"));
    menu->addSeparator();
    QAction* all = menu->addAction(QStringLiteral("Select All"), this, &GlyphviewWindow::selectAll);
    all->setObjectName(QStringLiteral("SelectAllAction"));
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, &GlyphviewWindow::copy);
    copy->setObjectName(QStringLiteral("CopyAction"));
    // Copy is enabled only if text is selected when the menu opens.
    copy->setEnabled(m_view->textCursor().hasSelection());
    menu->addSeparator();
    QAction* refresh = menu->addAction(QStringLiteral("Refresh"), this, &GlyphviewWindow::refresh);
    refresh->setObjectName(QStringLiteral("RefreshAction"));
    return menu;
}

void GlyphviewWindow::showContextMenu(const QPoint& pos)
{
    const std::unique_ptr<QMenu> menu = createContextMenu();
    // The position arrives in viewport coordinates. The menu, with its actions and their lambdas,
    // lives until exec() returns and is then destroyed.
    menu->exec(m_view->viewport()->mapToGlobal(pos));
}

} // namespace parlomat::viewer
