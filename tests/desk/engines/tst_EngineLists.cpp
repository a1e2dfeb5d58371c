// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using parlomat::desk::DeskWindow;
using parlomat::desk::PreferencesDialog;

// The language lists show what the chosen engine can translate: targets the
// source cannot reach are greyed with a tooltip yet stay selectable, Translate
// on such a pair says so before any request, and the lists follow an engine
// chosen in the preferences without a restart.
class tst_EngineLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh environment, two loopback servers and a window built by the test
    // itself, so the window reads the settings written in init.
    void init();
    void cleanup();
    void greysWhatTheSourceCannotReach();
    void unreachablePairSaysSoWithoutARequest();
    void followsAnEngineChange();
    void unknownDirectionsGreyNothing();

private:
    bool greyed(const QString& target) const;
    QString tip(const QString& target) const;
    void pickSource(const QString& name);
    void pickTarget(const QString& name);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<LoopbackHttpServer> m_own;
    std::unique_ptr<LoopbackHttpServer> m_libre;
    std::unique_ptr<DeskWindow> m_window;
};

void tst_EngineLists::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The suite's own service: French to English and Spanish, English to French.
    m_own = std::make_unique<LoopbackHttpServer>();
    // The own server answers /pairs with its three directions. Any other request echoes the q form
    // value trimmed, upper-cased and JSON-quoted, so "Bonjour" comes back as "BONJOUR".
    m_own->setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        if (request.target == "/pairs")
            response.body = R"([{"source":"fr","target":"en","chain":["fr","en"]},
                                {"source":"fr","target":"es","chain":["fr","es"]},
                                {"source":"en","target":"fr","chain":["en","fr"]}])";
        else
            response.body = "\"" +
                            LoopbackHttpServer::formValue(request.body, QStringLiteral("q"))
                                .toUpper()
                                .trimmed()
                                .toUtf8() +
                            "\"";
        return response;
    });
    // A LibreTranslate server that translates French into German only.
    m_libre = std::make_unique<LoopbackHttpServer>();
    // LibreTranslate's /languages lists fr>de only, with German reaching nothing, and every other
    // request answers HALLO whatever was sent.
    m_libre->setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        if (request.target == "/languages")
            response.body =
                R"([{"code":"fr","name":"French","targets":["de"]},{"code":"de","name":"German","targets":[]}])";
        else
            response.body = R"({"translatedText":"HALLO"})";
        return response;
    });
    // Services.ini points both the translation endpoint and the local service port at the own
    // server. The LibreTranslate server is reached only once the preferences name it.
    const QByteArray port = QByteArray::number(m_own->port());
    m_env->writeDataFile(QStringLiteral("Services.ini"), "[Translation]\nEndpoint=http://127.0.0.1:" + port +
                                                             "/translate\n[LocalService]\nPort=" + port +
                                                             "\n");
}

// The window goes first, before the servers and environment it was built on.
void tst_EngineLists::cleanup()
{
    m_window.reset();
    m_own.reset();
    m_libre.reset();
    m_env.reset();
}

// An item counts as greyed when it carries a ForegroundRole value. A name not in the list gives
// index -1, whose invalid data reads as not greyed.
bool tst_EngineLists::greyed(const QString& target) const
{
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("CB2"));
    return box->itemData(box->findText(target), Qt::ForegroundRole).isValid();
}

// Targets that are not greyed have no tooltip, so this returns an empty string for them.
QString tst_EngineLists::tip(const QString& target) const
{
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("CB2"));
    return box->itemData(box->findText(target), Qt::ToolTipRole).toString();
}

void tst_EngineLists::pickSource(const QString& name)
{
    // Typed into the focused list, as a user picks by keyboard.
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("CB1"));
    box->setFocus();
    // A list joins keys typed in quick succession into one search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(box, name);
    // This check confirms the typed keys found the whole name rather than stopping on another
    // entry.
    QCOMPARE(box->currentText(), name);
}

void tst_EngineLists::pickTarget(const QString& name)
{
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("CB2"));
    box->setFocus();
    // A list joins keys typed in quick succession into one search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(box, name);
    QCOMPARE(box->currentText(), name);
}

void tst_EngineLists::greysWhatTheSourceCannotReach()
{
    m_window = std::make_unique<DeskWindow>(m_env->env);
    QSignalSpy answered(m_window.get(), &DeskWindow::engineDirectionsAnswered);
    m_window->show();
    // The lists are marked only once the engine's directions arrive. An empty first argument means
    // the answer carried no error.
    QVERIFY(answered.wait(10000));
    QCOMPARE(answered.first().first().toString(), QString());
    // French, the designed source, reaches English and Spanish only.
    QVERIFY(!greyed(QStringLiteral("English")));
    QVERIFY(!greyed(QStringLiteral("Spanish")));
    QVERIFY(greyed(QStringLiteral("German")));
    QCOMPARE(tip(QStringLiteral("German")), QStringLiteral("not available from French with this engine"));
    QCOMPARE(tip(QStringLiteral("English")), QString());
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("CB2"));
    // The grey is the palette's disabled text colour, not a fixed one.
    QCOMPARE(box->itemData(box->findText(QStringLiteral("German")), Qt::ForegroundRole).value<QColor>(),
             box->palette().color(QPalette::Disabled, QPalette::Text));
    // Another source: the marks follow it.
    pickSource(QStringLiteral("English"));
    QVERIFY(!greyed(QStringLiteral("French")));
    QVERIFY(greyed(QStringLiteral("Spanish")));
    QCOMPARE(tip(QStringLiteral("Spanish")), QStringLiteral("not available from English with this engine"));
    // Greyed entries stay selectable.
    pickTarget(QStringLiteral("German"));
    // Choosing German goes through despite the grey, and the window reports it as the upper-case
    // code DE.
    QCOMPARE(m_window->targetLanguageCode(), QStringLiteral("DE"));
}

