// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/FileLock.h"

#include <QDeadlineTimer>
#include <QString>

#include <memory>

class QTextDocument;

namespace parlomat::converter {

class ImportConverterList;

// One document's way into the exchange folder, without a window: the
// converter chosen by the path, the import, "Result.rtf", then the signal
// file "Result.000" that the desk waits for.
//
// Conversions of one user are serialised by a lock on the exchange folder
// (ExchangeLockPath): a converter takes it before it reads its document and
// gives it up once its signal file is written, and, holding it, waits until
// the previous result has been taken (the desk deletes "Result.000" when it
// has loaded "Result.rtf"). A second converter therefore never overwrites a
// result a desk has not loaded yet, and two conversions deliver in the order
// they were started. A signal nobody took for kAbandonedSignalMs is left to
// be overwritten: its desk is gone.
class DocumentConversion
{
public:
    static constexpr int kAbandonedSignalMs = 10000;
    static const QString kResultFile; // "Result.rtf"
    static const QString kSignalFile; // "Result.000"

    DocumentConversion(std::shared_ptr<ImportConverterList> converters, QTextDocument* document);

    // 2 for paths that hold ".htm" in any case (the HTML converter at
    // position 0), else 5 (position 3, Word), as the desk's open dialog counts.
    static int filterIndexFor(const QString& path);
    // The signal file's lines (CR LF each); a failure adds "Error: reason"
    // on a line of its own, which is how the desk learns why.
    static QString signalText();
    static QByteArray signalFileContent(const QString& failure);

    // Takes the exchange folder's lock within the deadline. True also when
    // there is no exchange folder at all: writing the files says so then.
    bool lockExchange(const QDeadlineTimer& deadline, QString* error);
    // Waits, holding the lock, until the previous result has been taken.
    void waitForPreviousResult(const QDeadlineTimer& deadline) const;
    void unlockExchange() { m_lock.unlock(); }

    // Imports path into the document; false with the reason in error (the
    // document then holds what could be read). The Word converter's time
    // limit is cut to what the deadline leaves.
    bool import(const QString& path, const QDeadlineTimer& deadline, QString* error);
    bool writeResult(QString* error) const;
    bool writeSignal(const QString& failure, QString* error) const;

private:
    std::shared_ptr<ImportConverterList> m_converters;
    QTextDocument* m_document;
    common::FileLock m_lock;
};

} // namespace parlomat::converter
