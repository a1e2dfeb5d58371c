#pragma once

#include "Environment.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class ImportConverterList;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

namespace converter {

// Converter's window: a borderless strip that says the conversion is under
// way. The conversion runs while the window is made (FormCreate), writes
// "Result.rtf" into the exchange folder, and a one-second timer then closes
// the window, which writes the signal file "Result.000" (FormCloseQuery).
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    // arguments: the program's arguments without the program itself; the
    // first is the document. converters: the installed import converters,
    // read from the registry when not given.
    TfrmMain(const Environment& environment, const QStringList& arguments,
             std::shared_ptr<ImportConverterList> converters = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // True when the window was closed while it was being made (no argument).
    bool isFinished() const { return m_finished; }
    // Where od points: the document and the converter choice of the last conversion.
    QString documentPath() const { return m_odFileName; }
    int filterIndex() const { return m_odFilterIndex; }

    static QString signalFileText();

public Q_SLOTS:
    void FormCreate();
    void btnOpenClick();
    void Timer1Timer();
    void FormCloseQuery();
    // Hyperlinks through the conversion: the target read becomes the item's
    // tag, and the tag is the address written.
    QString rveReadHyperlink(const QString& target);
    QString rveURLNeeded(const QString& tag);
    void rvcConverting(int percent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closeWindow();
    void formatEditor();
    void readHyperlinks();
    void writeHyperlinks();

    Environment m_env;
    QStringList m_arguments;
    std::shared_ptr<ImportConverterList> m_converters;
    bool m_finished = false;
    bool m_closing = false;
    QString m_odFileName;
    int m_odFilterIndex = 1;

    QLabel* StaticText1;
    QTextEdit* rve;
    QPlainTextEdit* Memo1;
    QTimer* Timer1;
    QWidget* Panel1;
    QPushButton* btnOpen;
    QProgressBar* pb;
};

} // namespace converter
