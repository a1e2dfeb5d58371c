/*
 * Shows the desk's result file, Result.htm, in a read-only text browser above a fixed row of four
 * buttons. The constructor builds the view and the button panel, then FormCreate finds the file
 * and loads it into m_page, and display hands the page's HTML to the view. m_page holds the state
 * that the later commands share: setEncoding and refresh render the page again from it. A right
 * click builds a fresh menu with createContextMenu, and its actions call setEncoding, chooseFont,
 * printPage, selectAll, copy and refresh. The Change, Print and Help buttons only show a message
 * through m_env.prompts, and Close closes the window.
 */
#include "TForm1.h"

#include "GetSpecialFolder.h"
#include "Prompts.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace glyphview {

namespace {
// Each button is 75x25 at y 11 inside the panel, which owns it. With x at 72, 176, 280 and 384,
// the step of 104 leaves 29 pixels between neighbours.
QPushButton* button(QWidget* panel, const QString& name, const QString& caption, const QIcon& icon, int x)
{
    auto* b = new QPushButton(icon, caption, panel);
    b->setObjectName(name);
    b->setGeometry(x, 11, 75, 25);
    return b;
}

// Uses the desktop theme's icon of that name, or the widget style's standard pixmap when the theme
// has none.
QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget)
{
    return QIcon::fromTheme(QLatin1String(name), widget->style()->standardIcon(fallback));
}
} // namespace

