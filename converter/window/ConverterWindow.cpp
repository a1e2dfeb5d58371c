// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/window/ConverterWindow.h"

#include "common/SystemSettings.h"
#include "common/ui/Prompts.h"
#include "common/ui/WindowPlacement.h"
#include "converter/core/DocumentConversion.h"
#include "converter/import/ImportConverterList.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace parlomat::converter {

namespace {
// The only text a user running the converter alone sees on an import failure; the actual reason
// goes to standard error in reportFailure.
const QString kImportFailed =
    QStringLiteral("Please copy/paste your document to translate into the Translator directly.");
}

const QString ConverterWindow::kFromDesk = QStringLiteral("--from-desk");

ConverterWindow::ConverterWindow(const common::Environment& environment, const QStringList& arguments,
                                 std::shared_ptr<ImportConverterList> converters, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_env(environment), m_arguments(arguments),
      m_converters(std::move(converters))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Format Converters"));
    // The strip's size matches the caption label's geometry, so the label covers the whole window.
    setFixedSize(215, 23);
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5)); // the classic desktop colour
    setPalette(strip);

    m_caption = new QLabel(QStringLiteral("           Conversion in progress .......      "), this);
    m_caption->setObjectName(QStringLiteral("StaticText1"));
    m_caption->setGeometry(0, 0, 215, 23);
    QFont font = m_caption->font();
    font.setPixelSize(13);
    m_caption->setFont(font);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    m_caption->setPalette(palette);

    // The hidden editor's document is where the conversion imports the document and what it writes
    // out as the result (it is handed over below).
    m_editor = new QTextEdit(this);
    m_editor->setObjectName(QStringLiteral("rve"));
    m_editor->hide();
    m_editor->document()->setDefaultFont(QFont(QStringLiteral("Arial")));
    m_signalLines = new QPlainTextEdit(this);
    m_signalLines->setObjectName(QStringLiteral("Memo1"));
    m_signalLines->setPlainText(signalFileText());
    m_signalLines->hide();
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->hide();
    m_convertButton = new QPushButton(m_panel);
    m_convertButton->setObjectName(QStringLiteral("btnOpen"));
    // The hidden button runs convert again; normally convert runs once, from start inside the
    // constructor.
    connect(m_convertButton, &QPushButton::clicked, this, &ConverterWindow::convert);
    m_progress = new QProgressBar(m_panel);
    m_progress->setObjectName(QStringLiteral("pb"));
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("Timer1"));
    // One second after a delivered result the strip closes itself through closeStrip.
    m_closeTimer->setInterval(1000);
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &ConverterWindow::closeStrip);

    ui::CentreOnScreen(this);

    // Without injected converters the list comes from the system settings, or from the defaults
    // searched on PATH when there are no settings.
    if (!m_converters)
        m_converters = std::make_shared<ImportConverterList>(
            m_env.systemSettings ? m_env.systemSettings->importConverters()
                                 : common::DefaultImportConverters(qEnvironmentVariable("PATH")));
    m_conversion = std::make_unique<DocumentConversion>(m_converters, m_editor->document());
    // The option counts only after the document; as the first argument it would be taken as the
    // document path.
    m_fromDesk = m_arguments.mid(1).contains(kFromDesk);

    // The whole conversion runs synchronously inside the constructor, so callers check isFinished
    // right after construction.
    start();
}

ConverterWindow::~ConverterWindow() = default;

QString ConverterWindow::signalFileText()
{
    return DocumentConversion::signalText();
}

void ConverterWindow::start()
{
    m_editor->clear();
    if (m_arguments.isEmpty() || m_arguments.first().isEmpty()) {
        // Only the signal, that tells a waiting desk the converter has ended;
        // never in the middle of another conversion's exchange.
        QString error;
        // Writing the signal needs the exchange lock within kBudgetMs. Without the lock the signal
        // belongs to another conversion, so it is marked as not ours and neither finish nor
        // closeEvent tries it again.
        if (m_conversion->lockExchange(QDeadlineTimer(kBudgetMs), &error))
            writeSignal({});
        else
            m_signalPending = false;
        m_conversion->unlockExchange();
        finish();
        return;
    }
    convert();
}

