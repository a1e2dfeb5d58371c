// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "desk/secrets/MemorySecretStore.h"

using parlomat::desk::DeskWindow;
using parlomat::desk::PreferencesDialog;

// The preferences dialog on its own and as the desk window runs it, and the
// Server menu.
class tst_PreferencesDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void design();
    void opensOnPage_data();
    void opensOnPage();
    void proxyBoxesFollowSetting_data();
    void proxyBoxesFollowSetting();
    void proxyBoxesStayExclusive();
    void okTakesEveryValue();
    void engineChoiceAndKeyring();
    void otherWaysOutDiscard_data();
    void otherWaysOutDiscard();
    void numberBoxesTakeDigitsOnly();
    void emptyNumberBoxKeepsValue();
    void realModalRunOffscreen();
    void serverMenu_data();
    void serverMenu();

private:
    // Runs a command of the window that opens the dialog; work() gets the open
    // dialog and ends it, the way a user would.
    void withDialog(const std::function<void()>& command,
                    const std::function<void(PreferencesDialog&)>& work);

    // All three are built in init() in the order environment, keyring, window, and cleanup() tears
    // them down in reverse.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<parlomat::desk::MemorySecretStore> m_keyring;
    std::unique_ptr<DeskWindow> m_window;
};

// Looks a control up by object name, warning and returning null when it is absent. Callers that
// use the result directly rely on the name being right.
template <typename T> static T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// If the button is missing, the QVERIFY returns from press alone, without clicking. The failure is
// still recorded for the running test.
static void press(PreferencesDialog& dialog, const char* button)
{
    QPushButton* b = child<QPushButton>(&dialog, button);
    QVERIFY(b);
    b->click();
}

// The memory keyring is handed to DeskWindow before the window is built, so the window's
// constructor already reads and writes through it.
void tst_PreferencesDialog::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_keyring = std::make_unique<parlomat::desk::MemorySecretStore>();
    DeskWindow::useKeyring(m_keyring.get());
    m_window = std::make_unique<DeskWindow>(m_env->env);
}

void tst_PreferencesDialog::cleanup()
{
    // The window goes first, then the keyring is unhooked and freed, so no window is left holding
    // a store that no longer exists.
    m_window.reset();
    DeskWindow::useKeyring(nullptr);
    m_keyring.reset();
    m_env.reset();
}

// Replaces the window's modal run. The dialog is opened without blocking, work() drives and ends
// it, and the dialog's own result is returned to the window. The ran flag makes a command that
// never reached runPreferences fail instead of passing silently.
void tst_PreferencesDialog::withDialog(const std::function<void()>& command,
                                       const std::function<void(PreferencesDialog&)>& work)
{
    bool ran = false;
    m_window->runPreferences = [&](PreferencesDialog& dialog) {
        ran = true;
        // open() shows the dialog and returns at once, so work() can act on the visible controls
        // in the same call stack.
        dialog.open();
        work(dialog);
        return dialog.result();
    };
    command();
    QVERIFY2(ran, "the command did not open the dialog");
}

