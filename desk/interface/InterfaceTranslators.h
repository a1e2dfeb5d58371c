// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QTranslator;

namespace parlomat::desk {

// The translators of the application's chosen interface language: Qt's own
// catalogue (qtbase_<lang>.qm from Qt's translations folder, for the buttons of
// stock dialogs and message boxes) and the suite's own. Installing a language
// removes the previous language's translators; English installs none. Qt sends
// every window a LanguageChange event on each change. Destroying the object
// removes its translators, so the language ends with the window that chose it.
class InterfaceTranslators : public QObject
{
    Q_OBJECT
public:
    explicit InterfaceTranslators(QObject* parent = nullptr);
    ~InterfaceTranslators() override;

    // A column of InterfaceLanguages; a column outside 0..7 changes nothing.
    void install(int column);
    // The files now installed (empty for English or when a catalogue is missing).
    QString qtCatalogue() const;
    QString suiteCatalogue() const;

    // The folder Qt's own catalogues are read from.
    static QString qtTranslationsFolder();

private:
    void removeAll();

    QTranslator* m_qt = nullptr;
    QTranslator* m_suite = nullptr;
};

} // namespace parlomat::desk