void tst_EngineLists::unreachablePairSaysSoWithoutARequest()
{
    m_window = std::make_unique<DeskWindow>(m_env->env);
    QSignalSpy answered(m_window.get(), &DeskWindow::engineDirectionsAnswered);
    m_window->show();
    QVERIFY(answered.wait(10000));
    pickTarget(QStringLiteral("German"));
    auto* source = m_window->findChild<QTextEdit*>(QStringLiteral("Memo1"));
    source->setFocus();
    QTest::keyClicks(source, QStringLiteral("Bonjour"));
    // Requests are counted before the click to show that the refusal sent nothing to the service.
    const qsizetype before = m_own->requests.size();
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("TransBtn")), Qt::LeftButton);
    // The message names both languages and the engine, and it is the only message shown.
    QCOMPARE(m_env->prompts.messageTexts(),
             QStringList{QStringLiteral(
                 "Translation from French to German is not available with the suite's own service.")});
    QCOMPARE(m_own->requests.size(), before);
    // A reachable pair goes ahead.
    pickTarget(QStringLiteral("Spanish"));
    // The spy is made before the click so the finished signal cannot be missed. Its first argument
    // true means success.
    QSignalSpy finished(m_window.get(), &DeskWindow::translationFinished);
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("TransBtn")), Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText().trimmed(),
             QStringLiteral("BONJOUR"));
}

void tst_EngineLists::followsAnEngineChange()
{
    m_window = std::make_unique<DeskWindow>(m_env->env);
    QSignalSpy answered(m_window.get(), &DeskWindow::engineDirectionsAnswered);
    m_window->show();
    QVERIFY(answered.wait(10000));
    QVERIFY(greyed(QStringLiteral("German")));
    QVERIFY(!greyed(QStringLiteral("Spanish")));
    // The user picks LibreTranslate in the preferences.
    m_window->runPreferences = [this](PreferencesDialog& dialog) {
        dialog.showPage(4);
        // On the button's mark: a radio button takes clicks on its mark and caption only.
        QTest::mouseClick(dialog.findChild<QRadioButton*>(QStringLiteral("LibreTranslateEngineButton")),
                          Qt::LeftButton, {}, QPoint(8, 8));
        auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("EngineAddressEdit"));
        // Selecting first makes the typed URL replace the old address rather than join it.
        address->selectAll();
        QTest::keyClicks(address, m_libre->url().toString());
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn4"))->click();
        return dialog.result();
    };
    // Clearing the spy makes the wait below see the new engine's answer, not the one from startup.
    answered.clear();
    m_window->showTranslationPreferences();
    QVERIFY(answered.wait(10000));
    QCOMPARE(answered.first().first().toString(), QString());
    // With French as source, LibreTranslate's directions reverse the marks: German opens, and
    // Spanish and English grey out.
    QVERIFY(!greyed(QStringLiteral("German")));
    QVERIFY(greyed(QStringLiteral("Spanish")));
    QVERIFY(greyed(QStringLiteral("English")));
    // Translate goes to the new engine.
    pickTarget(QStringLiteral("German"));
    auto* source = m_window->findChild<QTextEdit*>(QStringLiteral("Memo1"));
    source->setFocus();
    QTest::keyClicks(source, QStringLiteral("Bonjour"));
    QSignalSpy finished(m_window.get(), &DeskWindow::translationFinished);
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("TransBtn")), Qt::LeftButton);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText().trimmed(),
             QStringLiteral("HALLO"));
    // The request's path proves the translation went to the LibreTranslate server, not to the own
    // service.
    QCOMPARE(m_libre->requests.last().target, QByteArray("/translate"));
}

void tst_EngineLists::unknownDirectionsGreyNothing()
{
    // An engine that cannot be reached leaves every target open; Translate
    // then reports what went wrong as before.
    m_env->writeDataFile(QStringLiteral("Parlomat.ini"),
                         "[Engine]\nEngine=APy\nAPy Address=http://127.0.0.1:1\n");
    m_window = std::make_unique<DeskWindow>(m_env->env);
    QSignalSpy answered(m_window.get(), &DeskWindow::engineDirectionsAnswered);
    m_window->show();
    QVERIFY(answered.wait(10000));
    // The error names the engine and its address.
    QVERIFY(answered.first().first().toString().contains(QStringLiteral("APy at http://127.0.0.1:1")));
    auto* box = m_window->findChild<QComboBox*>(QStringLiteral("CB2"));
    // Failed directions leave every target unmarked, so no item has a ForegroundRole value.
    for (int i = 0; i < box->count(); ++i)
        QVERIFY(!box->itemData(i, Qt::ForegroundRole).isValid());
}

QTEST_MAIN(tst_EngineLists)
#include "tst_EngineLists.moc"
