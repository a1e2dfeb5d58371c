#include "LineAssembler.h"

namespace {

QString decodeLine(QByteArrayView bytes)
{
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

} // namespace

QStringList LineAssembler::feed(const QByteArray& block)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < block.size()) {
        const qsizetype end = block.indexOf('\n', start);
        if (end < 0)
            break;
        if (m_pending.isEmpty()) {
            lines.append(decodeLine(QByteArrayView(block).sliced(start, end - start)));
        } else {
            m_pending.append(QByteArrayView(block).sliced(start, end - start));
            lines.append(decodeLine(m_pending));
            m_pending.clear();
        }
        start = end + 1;
    }
    if (start < block.size())
        m_pending.append(QByteArrayView(block).sliced(start));
    qsizetype done = 0;
    while (m_pending.size() - done > kMaxLineBytes) {
        // Cut before a UTF-8 continuation byte, so no character is split.
        qsizetype cut = kMaxLineBytes;
        while (cut > 0 && (quint8(m_pending.at(done + cut)) & 0xC0) == 0x80)
            --cut;
        if (cut == 0)
            cut = kMaxLineBytes;
        lines.append(QString::fromUtf8(QByteArrayView(m_pending).sliced(done, cut)));
        done += cut;
    }
    if (done > 0)
        m_pending.remove(0, done);
    return lines;
}

QString LineAssembler::takePending()
{
    const QString line = decodeLine(m_pending);
    m_pending.clear();
    return line;
}