void tst_PreferencesDialog::design()
{
    PreferencesDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Option"));
    // The dialog has a fixed size of 303 by 223 pixels.
    QCOMPARE(dialog.size(), QSize(303, 223));
    auto* pages = child<QTabWidget>(&dialog, "PageControl1");
    QCOMPARE(pages->count(), 4);
    // Qt shows a doubled ampersand as one, as the design wants.
    QCOMPARE(pages->tabText(0), QStringLiteral("Translation && Environment"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Remote Server"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Proxy"));
    QCOMPARE(pages->tabText(3), QStringLiteral("Engine"));
    // Every caption shows whole, side by side.
    QVERIFY2(pages->tabBar()->sizeHint().width() <= pages->width(),
             qPrintable(QString::number(pages->tabBar()->sizeHint().width())));
    // Pages are counted from 1 here, so a dialog built on its own opens on page 3, the proxy tab.
    // That is the same page opensOnPage expects for out-of-range numbers.
    QCOMPARE(dialog.currentPage(), 3);

    // Expected object name, caption and default tick for each check box. Every one of them must
    // also be bold.
    struct Box
    {
        const char* name;
        const char* text;
        bool checked;
    };
    // The defaults tick CheckBox6 and leave CheckBox5 clear, so the browser's proxy is chosen
    // until the user picks their own.
    for (const Box& b : {Box{"CheckBox1", "Multi-threading translation if passage", true},
                         Box{"CheckBox2", "Drag and Drop action across source and", true},
                         Box{"CheckBox3", "Load previous settings when launch", true},
                         Box{"CheckBox4", "Check for new updates of Verbasto", true},
                         Box{"CheckBox5", "Use another HTTP proxy server", false},
                         Box{"CheckBox6", "Use IE/Netscape proxy configuration (Default)", true}}) {
        auto* box = child<QCheckBox>(&dialog, b.name);
        QVERIFY(box);
        QCOMPARE(box->text(), QString::fromLatin1(b.text));
        QCOMPARE(box->isChecked(), b.checked);
        QVERIFY2(box->font().bold(), b.name);
    }
    const QList<QPair<const char*, const char*>> labels{
        {"Label1", "is larger than"}, {"Label2", "words."},    {"Label3", "and destination windows enabled."},
        {"Label4", "TimeOut"},        {"Label5", "ms"},        {"Label6", "Remote Translation Server"},
        {"Label9", "Address"},        {"Label10", "Port"},     {"Label11", "Proxy settings"},
        {"Label12", "User Name"},     {"Label13", "Password"},
    };
    // Every label must match its caption exactly. Boldness is checked only for the two heading
    // labels and one plain label below.
    for (const auto& [name, text] : labels)
        QCOMPARE(child<QLabel>(&dialog, name)->text(), QString::fromLatin1(text));
    QVERIFY(child<QLabel>(&dialog, "Label6")->font().bold());
    QVERIFY(child<QLabel>(&dialog, "Label11")->font().bold());
    QVERIFY(!child<QLabel>(&dialog, "Label9")->font().bold());

    // Edit1 and Edit2 feed mtQuote and timeOut (see okTakesEveryValue), and Edit4 feeds the proxy
    // port.
    QCOMPARE(child<QLineEdit>(&dialog, "Edit1")->text(), QStringLiteral("3000"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit2")->text(), QStringLiteral("50000"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit4")->text(), QStringLiteral("8080"));
    // Address and port start disabled because CheckBox5, the own-proxy box, starts clear.
    QVERIFY(!child<QLineEdit>(&dialog, "Edit3")->isEnabled());
    QVERIFY(!child<QLineEdit>(&dialog, "Edit4")->isEnabled());
    auto* password = child<QLineEdit>(&dialog, "Edit6");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The password box must mask with an asterisk, compared as the character's integer code.
    QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
             int('*'));
    QVERIFY(child<QRadioButton>(&dialog, "RB1")->isChecked());
    QVERIFY(!child<QRadioButton>(&dialog, "RB2")->isEnabled());
    // On a dialog built on its own the keyring notice is hidden; only a window whose keyring fails
    // shows it.
    QVERIFY(child<QLabel>(&dialog, "KeyringNotice")->isHidden());

    // Pages 1 to 3 each carry their own OK and Cancel at the same spot. The page number minus one
    // gives the tab index that parents the button.
    for (int page = 1; page <= 3; ++page) {
        auto* ok = child<QPushButton>(&dialog, qPrintable(QStringLiteral("OKBtn%1").arg(page)));
        auto* cancel = child<QPushButton>(&dialog, qPrintable(QStringLiteral("CancelBtn%1").arg(page)));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(ok->geometry(), QRect(64, 160, 65, 25));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(cancel->geometry(), QRect(152, 160, 65, 25));
        QCOMPARE(ok->parentWidget(), pages->widget(page - 1));
    }
}

// A command that parses as a number goes to showPreferences as a page; anything else names a menu
// action. Pages 0 and 5 are outside the dialog's pages and land on the proxy page.
void tst_PreferencesDialog::opensOnPage_data()
{
    QTest::addColumn<QString>("command"); // a menu item, or a page number set before showPreferences
    QTest::addColumn<int>("page");
    QTest::newRow("Translation Settings") << "ranslate2" << 1;
    QTest::newRow("Server Settings") << "Network1" << 2;
    QTest::newRow("Proxy Settings") << "ProxySettings1" << 3;
    QTest::newRow("page 2 directly") << "2" << 2;
    QTest::newRow("page 0 falls back to the proxy page") << "0" << 3;
    QTest::newRow("page 5 falls back to the proxy page") << "5" << 3;
}

