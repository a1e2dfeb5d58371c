// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

namespace parlomat::converter {

class DocumentConversion;
class ImportConverterList;

// Converter's window: a borderless strip that says the conversion is under
// way. The conversion runs while the window is made: "Result.rtf" and right
// after it the signal file "Result.000" are written into the exchange
// folder, then a one-second timer closes the strip.
//
// Started by the desk (the option kFromDesk after the document), a failure
// is written into the signal file for the desk to report, and no message
// box waits for an answer; run alone, the failure is shown in a box.
class ConverterWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString kFromDesk; // "--from-desk"
    // The whole conversion, waiting for another one included, ends well
    // before the desk stops waiting for it (120 s).
    static constexpr int kBudgetMs = 100000;

    // arguments: the program's arguments without the program itself; the
    // first is the document. converters: the installed import converters,
    // from the environment's system settings when not given.
    ConverterWindow(const common::Environment& environment, const QStringList& arguments,
                    std::shared_ptr<ImportConverterList> converters = {}, QWidget* parent = nullptr);
    ~ConverterWindow() override;

    // True when the window has closed (at once when there was no document).
    bool isFinished() const { return m_finished; }
    // The program's exit status: 0 when the document was delivered.
    int exitCode() const { return m_failed ? 1 : 0; }
    // The document and the converter choice of the last conversion.
    QString documentPath() const { return m_documentPath; }
    int filterIndex() const { return m_filterIndex; }

    static QString signalFileText();

private Q_SLOTS:
    void convert();
    void closeStrip();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void finish();
    void reportFailure(const QString& text);
    void writeSignal(const QString& failure);

    common::Environment m_env;
    QStringList m_arguments;
    std::shared_ptr<ImportConverterList> m_converters;
    std::unique_ptr<DocumentConversion> m_conversion;
    bool m_fromDesk = false;
    bool m_finished = false;
    bool m_failed = false;
    bool m_signalPending = true; // false once written, or when it is not ours to write
    QString m_documentPath;
    int m_filterIndex = 1;

    QLabel* m_caption;
    QTextEdit* m_editor;
    QPlainTextEdit* m_signalLines;
    QTimer* m_closeTimer;
    QWidget* m_panel;
    QPushButton* m_convertButton;
    QProgressBar* m_progress;
};

} // namespace parlomat::converter
