// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TcpSocketOwner.h"

#include <QFile>

#include <QtEndian>
#include <cerrno>

#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace parlomat::common {

namespace {

// Finds which user owns a TCP socket on this machine, either for a connected pair of ends or for
// listeners on a loopback port. ConnectedSocketOwner asks the kernel through a sock_diag netlink
// request, for IPv4 and then IPv6. It parses /proc/net/tcp and /proc/net/tcp6 only when the kernel
// did not answer definitely for both families. The listener functions always parse those files.
// Addresses from both files are compared with IPv4-mapped IPv6 addresses treated as their IPv4
// form.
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
    // A colon at 8 means one 32-bit word (IPv4) and at 32 four words (IPv6); any other position is
    // not an address field.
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
        // Storing each parsed word in host byte order restores the kernel's byte layout; for IPv4
        // those bytes are then read back as a big-endian number.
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
        // simplified() collapses the column padding, so split(' ') gives one field per column.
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
        // The uid column is decimal, while the state column is hex.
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

// Asks the kernel for the one socket with these ends (sock_diag), which costs
// the same however many sockets the machine has; /proc/net/tcp is read whole.
// Empty when the kernel has no such socket or cannot be asked.
std::optional<uint> askKernel(int family, const QHostAddress& localAddress, quint16 localPort,
                              const QHostAddress& remoteAddress, quint16 remotePort, bool* asked)
{
    *asked = false;
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    // A one-second receive timeout keeps recv from blocking forever if the kernel never replies.
    struct timeval timeout = {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message = {};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    // Every state is requested; the ports, the addresses and the no-cookie values select the
    // socket.
    message.request.idiag_states = ~0u;
    message.request.id.idiag_sport = qToBigEndian(localPort);
    message.request.id.idiag_dport = qToBigEndian(remotePort);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    auto put = [family](const QHostAddress& address, __be32* into) {
        bool ok = false;
        const quint32 v4 = address.toIPv4Address(&ok);
        if (family == AF_INET) {
            into[0] = qToBigEndian(v4);
            // ok is false for a non-IPv4 address, so no IPv4 query is sent for an IPv6 address.
            return ok;
        }
        // A dual-stack socket lists an IPv4 peer as ::ffff:a.b.c.d.
        const Q_IPV6ADDR v6 =
            ok ? QHostAddress(QStringLiteral("::ffff:") + address.toString()).toIPv6Address()
               : address.toIPv6Address();
        std::memcpy(into, v6.c, 16);
        return true;
    };
    std::optional<uint> owner;
    // Both ends must convert and the whole message must be sent before anything is read; only the
    // first reply message is examined.
    if (put(localAddress, message.request.id.idiag_src) && put(remoteAddress, message.request.id.idiag_dst) &&
        ::send(fd, &message, sizeof message, 0) == ssize_t(sizeof message)) {
        alignas(nlmsghdr) char buffer[8192];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        const auto* reply = reinterpret_cast<const nlmsghdr*>(buffer);
        if (n >= ssize_t(sizeof(nlmsghdr)) && NLMSG_OK(reply, size_t(n))) {
            if (reply->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                reply->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                *asked = true;
                owner = static_cast<const inet_diag_msg*>(NLMSG_DATA(reply))->idiag_uid;
            } else if (reply->nlmsg_type == NLMSG_ERROR &&
                       reply->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
                // ENOENT: the kernel looked and there is no such socket here.
                *asked = static_cast<const nlmsgerr*>(NLMSG_DATA(reply))->error == -ENOENT;
            }
        }
    }
    ::close(fd);
    return owner;
}

} // namespace

std::optional<uint> ConnectedSocketOwner(const QHostAddress& localAddress, quint16 localPort,
                                         const QHostAddress& remoteAddress, quint16 remotePort)
{
    bool askedV4 = false;
    bool askedV6 = false;
    if (const auto owner = askKernel(AF_INET, localAddress, localPort, remoteAddress, remotePort, &askedV4))
        return owner;
    if (const auto owner = askKernel(AF_INET6, localAddress, localPort, remoteAddress, remotePort, &askedV6))
        return owner;
    // An early return means one family found the socket, so both flags are true here only when
    // both kernels answered "no such socket". Any other failure falls through to the /proc scan.
    if (askedV4 && askedV6)
        return std::nullopt;
    for (const Entry& e : allSockets()) {
        // Listeners are excluded, so only a connected socket with exactly these ends matches.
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
    // Every owner must be this process's effective uid; a single other user on the port makes it
    // not ours.
    for (uint uid : owners) {
        if (uid != ::geteuid())
            return false;
    }
    return true;
}

} // namespace parlomat::common
