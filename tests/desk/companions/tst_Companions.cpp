// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "desk/core/ViewerFile.h"
#include "desk/window/AboutDialog.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/HelpWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using parlomat::desk::DeskWindow;

namespace {
// Answers every chunk with the same translation, markup characters included.
class FixedEndpoint : public TranslationEndpoint
{
public:
    // Proxy settings are ignored; the endpoint never touches the network.
    void setProxy(const ProxySettings&) override {}
    Result translate(const QByteArray&) override
    {
        // The text holds '<', '>' and '&', so the viewer file has to escape them.
        return {true, QByteArrayLiteral("\"Un <deux> & trois\""), {}};
    }
};

// A desktop where no web browser can be started.
class NoBrowserLauncher : public RecordingLauncher
{
public:
    // Records the URL through the base class and then reports failure, so every open attempt is
    // counted but none succeeds.
    bool openUrl(const QUrl& url) override
    {
        RecordingLauncher::openUrl(url);
        return false;
    }
};

// One empty executable file is created for each of these names before every test; "Glyphview" is
// the viewer that showInViewer starts.
const QStringList kCompanions = {QStringLiteral("Parlonet"), QStringLiteral("Lexidesk"),
                                 QStringLiteral("Observer"), QStringLiteral("Glyphview")};
} // namespace

// Launches of the companion programs, the viewer file, the manual, the web
// addresses and the About dialog, from the desk window.
class tst_Companions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void toolsMenuPictures();
    void launches_data();
    void launches();
    void missingProgramStartsNothing_data();
    void missingProgramStartsNothing();
    void failedStartReported();
    void viewerAfterTranslation();
    void viewerIdle_data();
    void viewerIdle();
    void viewerFileUnwritable();
    void viewerFileWithoutDataDirInEnvironment();
    void manual();
    void noBrowser_data();
    void noBrowser();
    void webAddresses_data();
    void webAddresses();
    void aboutFromMenu();

private:
    void makeWindow();
    void press(const QString& how);
    QString program(const QString& name) const { return m_programs->filePath(name); }

    // Owns the environment handed to each DeskWindow, including the recording launcher and prompts
    // the tests inspect.
    std::unique_ptr<TestEnvironment> m_t;
    // Folder that stands in for the program folder: the companion files and manual/index.html live
    // here.
    std::unique_ptr<QTemporaryDir> m_programs;
    std::unique_ptr<DeskWindow> m_window;
};