// The lines are joined with '\n'. A continuation line starts with 15 spaces so it sits under the
// text of the label line above it.
QString TForm1::helpText()
{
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

TForm1::TForm1(const Environment& env, QWidget* parent) : QWidget(parent), m_env(env)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QLatin1String(Title));
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setStyleHint(QFont::SansSerif);
    // The 8-point font is inherited by the panel and its buttons. The view gets its own font just
    // below.
    windowFont.setPointSize(8);
    setFont(windowFont);

    WB1 = new QTextBrowser(this);
    WB1->setObjectName(QStringLiteral("WB1"));
    // The page reads at the size of a browser's text, not at the buttons' small size.
    QFont pageFont(QStringLiteral("Liberation Sans"));
    pageFont.setStyleHint(QFont::SansSerif);
    pageFont.setPointSize(11);
    WB1->setFont(pageFont);
    // Both fonts are set: the document's default font lays out text that has no font of its own,
    // and chooseFont reads it back as its starting choice.
    WB1->document()->setDefaultFont(pageFont);
    // Nothing in the page leads anywhere: a link must not replace the result.
    WB1->setOpenLinks(false);
    WB1->setOpenExternalLinks(false);
    // With a custom policy the browser's own menu is not shown. The signal brings the position
    // that showContextMenu maps to the screen.
    WB1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WB1, &QWidget::customContextMenuRequested, this, &TForm1::showContextMenu);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // The buttons start at y 11 and are 25 high, so 7 pixels are left below them.
    panel->setFixedHeight(43);
    connect(button(panel, QStringLiteral("BitBtn1"), QStringLiteral("Change"),
                   themed("preferences-desktop-locale", QStyle::SP_BrowserReload, this), 72),
            &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(button(panel, QStringLiteral("BitBtn3"), QStringLiteral("Print"),
                   themed("document-print", QStyle::SP_DialogSaveButton, this), 176),
            &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(button(panel, QStringLiteral("BitBtn4"), QStringLiteral("Help"),
                   themed("help-contents", QStyle::SP_DialogHelpButton, this), 280),
            &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(button(panel, QStringLiteral("BitBtn5"), QStringLiteral("Close"),
                   themed("window-close", QStyle::SP_DialogCloseButton, this), 384),
            &QPushButton::clicked, this, &TForm1::BitBtn5Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the view all the height the fixed-height panel leaves over.
    layout->addWidget(WB1, 1);
    layout->addWidget(panel);

    resize(525, 333);
    // Comes after resize, so rect() is already 525x333 and the window's centre lands on the centre
    // of the available area. If there is no primary screen, the window stays where it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Called last because display writes into WB1, which must exist by then.
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // An empty dataDir falls back to GetSpecialFolder(false). A slash is added only when missing,
    // so "/data" and "/data/" both give "/data/Result.htm".
    const QString folder = m_env.dataDir.isEmpty() ? GetSpecialFolder(false) : m_env.dataDir;
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    m_page.load(path + QStringLiteral("Result.htm"));
    display(m_page.html());
}

void TForm1::display(const QString& html)
{
    WB1->setHtml(html);
}

QString TForm1::shownText() const
{
    return WB1->toPlainText();
}

void TForm1::BitBtn1Click()
{
    // When prompts is null, the button does nothing.
    if (m_env.prompts)
        m_env.prompts->showMessage(this, QLatin1String(ChangeMessage));
}

void TForm1::BitBtn3Click()
{
    if (m_env.prompts)
        m_env.prompts->showMessage(this, QLatin1String(PrintMessage));
}

void TForm1::BitBtn4Click()
{
    if (m_env.prompts)
        m_env.prompts->showMessage(this, helpText());
}

void TForm1::BitBtn5Click()
{
    close();
}

void TForm1::setEncoding(const QByteArray& encoding)
{
    // The encoding is stored even when no page is loaded. The view is rendered again only when a
    // page is loaded.
    m_page.setEncoding(encoding);
    if (!m_page.isLoaded())
        return;
    // The raw scrollbar value is restored after the new HTML is set. If the new layout is shorter,
    // setValue clamps it to the new maximum.
    const int position = WB1->verticalScrollBar()->value();
    display(m_page.html());
    WB1->verticalScrollBar()->setValue(position);
}

void TForm1::chooseFont()
{
    QFont font = WB1->document()->defaultFont();
    // Cancelling the dialog, or having no prompts, leaves the font as it was.
    if (!m_env.prompts || !m_env.prompts->chooseFont(this, &font))
        return;
    WB1->setFont(font);
    WB1->document()->setDefaultFont(font);
}

void TForm1::printPage()
{
    QPrinter printer;
    printer.setDocName(QLatin1String(Title));
    // The page is printed only when setUpPrinter accepts. The printer is local, so any setup ends
    // with this call.
    if (m_env.prompts && m_env.prompts->setUpPrinter(this, &printer))
        printTo(&printer);
}

void TForm1::printTo(QPrinter* printer)
{
    WB1->print(printer);
}

void TForm1::selectAll()
{
    WB1->selectAll();
}

void TForm1::copy()
{
    WB1->copy();
}

void TForm1::refresh()
{
    // Reloads from the path stored at the first load, so the folder is not worked out again.
    m_page.load(m_page.path());
    display(m_page.html());
}

std::unique_ptr<QMenu> TForm1::createContextMenu()
{
    // The menu has this window as its parent, but the unique_ptr owns it. Deleting it also removes
    // it from the window's children.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));

    QMenu* encodings = menu->addMenu(QStringLiteral("Encoding"));
    encodings->setObjectName(QStringLiteral("EncodingMenu"));
    // The group makes the encoding choices exclusive. It belongs to the submenu, so it goes away
    // with the menu.
    auto* group = new QActionGroup(encodings);
    QAction* automatic = encodings->addAction(QStringLiteral("Auto-Select"));
    automatic->setObjectName(QStringLiteral("EncodingAuto"));
    automatic->setCheckable(true);
    automatic->setChecked(!encodingChosen());
    group->addAction(automatic);
    connect(automatic, &QAction::triggered, this, [this] { setEncoding({}); });
    encodings->addSeparator();
    const QByteArray current = currentEncoding();
    for (const ResultPage::Encoding& e : ResultPage::encodings()) {
        QAction* action = encodings->addAction(e.label);
        action->setObjectName(QStringLiteral("Encoding_") + QString::fromLatin1(e.name));
        action->setCheckable(true);
        // Checks the encoding in use now, whether the user chose it or not. current is read once,
        // before the loop.
        action->setChecked(e.name == current);
        group->addAction(action);
        // The name is copied so the lambda does not refer to the loop variable e after the loop
        // ends.
        const QByteArray name = e.name;
        connect(action, &QAction::triggered, this, [this, name] { setEncoding(name); });
    }
    // With no page loaded, the whole encoding submenu is greyed out.
    encodings->setEnabled(m_page.isLoaded());

    QAction* font = menu->addAction(QStringLiteral("Font ..."), this, &TForm1::chooseFont);
    font->setObjectName(QStringLiteral("FontAction"));
    menu->addSeparator();
    QAction* print = menu->addAction(QStringLiteral("Print ..."), this, &TForm1::printPage);
    print->setObjectName(QStringLiteral("PrintAction"));
    menu->addSeparator();
    QAction* all = menu->addAction(QStringLiteral("Select All"), this, &TForm1::selectAll);
    all->setObjectName(QStringLiteral("SelectAllAction"));
    QAction* copy = menu->addAction(QStringLiteral("Copy"), this, &TForm1::copy);
    copy->setObjectName(QStringLiteral("CopyAction"));
    // Copy is enabled only if text is selected when the menu is built.
    copy->setEnabled(WB1->textCursor().hasSelection());
    menu->addSeparator();
    QAction* refresh = menu->addAction(QStringLiteral("Refresh"), this, &TForm1::refresh);
    refresh->setObjectName(QStringLiteral("RefreshAction"));
    return menu;
}

void TForm1::showContextMenu(const QPoint& pos)
{
    // exec blocks until the menu closes, and the menu is deleted on return. For a scroll area, pos
    // is in viewport coordinates, hence the viewport's mapToGlobal.
    const std::unique_ptr<QMenu> menu = createContextMenu();
    menu->exec(WB1->viewport()->mapToGlobal(pos));
}

} // namespace glyphview