void ConverterWindow::convert()
{
    m_editor->clear();
    m_documentPath = m_arguments.value(0);
    m_filterIndex = DocumentConversion::filterIndexFor(m_documentPath);

    // One deadline covers the wait for the lock, the wait for the previous result and the import,
    // so the whole run stays within kBudgetMs however the time is split.
    const QDeadlineTimer deadline(kBudgetMs);
    QString error;
    if (!m_conversion->lockExchange(deadline, &error)) {
        // The exchange files belong to the other conversion: nothing is written.
        m_failed = true;
        m_signalPending = false;
        reportFailure(error);
        finish();
        return;
    }
    m_conversion->waitForPreviousResult(deadline);

    QString failure;
    // An import failure does not stop the run: the result is still written, and the failure text
    // travels in the signal below.
    if (!m_conversion->import(m_documentPath, deadline, &failure)) {
        m_failed = true;
        if (failure.isEmpty())
            failure = QStringLiteral("The document could not be imported.");
    }

    QString writeError;
    if (!m_conversion->writeResult(&writeError)) {
        m_failed = true;
        m_conversion->unlockExchange();
        // Started by the desk, the write error goes into the signal and to standard error, and the
        // program ends with status 1 without a box.
        if (m_fromDesk) {
            // The desk cannot be told either; it stops waiting on its own.
            writeSignal(writeError);
            std::fprintf(stderr, "%s\n", qPrintable(writeError));
            finish();
            return;
        }
        if (m_env.prompts)
            m_env.prompts->showError(this, writeError);
        return; // the strip stays until the user closes it, and closing writes the signal
    }
    // The desk may load the document at once; the strip closes on its own.
    writeSignal(failure);
    // The lock is released only after both the result and its signal are written, so another
    // conversion cannot touch the exchange files in between.
    m_conversion->unlockExchange();

    if (!failure.isEmpty())
        reportFailure(failure);
    // The strip closes on its own even after a failure, once the box (if any) has been answered.
    m_closeTimer->start();
}

void ConverterWindow::reportFailure(const QString& text)
{
    std::fprintf(stderr, "Converter: %s\n", qPrintable(text));
    // From the desk the failure already reaches the desk through the signal; without prompts, as
    // under a test, nothing is shown either.
    if (m_fromDesk || !m_env.prompts)
        return;
    m_env.prompts->message(this, QMessageBox::NoIcon, QStringLiteral("Convertion Error"), kImportFailed,
                           QMessageBox::Ok);
}

void ConverterWindow::writeSignal(const QString& failure)
{
    QString error;
    // A written signal clears the pending flag, so finish and closeEvent do not write it a second
    // time.
    if (m_conversion->writeSignal(failure, &error)) {
        m_signalPending = false;
        return;
    }
    // A failed signal makes the exit status 1 and leaves the flag set, so a later finish or close
    // tries once more.
    m_failed = true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    if (!m_fromDesk && m_env.prompts)
        m_env.prompts->showError(this, error);
}

void ConverterWindow::closeStrip()
{
    finish();
}

void ConverterWindow::finish()
{
    // close() goes through closeEvent, which writes a still-pending signal and marks the window
    // finished.
    if (isVisible()) {
        close();
        return;
    }
    // Not shown yet (or not at all, under a test): the close step still runs.
    if (m_signalPending)
        writeSignal({});
    m_finished = true;
    hide();
}

void ConverterWindow::closeEvent(QCloseEvent* event)
{
    // Closed by the user before the signal could be written: one more try,
    // so a waiting desk is not left without it.
    if (m_signalPending)
        writeSignal({});
    m_finished = true;
    event->accept();
}

} // namespace parlomat::converter