void tst_Companions::init()
{
    m_t = std::make_unique<TestEnvironment>();
    m_programs = std::make_unique<QTemporaryDir>();
    // Empty files with the owner execute bit are enough, since the recording launcher only notes
    // what would be started.
    for (const QString& name : kCompanions) {
        QFile file(program(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    QVERIFY(QDir(m_programs->path()).mkdir(QStringLiteral("manual")));
    QFile manual(program(QStringLiteral("manual/index.html")));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    // The window looks for companions and the manual in this folder.
    m_t->env.programDir = m_programs->path();
    // The endpoint is not the local service, so a translation starts nothing of its own.
    m_t->writeDataFile(QStringLiteral("Services.ini"),
                       "[Translation]\n"
                       "Endpoint=http://127.0.0.1:9/translate\n"
                       "[Product]\n"
                       "Homepage=https://www.parlomat.invalid/\n"
                       "Update=https://www.parlomat.invalid/update?v=" PARLOMAT_VERSION "\n"
                       "Support=help@parlomat.invalid\n");
    // Built only after Services.ini exists, so the window reads these addresses.
    makeWindow();
}

// Released in reverse order of creation: the window first, then the program folder, and last the
// environment the window was built from.
void tst_Companions::cleanup()
{
    m_window.reset();
    m_programs.reset();
    m_t.reset();
}

void tst_Companions::makeWindow()
{
    // The old window is destroyed before the new one is built, so only one window exists at a time
    // and findChild searches see only the current one.
    m_window.reset();
    m_window = std::make_unique<DeskWindow>(m_t->env, std::make_unique<FixedEndpoint>());
}

// how: "menu:Name" triggers the menu item, "button:Name" clicks the toolbar
// button, anything else runs the handler of that name.
void tst_Companions::press(const QString& how)
{
    // The text after the first ':', for example "Manual1" from "menu:Manual1"; for a handler name
    // without a colon it is empty and is not used.
    const QString name = how.section(u':', 1);
    if (how.startsWith(QLatin1String("menu:"))) {
        auto* action = m_window->findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    } else if (how.startsWith(QLatin1String("button:"))) {
        auto* button = m_window->findChild<QToolButton*>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    } else {
        // invokeMethod finds the handler by name, so it must be a slot or invokable method of
        // DeskWindow; a failing QVERIFY inside this helper returns only from press, and the
        // calling test goes on to its own checks.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), how.toLatin1().constData()));
    }
}

void tst_Companions::toolsMenuPictures()
{
    auto* tools = m_window->findChild<QMenu*>(QStringLiteral("Tools1"));
    QVERIFY(tools);
    QStringList names;
    for (QAction* action : tools->actions()) {
        names << action->objectName();
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    }
    // Every action has an icon, and the menu holds exactly these three actions in this order.
    QCOMPARE(names, (QStringList{"ParlomatforWeb1", "Lexivault1", "Pagewarden1"}));
}

void tst_Companions::launches_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::newRow("Translator for Web") << "menu:ParlomatforWeb1"
                                        << "Parlonet";
    QTest::newRow("Lexivault") << "menu:Lexivault1"
                               << "Lexidesk";
    QTest::newRow("Pagewarden") << "menu:Pagewarden1"
                                << "Observer";
    QTest::newRow("Observe button") << "startObserver"
                                    << "Observer";
}

void tst_Companions::launches()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    // Pressed twice: each press starts the program again, with no arguments, and shows no prompt.
    press(how);
    press(how);
    const QPair<QString, QStringList> start{program(name), {}};
    QCOMPARE(m_t->launcher.started, (QList<QPair<QString, QStringList>>{start, start}));
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Companions::missingProgramStartsNothing_data()
{
    // Uses the same rows as launches.
    launches_data();
}

void tst_Companions::missingProgramStartsNothing()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    // With the program file removed, the press starts nothing and shows no prompt.
    QVERIFY(QFile::remove(program(name)));
    press(how);
    QVERIFY(m_t->launcher.started.isEmpty());
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Companions::failedStartReported()
{
    // The launcher records the start but reports that it failed, which must lead to exactly one
    // prompt naming the program's path.
    m_t->launcher.startResult = false;
    press(QStringLiteral("menu:Lexivault1"));
    QCOMPARE(m_t->launcher.started.size(), 1);
    QCOMPARE(m_t->prompts.shown.size(), 1);
    QVERIFY(m_t->prompts.shown[0].text.contains(program(QStringLiteral("Lexidesk"))));
}

void tst_Companions::viewerAfterTranslation()
{
    auto* source = m_window->findChild<QTextEdit*>(QStringLiteral("Memo1"));
    auto* target = m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"));
    source->setPlainText(QStringLiteral("One <two> & three"));
    source->document()->setModified(true);
    // The source pane is marked modified before translate, and FixedEndpoint's text then appears
    // in Memo2.
    m_window->translate();
    QVERIFY(target->toPlainText().contains(QStringLiteral("Un <deux> & trois")));

    const QString path = m_t->dataFile(QStringLiteral("Result.htm"));
    const QPair<QString, QStringList> glyphview{program(QStringLiteral("Glyphview")), {}};
    // Two rounds: the file is removed before each press so the checks read a freshly written file,
    // and the count of started programs grows by one each round.
    for (int press = 1; press <= 2; ++press) {
        QFile::remove(path);
        this->press(QStringLiteral("button:HelpBtn"));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        // The file starts with the UTF-16 little-endian byte order mark and is decoded as such.
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        const QString text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
        QCOMPARE(text, ViewerFile::content(target->toPlainText()));
        // After ViewerFile::MetaElement the text follows with '<', '>' and '&' escaped and the
        // line end written as "<br>\n".
        QVERIFY(text.startsWith(QLatin1String(ViewerFile::MetaElement) +
                                QLatin1String("Un &lt;deux&gt; &amp; trois<br>\n")));
        QCOMPARE(m_t->launcher.started.size(), press);
        QCOMPARE(m_t->launcher.started.last(), glyphview);
    }
    // The pane is left as it was: same text, still modified.
    QVERIFY(target->document()->isModified());
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Companions::viewerIdle_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("webMode");
    // An unmodified result pane, or web mode 1 with a modified pane: in both cases no viewer file
    // is written and nothing is started.
    QTest::newRow("unmodified pane") << false << 0;
    QTest::newRow("web view") << true << 1;
}

void tst_Companions::viewerIdle()
{
    QFETCH(bool, modified);
    QFETCH(int, webMode);
    auto* target = m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"));
    target->setPlainText(QStringLiteral("text"));
    target->document()->setModified(modified);
    m_window->webState().mode = webMode;
    press(QStringLiteral("button:HelpBtn"));
    QVERIFY(!QFile::exists(m_t->dataFile(QStringLiteral("Result.htm"))));
    QVERIFY(m_t->launcher.started.isEmpty());
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Companions::viewerFileUnwritable()
{
    // A folder named Result.htm blocks writing the file; the result is one prompt naming the file
    // and no program start.
    QVERIFY(QDir(m_t->dataDir()).mkdir(QStringLiteral("Result.htm")));
    auto* target = m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"));
    target->setPlainText(QStringLiteral("text"));
    target->document()->setModified(true);
    press(QStringLiteral("showInViewer"));
    QVERIFY(m_t->launcher.started.isEmpty());
    QCOMPARE(m_t->prompts.shown.size(), 1);
    QVERIFY(m_t->prompts.shown[0].text.contains(QStringLiteral("Result.htm")));
}

// A program given no data folder writes the file in the user's data folder
// ($PARLOMAT_DATA_DIR here), never in the current or the root folder.
void tst_Companions::viewerFileWithoutDataDirInEnvironment()
{
    // The data folder is cleared and the window rebuilt, because a window reads the environment
    // when it is made.
    m_t->env.dataDir.clear();
    makeWindow();
    auto* target = m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"));
    target->setPlainText(QStringLiteral("text"));
    target->document()->setModified(true);
    press(QStringLiteral("showInViewer"));
    QVERIFY(QFile::exists(m_t->dataFile(QStringLiteral("Result.htm"))));
    QCOMPARE(m_t->launcher.started.size(), 1);
}

void tst_Companions::manual()
{
    // The menu item and the toolbar button both open the manual as a local file URL, not as a
    // program start.
    const QUrl manual = QUrl::fromLocalFile(program(QStringLiteral("manual/index.html")));
    QCOMPARE(m_window->manualPath(), program(QStringLiteral("manual/index.html")));
    press(QStringLiteral("menu:Manual1"));
    press(QStringLiteral("button:SpeedButton5"));
    QCOMPARE(m_t->launcher.opened, (QList<QUrl>{manual, manual}));
    QVERIFY(m_t->launcher.started.isEmpty());

    m_t->launcher.opened.clear();
    QVERIFY(QFile::remove(program(QStringLiteral("manual/index.html"))));
    // With index.html removed, the toolbar button opens nothing and shows no prompt.
    press(QStringLiteral("button:SpeedButton5"));
    QVERIFY(m_t->launcher.opened.isEmpty());
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Companions::noBrowser_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("helpWindow");
    // %1 is filled with the manual's path in native separators when compared in noBrowser.
    const QString manual = QStringLiteral("No web browser could be started to show the manual %1.\n"
                                          "Show it in a help window instead?");
    QTest::newRow("manual, help window") << "menu:Manual1" << QMessageBox::Yes << manual << true;
    QTest::newRow("manual from the toolbar") << "button:SpeedButton5" << QMessageBox::Yes << manual << true;
    QTest::newRow("manual, declined") << "menu:Manual1" << QMessageBox::No << manual << false;
    // The homepage prompt only informs, is answered with Ok, and offers no help window.
    QTest::newRow("homepage") << "menu:Homepage1" << QMessageBox::Ok
                              << "No web browser could be started to open https://www.parlomat.invalid/."
                              << false;
}

void tst_Companions::noBrowser()
{
    QFETCH(QString, how);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, said);
    QFETCH(bool, helpWindow);
    // A two-page manual: the first page has a title and a link to second.html.
    QFile page(program(QStringLiteral("manual/index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Parlomat manual</title></head><body><h1>Getting started</h1>"
               "<a href=\"second.html\">On</a></body></html>");
    page.close();
    QFile second(program(QStringLiteral("manual/second.html")));
    QVERIFY(second.open(QIODevice::WriteOnly));
    second.write("<html><body><p>The second page</p></body></html>");
    second.close();
    NoBrowserLauncher launcher;
    m_t->env.launcher = &launcher;
    // The window is rebuilt after env.launcher is set, so it uses the launcher that always fails.
    makeWindow();
    // The queued answer is used by the one prompt this press shows.
    m_t->prompts.buttonAnswers.enqueue(answer);
    press(how);
    // Exactly one browser open is tried before the prompt.
    QCOMPARE(launcher.opened.size(), 1);
    QCOMPARE(m_t->prompts.shown.size(), 1);
    QCOMPARE(m_t->prompts.shown[0].text, said.arg(QDir::toNativeSeparators(page.fileName())));
    auto* help = m_window->findChild<parlomat::desk::HelpWindow*>();
    QCOMPARE(bool(help), helpWindow);
    if (!helpWindow)
        return;
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    // The window title is taken from the page's <title>.
    QCOMPARE(help->windowTitle(), QStringLiteral("Parlomat manual"));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Getting started")));
    // The manual's links lead on inside the window.
    Q_EMIT help->browser()->anchorClicked(QUrl(QStringLiteral("second.html")));
    // Following the link loads the second page inside the same browser.
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("The second page")));
    // Asked for again, the same window comes forward.
    m_t->prompts.buttonAnswers.enqueue(QMessageBox::Yes);
    press(how);
    // A second request must not create a second help window.
    QCOMPARE(m_window->findChildren<parlomat::desk::HelpWindow*>().size(), 1);
}

void tst_Companions::webAddresses_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("opened");
    // Both product keys set, for the rows that need them.
    const QByteArray both = "Homepage=https://www.parlomat.invalid/\nUpdate=https://www.parlomat.invalid/"
                            "update?v=" PARLOMAT_VERSION "\n";
    QTest::newRow("Live Update") << both << "menu:Update1"
                                 << "https://www.parlomat.invalid/update?v=" PARLOMAT_VERSION "";
    QTest::newRow("Homepage") << both << "menu:Homepage1"
                              << "https://www.parlomat.invalid/";
    // Without an Update key, Live Update opens the homepage instead.
    QTest::newRow("Live Update without its own key")
        << QByteArray("Homepage=https://www.parlomat.invalid/\n") << "menu:Update1"
        << "https://www.parlomat.invalid/";
    // An empty or unparsable address opens nothing and shows no prompt.
    QTest::newRow("empty address") << QByteArray("Homepage=\nUpdate=\n") << "menu:Homepage1"
                                   << "";
    QTest::newRow("not an address") << QByteArray("Homepage=::not an address\n") << "menu:Homepage1"
                                    << "";
}

void tst_Companions::webAddresses()
{
    QFETCH(QByteArray, product);
    QFETCH(QString, how);
    QFETCH(QString, opened);
    // Services.ini is rewritten and the window rebuilt so it reads the row's product keys.
    m_t->writeDataFile(QStringLiteral("Services.ini"),
                       "[Translation]\nEndpoint=http://127.0.0.1:9/translate\n[Product]\n" + product);
    makeWindow();
    press(how);
    const QList<QUrl> expected = opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)};
    QCOMPARE(m_t->launcher.opened, expected);
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Companions::aboutFromMenu()
{
    m_window->show();
    QString support;
    QWidget* parent = nullptr;
    // The dialog is modal, so press does not return while it is open; the zero-delay timer runs
    // inside the dialog's event loop, notes its parent and support text, clicks Support once and
    // then OK to close it; with no active modal About dialog the lambda does nothing and the
    // checks below fail.
    QTimer::singleShot(0, this, [&] {
        auto* about = qobject_cast<parlomat::desk::AboutDialog*>(QApplication::activeModalWidget());
        if (!about)
            return;
        parent = about->parentWidget();
        support = about->findChild<QLabel*>(QStringLiteral("Label9"))->text();
        about->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        about->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    press(QStringLiteral("menu:About1"));
    // The About dialog is parented to the desk window.
    QCOMPARE(parent, m_window.get());
    QCOMPARE(support, QStringLiteral("Online Technical : help@parlomat.invalid"));
    // The Support click opened exactly one mail link.
    QCOMPARE(m_t->launcher.opened,
             QList<QUrl>{QUrl(QStringLiteral("mailto:help@parlomat.invalid?Subject=Parlomat " PARLOMAT_VERSION
                                             " support"))});
    // Shown once and freed when it closed.
    QVERIFY(!m_window->findChild<parlomat::desk::AboutDialog*>());
}

QTEST_MAIN(tst_Companions)
#include "tst_Companions.moc"
