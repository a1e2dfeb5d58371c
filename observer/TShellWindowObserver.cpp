/*
 * Keeps TShellWindow entries in step with a BrowserWindows collection by polling it on a timer.
 * Each Poll runs ScanWindows, which first frees the entries retired by the previous pass. It then
 * hands every window to CheckBrowser through the shared CurrentBrowser, which adds entries or
 * updates them and writes their lines. PruneEntries then renumbers the survivors and retires
 * entries whose handle is no longer reported. A pass that completes without raising an event
 * records the picture version, and an unchanged picture is then skipped.
 */
#include "TShellWindowObserver.h"

#include "ShellWindowRules.h"

using shellwindows::IsNetLocation;
using shellwindows::ReplaceAll;

// The clock defaults to the current local time; setClock can replace it to give entry lines a
// fixed moment. The timer starts at once, but Poll does nothing until Active is set.
TShellWindowObserver::TShellWindowObserver(BrowserWindows* windows, QObject* owner)
    : QObject(owner), m_windows(windows), m_clock([] { return QDateTime::currentDateTime(); })
{
    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("PollTimer"));
    m_pollTimer->setInterval(PollInterval);
    connect(m_pollTimer, &QTimer::timeout, this, &TShellWindowObserver::Poll);
    m_pollTimer->start();
}

TShellWindowObserver::~TShellWindowObserver()
{
    // Both live and retired entries are deleted here, so no pointer handed out through the signals
    // may be used after the observer is destroyed.
    qDeleteAll(m_entries);
    qDeleteAll(m_retired);
}

quint16 TShellWindowObserver::SystemCommandFor(TShellMessage message)
{
    switch (message) {
    case smMaximize:
        return BrowserWindows::SC_MAXIMIZE;
    case smMinimize:
        return BrowserWindows::SC_MINIMIZE;
    case smRestore:
        return BrowserWindows::SC_RESTORE;
    case smClose:
    // Any value outside the four messages maps to close.
    default:
        return BrowserWindows::SC_CLOSE;
    }
}

void TShellWindowObserver::setSendAMessage(TShellMessage message)
{
    if (message == m_sendAMessage)
        return;
    m_sendAMessage = message;
    m_systemCommand = SystemCommandFor(message);
}

void TShellWindowObserver::Poll()
{
    if (!m_active)
        return;
    ScanWindows();
    // Ask for the next picture after the pass, so a slow answer never holds
    // a pass up; the backend keeps at most one question in flight.
    if (m_windows)
        m_windows->refresh();
}

void TShellWindowObserver::ScanWindows()
{
    // Retired entries are freed only now, so they stayed alive while the previous pass's
    // OnChangedNumber handlers ran.
    freeRetired();
    if (!m_windows)
        return;
    const quint64 version = m_windows->pictureVersion();
    // Version 0 means the collection cannot tell, so every pass walks it. For example, a quiet
    // pass at version 7 records 7, the next pass at 7 returns here, and a change to 8 walks again.
    if (version != 0 && version == m_quietVersion)
        return;
    // Clearing this before the walk means a pass that throws leaves 0, and the next pass walks
    // again.
    m_quietVersion = 0;
    m_eventRaised = false;
    try {
        const int n = m_windows->Count();
        for (int i = 0; i < n; ++i) {
            CurrentBrowser = m_windows->Item(i);
            CheckBrowser();
        }
        PruneEntries();
        if (!m_eventRaised)
            m_quietVersion = version;
    } catch (const BrowserCallError&) {
        // A pass that fails ends quietly; the next tick starts afresh.
    }
    // The reset means no browser is held between passes.
    CurrentBrowser.reset();
}

void TShellWindowObserver::CheckBrowser()
{
    if (!CurrentBrowser)
        return;
    try {
        const QString url =
            ReplaceAll(CurrentBrowser->LocationURL(), QStringLiteral("%20"), QStringLiteral(" "));
        const QString title = CurrentBrowser->LocationName();
        if (!m_loggingDirs && !IsNetLocation(url))
            return;
        const quint32 hwnd = CurrentBrowser->HWND();
        bool found = false;
        // Every entry with this handle, not only the first: browsers that
        // report one handle share an entry and each may overwrite it.
        for (TShellWindow* entry : std::as_const(m_entries)) {
            if (entry->Hwnd != hwnd)
                continue;
            found = true;
            // An entry is updated and a line written only when its address changes; a change of
            // title alone is not recorded.
            if (entry->URL != url) {
                entry->URL = url;
                entry->Title = title;
                LogEntry(entry);
            }
        }
        if (!found)
            AddEntry(url, title, CurrentBrowser->HWND());
    } catch (const BrowserCallError&) {
        // This window is left as it was for this pass.
    }
}

qint32 TShellWindowObserver::NextNumber() const
{
    qint32 highest = 0;
    for (const TShellWindow* entry : m_entries)
        highest = qMax(highest, entry->Number);
    // After a pruning pass the numbers run from 1 to n, so the new entry gets n + 1.
    return highest + 1;
}

void TShellWindowObserver::AddEntry(const QString& url, const QString& title, quint32 hwnd)
{
    auto* entry = new TShellWindow;
    entry->Number = NextNumber();
    entry->Hwnd = hwnd;
    entry->URL = url;
    entry->Title = title;
    entry->Browser = CurrentBrowser;
    m_entries.append(entry);
    m_eventRaised = true;
    // The new count is emitted before the entry's line.
    Q_EMIT OnChangedNumber(this, int(m_entries.size()));
    LogEntry(entry);
}

void TShellWindowObserver::LogEntry(TShellWindow* entry)
{
    const QString line = shellwindows::EntryLine(*entry, m_delimiter, shellwindows::EntryDateTime(m_clock()));
    m_entryLog.append(line);
    m_eventRaised = true;
    Q_EMIT OnAddedEntry(this, entry, line);
}

bool TShellWindowObserver::windowStillOpen(quint32 hwnd)
{
    try {
        // The whole collection is walked once for every entry. Each walk overwrites
        // CurrentBrowser, which ScanWindows resets after the pass.
        const int m = m_windows->Count();
        for (int k = 0; k < m; ++k) {
            CurrentBrowser = m_windows->Item(k);
            if (CurrentBrowser && CurrentBrowser->HWND() == hwnd)
                return true;
        }
    } catch (const BrowserCallError&) {
        // A window that cannot be asked counts as gone.
    }
    return false;
}

void TShellWindowObserver::PruneEntries()
{
    qint32 next = 1;
    bool removed = false;
    qsizetype i = 0;
    while (i < m_entries.size()) {
        TShellWindow* entry = m_entries[i];
        // Without a collection every entry is retired.
        if (m_windows && windowStillOpen(entry->Hwnd)) {
            entry->Number = next++;
            ++i;
        } else {
            removed = true;
            // The index is not advanced, because removeAt moves the next entry into slot i. The
            // removed entry is parked in m_retired rather than deleted.
            m_entries.removeAt(i);
            m_retired.append(entry);
        }
    }
    if (removed) {
        m_eventRaised = true;
        Q_EMIT OnChangedNumber(this, int(m_entries.size()));
    }
}

void TShellWindowObserver::freeRetired()
{
    qDeleteAll(m_retired);
    m_retired.clear();
}
