// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TcpSocketOwner.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <unistd.h>

namespace {

constexpr int kListen = 0x0A; // TCP_LISTEN in the kernel's list

struct Entry
{
    QHostAddress localAddress;
    quint16 localPort = 0;
    QHostAddress remoteAddress;
    quint16 remotePort = 0;
    int state = 0;
    uint uid = 0;
};

// "0100007F:1538": the address as the kernel prints the words of its memory
// (each 32-bit word in host order), then the port.
bool parseEndpoint(const QByteArray& field, QHostAddress* address, quint16* port)
{
    const qsizetype colon = field.indexOf(':');
    if (colon != 8 && colon != 32)
        return false;
    bool ok = false;
    *port = quint16(field.mid(colon + 1).toUInt(&ok, 16));
    if (!ok)
        return false;
    quint8 bytes[16];
    for (int word = 0; word < colon / 8; ++word) {
        const quint32 value = field.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        std::memcpy(bytes + word * 4, &value, 4);
    }
    if (colon == 8) {
        quint32 networkOrder;
        std::memcpy(&networkOrder, bytes, 4);
        address->setAddress(qFromBigEndian(networkOrder));
    } else {
        address->setAddress(bytes);
    }
    return true;
}

QList<Entry> socketsOf(const char* file)
{
    QList<Entry> entries;
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    // A /proc file reports no size: read to its end.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid ...
        if (fields.size() < 8)
            continue;
        Entry e;
        bool ok = false;
        if (!parseEndpoint(fields[1], &e.localAddress, &e.localPort) ||
            !parseEndpoint(fields[2], &e.remoteAddress, &e.remotePort))
            continue;
        e.state = fields[3].toInt(&ok, 16);
        if (!ok)
            continue;
        e.uid = fields[7].toUInt(&ok);
        if (!ok)
            continue;
        entries.append(e);
    }
    return entries;
}

QList<Entry> allSockets()
{
    return socketsOf("/proc/net/tcp") + socketsOf("/proc/net/tcp6");
}

bool sameAddress(const QHostAddress& a, const QHostAddress& b)
{
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

std::optional<uint> ConnectedSocketOwner(const QHostAddress& localAddress, quint16 localPort,
                                         const QHostAddress& remoteAddress, quint16 remotePort)
{
    for (const Entry& e : allSockets()) {
        if (e.state != kListen && e.localPort == localPort && e.remotePort == remotePort &&
            sameAddress(e.localAddress, localAddress) && sameAddress(e.remoteAddress, remoteAddress))
            return e.uid;
    }
    return std::nullopt;
}

QList<uint> LoopbackListenerOwners(quint16 port)
{
    static const QHostAddress loopback(QHostAddress::LocalHost);
    QList<uint> owners;
    for (const Entry& e : allSockets()) {
        if (e.state != kListen || e.localPort != port)
            continue;
        if (sameAddress(e.localAddress, loopback) || e.localAddress == QHostAddress(QHostAddress::AnyIPv4) ||
            e.localAddress == QHostAddress(QHostAddress::AnyIPv6))
            owners.append(e.uid);
    }
    return owners;
}

bool LoopbackListenerIsOurs(quint16 port)
{
    const QList<uint> owners = LoopbackListenerOwners(port);
    if (owners.isEmpty())
        return false;
    for (uint uid : owners) {
        if (uid != ::geteuid())
            return false;
    }
    return true;
}
