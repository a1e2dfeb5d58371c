// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/LineAssembler.h"

namespace parlomat::dictionary {

namespace {

// Where to cut a run of bytes at most limit long without splitting a UTF-8
// character (unless the run is no UTF-8 at all).
qsizetype cutPoint(QByteArrayView bytes, qsizetype limit)
{
    qsizetype cut = limit;
    while (cut > 0 && (quint8(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    return cut > 0 ? cut : limit;
}

// Appends one line, in pieces of at most LineAssembler::kMaxLineBytes.
void appendLine(QByteArrayView bytes, QStringList& lines)
{
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    while (bytes.size() > LineAssembler::kMaxLineBytes) {
        const qsizetype cut = cutPoint(bytes, LineAssembler::kMaxLineBytes);
        lines.append(QString::fromUtf8(bytes.first(cut)));
        bytes = bytes.sliced(cut);
    }
    lines.append(QString::fromUtf8(bytes));
}

} // namespace

QStringList LineAssembler::feed(const QByteArray& block)
{
    QStringList lines;
    const QByteArrayView view(block);
    qsizetype start = 0;
    for (qsizetype end = view.indexOf('\n'); end >= 0; end = view.indexOf('\n', start)) {
        if (m_pending.isEmpty()) {
            appendLine(view.sliced(start, end - start), lines);
        } else {
            m_pending.append(view.sliced(start, end - start));
            appendLine(m_pending, lines);
            m_pending.clear();
        }
        start = end + 1;
    }
    m_pending.append(view.sliced(start));
    // An unfinished line is handed on once it is too long to hold.
    qsizetype done = 0;
    while (m_pending.size() - done > kMaxLineBytes) {
        const QByteArrayView rest = QByteArrayView(m_pending).sliced(done);
        const qsizetype cut = cutPoint(rest, kMaxLineBytes);
        lines.append(QString::fromUtf8(rest.first(cut)));
        done += cut;
    }
    if (done > 0)
        m_pending.remove(0, done);
    return lines;
}

QString LineAssembler::takePending()
{
    QStringList lines;
    appendLine(m_pending, lines);
    m_pending.clear();
    return lines.join(QString());
}

} // namespace parlomat::dictionary
