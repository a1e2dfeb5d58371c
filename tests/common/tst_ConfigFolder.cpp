// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExchangeFolder.h"
#include "common/GetSpecialFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::ConfigFilePath;
using parlomat::common::DataFilePath;
using parlomat::common::ExchangeFilePath;
using parlomat::common::ExchangeFolder;
using parlomat::common::GetSpecialFolder;

namespace {

// A failing QVERIFY returns only from this helper: the test is marked failed, but the caller goes
// on running.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A missing file reads as "<missing>", so comparing it with expected content fails visibly instead
// of matching an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Settings files live in the XDG configuration folder; those an earlier
// version left in the data folder move there once, unchanged.
class tst_ConfigFolder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsGoToTheConfigurationFolder();
    void earlierSettingsMoveOnceWithoutLoss();
    void testFolderHoldsEverything();
    void exchangeFilesLiveInTheSessionFolder_data();
    void exchangeFilesLiveInTheSessionFolder();

private:
    // Replaced in each init(), which deletes the previous temporary folder together with
    // everything a test left in it.
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_ConfigFolder::init()
{
    // init() runs before each test function and before each data row, so every case starts from
    // empty folders.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Cleared so that a PARLOMAT_DATA_DIR set outside the test, or by an earlier case, does not
    // redirect every path into one folder.
    qunsetenv("PARLOMAT_DATA_DIR");
    qputenv("XDG_CONFIG_HOME", m_home->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home->filePath("data").toLocal8Bit());
}

// PARLOMAT_DATA_DIR is not unset here; the test that sets it unsets it itself, and init() clears
// it before the next case.
void tst_ConfigFolder::cleanup()
{
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

void tst_ConfigFolder::settingsGoToTheConfigurationFolder()
{
    // Asking for a settings path also creates its folder, as the next check shows.
    QCOMPARE(ConfigFilePath("Parlomat.ini"), m_home->filePath("config/parlomat/Parlomat.ini"));
    QVERIFY(QFileInfo(m_home->filePath("config/parlomat")).isDir());
    QCOMPARE(GetSpecialFolder(), m_home->filePath("data/Parlomat"));
}

void tst_ConfigFolder::earlierSettingsMoveOnceWithoutLoss()
{
    QVERIFY(QDir().mkpath(m_home->filePath("data/Parlomat")));
    const QByteArray desk = "[Option]\r\nTimeOut=1234\r\n; a comment kept as it is\r\n";
    const QByteArray lexidesk = "[Server]\nHost=dict.example\n";
    writeFile(m_home->filePath("data/Parlomat/Parlomat.ini"), desk);
    writeFile(m_home->filePath("data/Parlomat/Lexidesk.ini"), lexidesk);
    // A file already in the configuration folder wins and is never overwritten.
    QVERIFY(QDir().mkpath(m_home->filePath("config/parlomat")));
    // This newer copy in the configuration folder must survive, so the older Lexidesk.ini in the
    // data folder is expected to stay where it is.
    writeFile(m_home->filePath("config/parlomat/Lexidesk.ini"), "[Server]\nHost=newer\n");

    // Asking for the path is what moves the earlier file, with its CRLF line ends and comment byte
    // for byte.
    const QString moved = ConfigFilePath("Parlomat.ini");
    QCOMPARE(readFile(moved), desk);
    QVERIFY(!QFile::exists(m_home->filePath("data/Parlomat/Parlomat.ini")));
    QCOMPARE(readFile(ConfigFilePath("Lexidesk.ini")), QByteArray("[Server]\nHost=newer\n"));
    QCOMPARE(readFile(m_home->filePath("data/Parlomat/Lexidesk.ini")), lexidesk);

    // Asked again, nothing moves back or is lost.
    writeFile(moved, "[Option]\r\nTimeOut=99\r\n");
    // After the move, new content written at the configuration path is what a second call finds,
    // and the old data file does not reappear.
    QCOMPARE(readFile(ConfigFilePath("Parlomat.ini")), QByteArray("[Option]\r\nTimeOut=99\r\n"));
}

void tst_ConfigFolder::testFolderHoldsEverything()
{
    // With PARLOMAT_DATA_DIR set, settings and data files both sit directly in that one folder.
    qputenv("PARLOMAT_DATA_DIR", m_home->filePath("all").toLocal8Bit());
    QCOMPARE(ConfigFilePath("Parlomat.ini"), m_home->filePath("all/Parlomat.ini"));
    QCOMPARE(DataFilePath("Services.ini"), m_home->filePath("all/Services.ini"));
    qunsetenv("PARLOMAT_DATA_DIR");
}

void tst_ConfigFolder::exchangeFilesLiveInTheSessionFolder_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addColumn<bool>("testFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("session runtime folder") << true << false << QStringLiteral("run/parlomat");
    QTest::newRow("no runtime folder: the cache")
        << false << false << QStringLiteral("cache/parlomat/Exchange");
    QTest::newRow("a test's data folder wins") << true << true << QStringLiteral("test/Exchange");
}

void tst_ConfigFolder::exchangeFilesLiveInTheSessionFolder()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(bool, testFolder);
    QFETCH(QString, expected);
    // The run folder always exists; the row without a runtime folder points XDG_RUNTIME_DIR at a
    // missing path, which sends the exchange folder to the cache.
    QVERIFY(QDir().mkpath(m_home->filePath("run")));
    qputenv("XDG_RUNTIME_DIR", m_home->filePath(runtimeFolder ? "run" : "no-such-folder").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", m_home->filePath("cache").toLocal8Bit());
    if (testFolder)
        qputenv("PARLOMAT_DATA_DIR", m_home->filePath("test").toLocal8Bit());

    QString error;
    QCOMPARE(ExchangeFolder(&error), m_home->filePath(expected));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Owner only: no group or other bits (the "user" bits mirror the owner's).
    QCOMPARE(int(QFileInfo(m_home->filePath(expected)).permissions() & 0x7077), 0x7000);
    // Exchange file paths are the exchange folder plus the file name.
    QCOMPARE(ExchangeFilePath(QStringLiteral("Result.rtf")), m_home->filePath(expected + "/Result.rtf"));
}

QTEST_GUILESS_MAIN(tst_ConfigFolder)
#include "tst_ConfigFolder.moc"
