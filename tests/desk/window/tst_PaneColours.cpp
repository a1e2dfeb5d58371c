// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

using parlomat::desk::DeskWindow;

namespace {

QPalette darkTheme()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
    return dark;
}

// How far apart a pane's text and its ground are in lightness (0-255).
int contrast(const QTextEdit* pane)
{
    const QPalette p = pane->palette();
    return std::abs(p.color(QPalette::Text).lightness() - p.color(QPalette::Base).lightness());
}

} // namespace

// The panes stay readable under the user's theme: the source pane is white
// as designed under a light theme, and takes the theme's own ground under a
// dark one rather than showing light text on white.
class tst_PaneColours : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void readableUnderTheTheme_data();
    void readableUnderTheTheme();
    void followsAThemeSwitchedWhileRunning();
};

void tst_PaneColours::cleanup()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void tst_PaneColours::readableUnderTheTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light theme") << false;
    QTest::newRow("dark theme") << true;
}

void tst_PaneColours::readableUnderTheTheme()
{
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? darkTheme() : QApplication::style()->standardPalette());
    TestEnvironment env;
    DeskWindow window(env.env);
    auto* source = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
    auto* target = window.findChild<QTextEdit*>(QStringLiteral("Memo2"));
    QVERIFY(source && target);
    QVERIFY2(contrast(source) > 128, qPrintable(QString::number(contrast(source))));
    QVERIFY2(contrast(target) > 128, qPrintable(QString::number(contrast(target))));
    if (!dark)
        QCOMPARE(source->palette().color(QPalette::Base), QColor(Qt::white));
    else
        QVERIFY(source->palette().color(QPalette::Base).lightness() < 128);
}

void tst_PaneColours::followsAThemeSwitchedWhileRunning()
{
    TestEnvironment env;
    DeskWindow window(env.env);
    window.show();
    auto* source = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
    QCOMPARE(source->palette().color(QPalette::Base), QColor(Qt::white));
    QApplication::setPalette(darkTheme());
    QTRY_VERIFY(source->palette().color(QPalette::Base).lightness() < 128);
    QVERIFY(contrast(source) > 128);
}

QTEST_MAIN(tst_PaneColours)
#include "tst_PaneColours.moc"
