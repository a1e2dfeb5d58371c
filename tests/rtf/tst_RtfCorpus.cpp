// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfReader.h"
#include "tests/rtf/TextSimilarity.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

using namespace parlomat::rtf;

// Every RTF file of the real-world corpus against the plain text another
// word processor extracts from it. Prints one line per file below the mark,
// and the share at or above it.
class tst_RtfCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plainTextMatchesReference();
};

void tst_RtfCorpus::plainTextMatchesReference()
{
    const QDir corpus(QStringLiteral(PARLOMAT_CORPUS_DIR));
    const QStringList files = QDir(corpus.filePath(QStringLiteral("rtf")))
                                  .entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        QSKIP("the document corpus is not present");

    constexpr double kMark = 0.98;
    int good = 0, compared = 0;
    QStringList below;
    for (const QString& name : files) {
        QFile ref(corpus.filePath(QStringLiteral("ref-txt/") + QFileInfo(name).completeBaseName() +
                                  QStringLiteral(".txt")));
        if (!ref.open(QIODevice::ReadOnly))
            continue;
        const QString expected = QString::fromUtf8(ref.readAll());
        QTextDocument document;
        RtfReader reader;
        QVERIFY2(reader.readFile(corpus.filePath(QStringLiteral("rtf/") + name), &document),
                 qPrintable(name));
        const QString text = document.toPlainText();
        const double similarity = wordSimilarity(normalisedWords(text), normalisedWords(expected));
        // PARLOMAT_RTF_DUMP=DIR keeps the texts read, to look into the differences.
        if (const QString dump = qEnvironmentVariable("PARLOMAT_RTF_DUMP"); !dump.isEmpty()) {
            QFile out(dump + u'/' + QFileInfo(name).completeBaseName() + QStringLiteral(".txt"));
            if (out.open(QIODevice::WriteOnly))
                out.write(text.toUtf8());
        }
        ++compared;
        if (similarity >= kMark)
            ++good;
        else
            below.append(QStringLiteral("%1  %2 %").arg(name).arg(similarity * 100, 0, 'f', 1));
    }
    const double share = compared ? 100.0 * good / compared : 0;
    qInfo().noquote() << QStringLiteral("%1 of %2 files (%3 %) at or above %4 % similarity")
                             .arg(good)
                             .arg(compared)
                             .arg(share, 0, 'f', 1)
                             .arg(kMark * 100);
    for (const QString& line : below)
        qInfo().noquote() << "  below:" << line;
    // The goal is 95 %; the floor guards against falling back from what is reached now.
    QVERIFY2(share >= 90.0, "fewer than 90 % of the corpus files read as expected");
}

QTEST_GUILESS_MAIN(tst_RtfCorpus)
#include "tst_RtfCorpus.moc"
