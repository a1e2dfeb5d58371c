/*
 * Runs one document conversion inside a small borderless window that only shows a progress notice.
 * The constructor builds hidden helper widgets and then calls FormCreate, which imports the first
 * argument into the hidden editor's document, turns hyperlink targets into tags and back, and
 * writes the exchange folder's result file. A one-shot timer then closes the window, and both
 * close paths end in FormCloseQuery, which writes the signal file from the hidden memo's text. The
 * editor's document is the state handed from the import to the RTF writer, and m_finished records
 * that the close step has run.
 */
#include "TfrmMain.h"

#include "ExchangeFolder.h"
#include "ImportConverterList.h"
#include "Prompts.h"
#include "Registry.h"
#include "rtf/RtfWriter.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
using parlomat::rtf::RtfWriter;

namespace converter {

namespace {
// Where a hyperlink's tag rides along with its text.
constexpr int kLinkTag = QTextFormat::UserProperty + 1;

const QString kResultFile = QStringLiteral("Result.rtf");
const QString kSignalFile = QStringLiteral("Result.000");

// Every fragment that is a hyperlink, with a change applied to its format.
template <typename Change> void forEachLink(QTextDocument* document, Change change)
{
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Anchors are picked up on the way in and tagged fragments on the way out; the
            // callback decides which of them it acts on.
            if (!format.isAnchor() && !format.hasProperty(kLinkTag))
                continue;
            // A false return leaves the fragment untouched, so no format is written back for it.
            if (!change(format))
                continue;
            // The cursor selects exactly this fragment, and its format is replaced with the
            // changed copy.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}
} // namespace

TfrmMain::TfrmMain(const Environment& environment, const QStringList& arguments,
                   std::shared_ptr<ImportConverterList> converters, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_env(environment), m_arguments(arguments),
      m_converters(std::move(converters))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Format Converters"));
    setFixedSize(215, 23);
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5)); // the classic desktop colour
    setPalette(strip);