void tst_PreferencesDialog::opensOnPage()
{
    QFETCH(QString, command);
    QFETCH(int, page);
    int shown = 0;
    withDialog(
        [&] {
            bool number = false;
            // toInt's flag decides the path, so "ranslate2", which does not parse as a number, is
            // treated as an action name.
            const int optionsPage = command.toInt(&number);
            if (number) {
                m_window->showPreferences(optionsPage);
            } else {
                m_window->findChild<QAction*>(command)->trigger();
            }
        },
        [&](PreferencesDialog& dialog) {
            shown = dialog.currentPage();
            // Rejecting ends the dialog, so runPreferences returns and withDialog can check that
            // it ran.
            dialog.reject();
        });
    QCOMPARE(shown, page);
}

void tst_PreferencesDialog::proxyBoxesFollowSetting_data()
{
    QTest::addColumn<bool>("specified");
    QTest::newRow("own proxy") << true;
    QTest::newRow("browser's proxy") << false;
}

// The stored flag ticks exactly one of the two proxy boxes, and only address and port follow it.
// User name and password stay editable either way.
void tst_PreferencesDialog::proxyBoxesFollowSetting()
{
    QFETCH(bool, specified);
    m_window->settings().proxySpecified = specified;
    m_window->settings().proxyAddress = QStringLiteral("cache.lan");
    m_window->settings().proxyPort = 3128;
    m_window->settings().proxyUserName = QStringLiteral("me");
    m_window->settings().proxyPassword = QStringLiteral("pw");
    withDialog([&] { m_window->showProxyPreferences(); },
               [&](PreferencesDialog& dialog) {
                   QCOMPARE(child<QCheckBox>(&dialog, "CheckBox5")->isChecked(), specified);
                   QCOMPARE(child<QCheckBox>(&dialog, "CheckBox6")->isChecked(), !specified);
                   QCOMPARE(child<QLineEdit>(&dialog, "Edit3")->isEnabled(), specified);
                   QCOMPARE(child<QLineEdit>(&dialog, "Edit4")->isEnabled(), specified);
                   QVERIFY(child<QLineEdit>(&dialog, "Edit5")->isEnabled());
                   QVERIFY(child<QLineEdit>(&dialog, "Edit6")->isEnabled());
                   QCOMPARE(child<QLineEdit>(&dialog, "Edit3")->text(), QStringLiteral("cache.lan"));
                   QCOMPARE(child<QLineEdit>(&dialog, "Edit4")->text(), QStringLiteral("3128"));
                   QCOMPARE(child<QLineEdit>(&dialog, "Edit5")->text(), QStringLiteral("me"));
                   QCOMPARE(child<QLineEdit>(&dialog, "Edit6")->text(), QStringLiteral("pw"));
                   dialog.reject();
               });
}

// Both boxes start from own-proxy on. Unticking one ticks the other, so exactly one stays ticked.
// The last click chooses the browser's proxy, and OK stores that.
void tst_PreferencesDialog::proxyBoxesStayExclusive()
{
    m_window->settings().proxySpecified = true;
    withDialog([&] { m_window->showProxyPreferences(); },
               [&](PreferencesDialog& dialog) {
                   auto* own = child<QCheckBox>(&dialog, "CheckBox5");
                   auto* browser = child<QCheckBox>(&dialog, "CheckBox6");
                   auto* address = child<QLineEdit>(&dialog, "Edit3");
                   auto* port = child<QLineEdit>(&dialog, "Edit4");
                   // Clicks as a user makes them, each box in both directions.
                   const QList<QPair<QCheckBox*, bool>> clicks{
                       {browser, false}, {browser, true}, {own, false}, {own, true}, {browser, false}};
                   for (const auto& [box, expectOwn] : clicks) {
                       // The click lands 6 pixels from the left edge, mid-height, where the box's
                       // indicator sits, so it toggles like a user's click.
                       QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                       QCOMPARE(own->isChecked(), expectOwn);
                       QCOMPARE(browser->isChecked(), !expectOwn);
                       QCOMPARE(address->isEnabled(), expectOwn);
                       QCOMPARE(port->isEnabled(), expectOwn);
                   }
                   press(dialog, "OKBtn3");
               });
    QVERIFY(!m_window->settings().proxySpecified);
}

