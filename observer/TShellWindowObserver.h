#pragma once

#include "BrowserWindows.h"
#include "TShellWindow.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Keeps an up-to-date list of the open browser windows: every 75 ms, while
// Active, it walks the collection, gives each window one entry, writes one
// line for every new window and every change of location, and drops the
// entries of windows that are gone. It never acts on a window itself.
//
// Where a choice had to be made:
// - The collection is handed in (one per observer) instead of being one object
//   for the whole process; the observer does not own it.
// - An entry taken out of the list is freed at the start of the next pass, so
//   a pointer that the owner keeps in a list row stays valid until the owner
//   has handled OnChangedNumber.
// - ReplaceAll with an empty pattern leaves the text as it is.
// - A collection that can tell that its picture is unchanged since a pass that
//   raised no event is not walked again: that pass would be quiet too.
class TShellWindowObserver : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool LoggingDirs READ LoggingDirs WRITE setLoggingDirs)
    Q_PROPERTY(char Delimiter READ Delimiter WRITE setDelimiter)
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(TShellMessage SendAMessage READ SendAMessage WRITE setSendAMessage)
public:
    enum TShellMessage
    {
        smClose,
        smMaximize,
        smMinimize,
        smRestore
    };
    Q_ENUM(TShellMessage)

    static constexpr int PollInterval = 75;

    explicit TShellWindowObserver(BrowserWindows* windows, QObject* owner = nullptr);
    ~TShellWindowObserver() override;

    bool LoggingDirs() const { return m_loggingDirs; }
    void setLoggingDirs(bool on) { m_loggingDirs = on; }
    char Delimiter() const { return m_delimiter; }
    void setDelimiter(char delimiter) { m_delimiter = delimiter; }
    bool Active() const { return m_active; }
    void setActive(bool on) { m_active = on; }
    TShellMessage SendAMessage() const { return m_sendAMessage; }
    void setSendAMessage(TShellMessage message);

    // The system command that SendAMessage selects; never sent by the observer.
    quint16 SystemCommand() const { return m_systemCommand; }
    static quint16 SystemCommandFor(TShellMessage message);

    const QList<TShellWindow*>& Entries() const { return m_entries; }
    bool holdsEntry(const TShellWindow* entry) const
    {
        return m_entries.contains(const_cast<TShellWindow*>(entry));
    }
    const QStringList& EntryLog() const { return m_entryLog; }
    BrowserWindows* windows() const { return m_windows; }
    QTimer* PollTimer() const { return m_pollTimer; }

    // The moment written into entry lines; the clock by default.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

public Q_SLOTS:
    void Poll();
    void ScanWindows();

Q_SIGNALS:
    void OnAddedEntry(TShellWindowObserver* sender, TShellWindow* shellWindow, const QString& str);
    void OnChangedNumber(TShellWindowObserver* sender, int number);

private:
    void CheckBrowser();
    void AddEntry(const QString& url, const QString& title, quint32 hwnd);
    void LogEntry(TShellWindow* entry);
    void PruneEntries();
    bool windowStillOpen(quint32 hwnd);
    qint32 NextNumber() const;
    void freeRetired();

    QPointer<BrowserWindows> m_windows;
    bool m_loggingDirs = false;
    char m_delimiter = ',';
    bool m_active = false;
    TShellMessage m_sendAMessage = smClose;
    quint16 m_systemCommand = BrowserWindows::SC_CLOSE;

    QList<TShellWindow*> m_entries;
    QList<TShellWindow*> m_retired;
    QStringList m_entryLog;
    QTimer* m_pollTimer = nullptr;
    BrowserRef CurrentBrowser;
    std::function<QDateTime()> m_clock;
    // The picture a complete pass found nothing new in: the same picture
    // again would give the same quiet pass, so it is not walked twice.
    quint64 m_quietVersion = 0;
    bool m_eventRaised = false;
};