    StaticText1 = new QLabel(QStringLiteral("           Conversion in progress .......      "), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(0, 0, 215, 23);
    QFont font = StaticText1->font();
    font.setPixelSize(13);
    StaticText1->setFont(font);
    QPalette palette = StaticText1->palette();
    palette.setColor(QPalette::WindowText, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    StaticText1->setPalette(palette);

    rve = new QTextEdit(this);
    rve->setObjectName(QStringLiteral("rve"));
    rve->hide();
    rve->document()->setDefaultFont(QFont(QStringLiteral("Arial")));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // FormCloseQuery writes whatever this memo holds, line by line, as the signal file.
    Memo1->setPlainText(signalFileText());
    Memo1->hide();
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    btnOpen = new QPushButton(Panel1);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    connect(btnOpen, &QPushButton::clicked, this, &TfrmMain::btnOpenClick);
    pb = new QProgressBar(Panel1);
    pb->setObjectName(QStringLiteral("pb"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // It is started only after a successful write, and it fires once because Timer1Timer stops it
    // before closing.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The list passed in wins; otherwise it is built from the environment's registry, and from a
    // default Registry when there is none.
    if (!m_converters && m_env.registry)
        m_converters = std::make_shared<ImportConverterList>(*m_env.registry);
    if (!m_converters)
        m_converters = std::make_shared<ImportConverterList>(Registry());

    // The conversion runs inside the constructor, before the window is shown, so the timer it
    // starts can fire only once an event loop runs.
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

QString TfrmMain::signalFileText()
{
    return QStringLiteral("Parlomat\nFormat Converters\nConversion finished\nResult.rtf");
}

void TfrmMain::formatEditor()
{
    // The document is laid out when it is shown; nothing to do for a hidden editor.
}

void TfrmMain::FormCreate()
{
    rve->clear();
    formatEditor();
    // With no document, or an empty first argument, the window closes at once and the signal file
    // is still written.
    if (m_arguments.isEmpty() || m_arguments.first().isEmpty()) {
        closeWindow();
        return;
    }
    btnOpenClick();
}

void TfrmMain::btnOpenClick()
{
    rve->clear();
    formatEditor();
    rve->clear();

    m_odFilterIndex = 5;
    m_odFileName = m_arguments.value(0);
    // The match is anywhere in the lower-cased path: "Page.HTML" gives 2, while "report.docx"
    // keeps 5.
    if (m_odFileName.toLower().contains(QLatin1String(".htm")))
        m_odFilterIndex = 2;

    QString error;
    const bool imported =
        m_converters->importFile(m_odFilterIndex - 2, m_odFileName, rve->document(), &error);
    // A failed import only shows a message; the result file is still written from whatever the
    // document holds.
    if (imported)
        readHyperlinks();
    else if (m_env.prompts)
        m_env.prompts->message(
            this, QMessageBox::NoIcon, QStringLiteral("Convertion Error"),
            QStringLiteral("Please copy/paste your document to translate into the Translator "
                           "directly."),
            QMessageBox::Ok);
    formatEditor();

    const QString path = ExchangeFilePath(kResultFile, &error);
    // Tags go back into anchors just before the writer runs, so the result carries the addresses
    // that rveURLNeeded returns.
    writeHyperlinks();
    // With no exchange path, the message names the bare file instead of an empty path.
    if (path.isEmpty() || !RtfWriter::writeFile(rve->document(), path, &error)) {
        if (m_env.prompts)
            m_env.prompts->showError(
                this, QStringLiteral("Cannot write %1: %2").arg(path.isEmpty() ? kResultFile : path, error));
        return; // the strip stays until the user closes it
    }
    Timer1->start();
}

void TfrmMain::Timer1Timer()
{
    Timer1->stop();
    closeWindow();
}

void TfrmMain::closeWindow()
{
    // A visible window goes through close(), and closeEvent then runs the close step.
    if (isVisible()) {
        close();
        return;
    }
    // Not shown yet (or not at all, under a test): the close step still runs.
    FormCloseQuery();
    // This path sets the same flag as closeEvent, so isFinished reports true either way.
    m_finished = true;
    hide();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    m_finished = true;
    event->accept();
}

void TfrmMain::FormCloseQuery()
{
    QString error;
    const QString path = ExchangeFilePath(kSignalFile, &error);
    if (!path.isEmpty()) {
        // The old signal is deleted first, so a failed write leaves no signal rather than the
        // previous one.
        if (QFile::exists(path))
            QFile::remove(path);
        QSaveFile file(path);
        QByteArray text;
        // Each memo line ends in CR LF, including the last: the four lines of signalFileText
        // become four CR LF lines.
        for (const QString& line : Memo1->toPlainText().split(u'\n'))
            text += line.toUtf8() + "\r\n";
        // QSaveFile only puts the file in place on commit, so a partial write never appears under
        // the signal's name.
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
            return;
        error = file.errorString();
    }
    if (m_env.prompts)
        m_env.prompts->showError(
            this, QStringLiteral("Cannot write %1: %2").arg(path.isEmpty() ? kSignalFile : path, error));
}

// The target is returned unchanged, so the tag holds the address exactly as read.
QString TfrmMain::rveReadHyperlink(const QString& target)
{
    return target;
}

QString TfrmMain::rveURLNeeded(const QString& tag)
{
    return tag;
}

void TfrmMain::rvcConverting(int) {}

void TfrmMain::readHyperlinks()
{
    forEachLink(rve->document(), [this](QTextCharFormat& format) {
        // Fragments that are not anchors, or whose address is empty, keep their format.
        if (!format.isAnchor() || format.anchorHref().isEmpty())
            return false;
        format.setProperty(kLinkTag, rveReadHyperlink(format.anchorHref()));
        return true;
    });
}

void TfrmMain::writeHyperlinks()
{
    forEachLink(rve->document(), [this](QTextCharFormat& format) {
        if (!format.hasProperty(kLinkTag))
            return false;
        // Every tagged fragment becomes an anchor again, whatever its format held before.
        format.setAnchor(true);
        format.setAnchorHref(rveURLNeeded(format.stringProperty(kLinkTag)));
        return true;
    });
}

} // namespace converter