// The dialog opens on page 1, values are changed on every page, and OK on page 1 must take them
// all. Edit1 maps to mtQuote, Edit2 to timeOut, CheckBox4 to autoUpdate, CheckBox5 to
// proxySpecified, and Edit3 to Edit6 to the proxy fields.
void tst_PreferencesDialog::okTakesEveryValue()
{
    withDialog([&] { m_window->showTranslationPreferences(); },
               [&](PreferencesDialog& dialog) {
                   child<QCheckBox>(&dialog, "CheckBox1")->setChecked(false);
                   child<QCheckBox>(&dialog, "CheckBox2")->setChecked(false);
                   child<QCheckBox>(&dialog, "CheckBox3")->setChecked(false);
                   child<QLineEdit>(&dialog, "Edit1")->setText(QStringLiteral("1200"));
                   child<QLineEdit>(&dialog, "Edit2")->setText(QStringLiteral("9000"));
                   child<QCheckBox>(&dialog, "CheckBox4")->setChecked(false);
                   child<QCheckBox>(&dialog, "CheckBox5")->setChecked(true);
                   child<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("proxy.lan"));
                   child<QLineEdit>(&dialog, "Edit4")->setText(QStringLiteral("3129"));
                   child<QLineEdit>(&dialog, "Edit5")->setText(QStringLiteral("ann"));
                   child<QLineEdit>(&dialog, "Edit6")->setText(QStringLiteral("s3cret"));
                   press(dialog, "OKBtn1");
               });
    QVERIFY(!m_window->settings().multiThreading);
    QVERIFY(!m_window->settings().dragAndDrop);
    QVERIFY(!m_window->settings().loadSettings);
    QCOMPARE(m_window->settings().mtQuote, 1200);
    QCOMPARE(m_window->settings().timeOut, 9000);
    QVERIFY(!m_window->settings().autoUpdate);
    QVERIFY(m_window->settings().proxySpecified);
    QCOMPARE(m_window->settings().proxyAddress, QStringLiteral("proxy.lan"));
    QCOMPARE(m_window->settings().proxyPort, 3129);
    QCOMPARE(m_window->settings().proxyUserName, QStringLiteral("ann"));
    QCOMPARE(m_window->settings().proxyPassword, QStringLiteral("s3cret"));
}

// Page 4 holds the engine choice. Each engine keeps its own address, and the API key goes to the
// keyring, not the settings file.
void tst_PreferencesDialog::engineChoiceAndKeyring()
{
    m_window->settings().apyAddress = QStringLiteral("http://apy.lan:2737");
    withDialog([&] { m_window->showTranslationPreferences(); },
               [&](PreferencesDialog& dialog) {
                   dialog.showPage(4);
                   // Mouse clicks need the dialog actually shown, so the test waits for exposure
                   // after switching pages.
                   QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                   auto* address = child<QLineEdit>(&dialog, "EngineAddressEdit");
                   auto* key = child<QLineEdit>(&dialog, "ApiKeyEdit");
                   // The own service needs no address.
                   QVERIFY(!address->isEnabled());
                   QVERIFY(!key->isEnabled());
                   QTest::mouseClick(child<QRadioButton>(&dialog, "ApyEngineButton"), Qt::LeftButton, {},
                                     QPoint(8, 8));
                   QVERIFY(child<QRadioButton>(&dialog, "ApyEngineButton")->isChecked());
                   QCOMPARE(address->text(), QStringLiteral("http://apy.lan:2737"));
                   // Choosing ApyEngine fills the address box with apyAddress but leaves the key
                   // box disabled. Only LibreTranslate enables it.
                   QVERIFY(!key->isEnabled());
                   QTest::mouseClick(child<QRadioButton>(&dialog, "LibreTranslateEngineButton"),
                                     Qt::LeftButton, {}, QPoint(8, 8));
                   QVERIFY(key->isEnabled());
                   // Selecting all first makes the typed text replace the shown address rather
                   // than append to it.
                   address->selectAll();
                   QTest::keyClicks(address, QStringLiteral("https://lt.lan"));
                   QTest::keyClicks(key, QStringLiteral("k-123"));
                   press(dialog, "OKBtn4");
               });
    QCOMPARE(m_window->settings().engine, QStringLiteral("LibreTranslate"));
    QCOMPARE(m_window->settings().libreTranslateAddress, QStringLiteral("https://lt.lan"));
    // apyAddress keeps its old value although the same address box was retyped, because the edit
    // went to the LibreTranslate address.
    QCOMPARE(m_window->settings().apyAddress, QStringLiteral("http://apy.lan:2737"));
    QCOMPARE(m_window->settings().libreTranslateApiKey, QStringLiteral("k-123"));
    m_window->saveSettings();
    QFile file(m_window->settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.contains("Engine=LibreTranslate"));
    QVERIFY(written.contains("https://lt.lan"));
    // The settings file must name the engine and its address but never hold the key. The key is
    // then read back from the memory keyring below.
    QVERIFY2(!written.contains("k-123"), written.constData());
    QString kept;
    QCOMPARE(m_keyring->read(QStringLiteral("LibreTranslate API Key"), &kept),
             parlomat::desk::SecretStore::Result::Ok);
    QCOMPARE(kept, QStringLiteral("k-123"));
}

// Each row is a way of leaving without OK: Cancel on the open page, Cancel on another page, the
// close box, and the Escape key.
void tst_PreferencesDialog::otherWaysOutDiscard_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Cancel on the proxy page") << "CancelBtn3";
    QTest::newRow("Cancel on another page") << "CancelBtn1";
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
}

// Changes are made on the proxy page and on page 1, including ticking CheckBox6, which would turn
// own-proxy off. Afterwards none of them may reach the settings.
void tst_PreferencesDialog::otherWaysOutDiscard()
{
    QFETCH(QString, way);
    m_window->settings().proxySpecified = true;
    m_window->settings().proxyAddress = QStringLiteral("old.lan");
    m_window->settings().timeOut = 4000;
    withDialog([&] { m_window->showProxyPreferences(); },
               [&](PreferencesDialog& dialog) {
                   child<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("new.lan"));
                   child<QLineEdit>(&dialog, "Edit2")->setText(QStringLiteral("1"));
                   child<QCheckBox>(&dialog, "CheckBox6")->setChecked(true);
                   if (way == QLatin1String("close"))
                       dialog.close();
                   else if (way == QLatin1String("escape"))
                       QTest::keyClick(&dialog, Qt::Key_Escape);
                   else
                       press(dialog, qPrintable(way));
                   // Whichever way was used, the dialog must be hidden before work() returns.
                   QVERIFY(dialog.isHidden());
               });
    QCOMPARE(m_window->settings().proxyAddress, QStringLiteral("old.lan"));
    QVERIFY(m_window->settings().proxySpecified);
    QCOMPARE(m_window->settings().timeOut, 4000);
}

// Each number box drops every non-digit keystroke and stops at nine digits. For example,
// "98765432109" is cut to "987654321", which fits an int (up to 2147483647).
void tst_PreferencesDialog::numberBoxesTakeDigitsOnly()
{
    withDialog([&] { m_window->showServerPreferences(); },
               [&](PreferencesDialog& dialog) {
                   for (const char* name : {"Edit1", "Edit2", "Edit4"}) {
                       auto* box = child<QLineEdit>(&dialog, name);
                       // Edit4 starts disabled unless the own proxy is chosen, so it is enabled by
                       // hand before typing.
                       box->setEnabled(true);
                       box->clear();
                       QTest::keyClicks(box, QStringLiteral("12ab-3 4x"));
                       QCOMPARE(box->text(), QStringLiteral("1234"));
                       // Longer than an int can hold: typing stops at nine digits.
                       box->clear();
                       QTest::keyClicks(box, QStringLiteral("98765432109"));
                       QCOMPARE(box->text(), QStringLiteral("987654321"));
                   }
                   child<QLineEdit>(&dialog, "Edit2")->clear();
                   QTest::keyClicks(child<QLineEdit>(&dialog, "Edit2"), QStringLiteral("abc"));
                   child<QCheckBox>(&dialog, "CheckBox4")->setChecked(false);
                   press(dialog, "OKBtn2");
               });
    // Letters never reached the box: nothing was half taken, the empty box kept its value.
    QCOMPARE(m_window->settings().timeOut, 50000);
    // Edit1 still holds "987654321" from the loop's second round, and OK stores it as is.
    QCOMPARE(m_window->settings().mtQuote, 987654321);
    QVERIFY(!m_window->settings().autoUpdate);
}

// An emptied box keeps the stored value (2500 and 3128), but "0" is a real value and replaces
// timeOut. Empty and zero are treated differently.
void tst_PreferencesDialog::emptyNumberBoxKeepsValue()
{
    m_window->settings().mtQuote = 2500;
    m_window->settings().proxyPort = 3128;
    withDialog([&] { m_window->showTranslationPreferences(); },
               [&](PreferencesDialog& dialog) {
                   child<QLineEdit>(&dialog, "Edit1")->clear();
                   child<QLineEdit>(&dialog, "Edit4")->clear();
                   child<QLineEdit>(&dialog, "Edit2")->setText(QStringLiteral("0"));
                   press(dialog, "OKBtn1");
               });
    QCOMPARE(m_window->settings().mtQuote, 2500);
    QCOMPARE(m_window->settings().proxyPort, 3128);
    QCOMPARE(m_window->settings().timeOut, 0);
}

// runPreferences is left at its default, so the window runs the dialog modally. The zero timer
// fires from inside that modal loop and drives the dialog like a user would.
void tst_PreferencesDialog::realModalRunOffscreen()
{
    // The window's own modal run: the dialog is found as the active modal
    // widget and closed with its OK button.
    QWidget* owner = m_window.get();
    PreferencesDialog* seen = nullptr;
    QTimer::singleShot(0, this, [&] {
        // Waits up to 5 seconds for a modal widget. If none appears, seen stays null and the
        // QVERIFY after the call fails.
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000))
            return;
        seen = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
        if (!seen) {
            // Any other modal widget is closed so the blocking run can return. The test then fails
            // on seen being null instead of hanging.
            QApplication::activeModalWidget()->close();
            return;
        }
        child<QLineEdit>(seen, "Edit5")->setText(QStringLiteral("modal"));
        seen->findChild<QPushButton*>(QStringLiteral("OKBtn3"))->click();
        // The QCOMPARE here leaves only the lambda on failure, but the failure is still recorded.
        QCOMPARE(seen->parentWidget(), owner);
    });
    m_window->showProxyPreferences();
    QVERIFY(seen);
    QCOMPARE(m_window->settings().proxyUserName, QStringLiteral("modal"));
    // After OK no modal widget may remain, so the dialog's modal run has fully ended.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_PreferencesDialog::serverMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("choice");
    // The stored number does not follow menu order: the second item stores 3 and the third stores
    // 2.
    QTest::newRow("Server 1") << "XMethodMenu" << 1;
    QTest::newRow("Server 2 stores 3") << "Xmethod2001" << 3;
    QTest::newRow("Server 3 stores 2") << "VelociGenMenu" << 2;
}

void tst_PreferencesDialog::serverMenu()
{
    QFETCH(QString, item);
    QFETCH(int, choice);
    const QStringList items{QStringLiteral("XMethodMenu"), QStringLiteral("Xmethod2001"),
                            QStringLiteral("VelociGenMenu")};
    // From each other item, so every tick is seen to move.
    for (const QString& from : items) {
        // When from equals item, the same action fires twice. That checks a second trigger keeps
        // the tick rather than clearing it.
        m_window->findChild<QAction*>(from)->trigger();
        m_window->findChild<QAction*>(item)->trigger();
        QCOMPARE(m_window->settings().serverChoice, choice);
        for (const QString& other : items)
            QCOMPARE(m_window->findChild<QAction*>(other)->isChecked(), other == item);
    }
}

QTEST_MAIN(tst_PreferencesDialog)
#include "tst_PreferencesDialog.moc"
