// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/interface/InterfaceTranslators.h"

#include "desk/interface/InterfaceLanguages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace parlomat::desk {

InterfaceTranslators::InterfaceTranslators(QObject* parent) : QObject(parent) {}

InterfaceTranslators::~InterfaceTranslators()
{
    removeAll();
}

QString InterfaceTranslators::qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void InterfaceTranslators::removeAll()
{
    // The loop takes the address of each member so it can null it after deleting. A second call,
    // from install or the destructor, then finds nothing left to remove or delete.
    for (QTranslator** translator : {&m_qt, &m_suite}) {
        if (!*translator)
            continue;
        // The translator leaves the application's list before it is deleted, so Qt never holds a
        // pointer to a destroyed translator.
        QCoreApplication::removeTranslator(*translator);
        delete *translator;
        *translator = nullptr;
    }
}

void InterfaceTranslators::install(int column)
{
    if (column < 0 || column >= InterfaceLanguages::Count)
        return;
    // The old language is removed before any check for English. Choosing English therefore leaves
    // no translator installed, and the source captions show.
    removeAll();
    if (column == InterfaceLanguages::English)
        return;
    // Qt ships no catalogue for some languages (and a system may lack the
    // package): the stock dialogs then stay English, the suite's captions not.
    auto qt = std::make_unique<QTranslator>(this);
    // If loading or installing fails, the unique_ptr deletes the new translator and m_qt stays
    // null. Only a translator that is both loaded and installed is released into the member.
    if (qt->load(QStringLiteral("qtbase_") + InterfaceLanguages::localeCode(column),
                 qtTranslationsFolder()) &&
        QCoreApplication::installTranslator(qt.get()))
        m_qt = qt.release();
    auto suite = std::make_unique<QTranslator>(this);
    // The suite catalogue gets its own load-and-install check, so a missing Qt catalogue does not
    // stop the suite's captions.
    if (suite->load(InterfaceLanguages::catalogueFile(column)) &&
        QCoreApplication::installTranslator(suite.get()))
        m_suite = suite.release();
}

QString InterfaceTranslators::qtCatalogue() const
{
    // This is the path the translator was loaded from, and an empty string when no Qt catalogue is
    // in use.
    return m_qt ? m_qt->filePath() : QString();
}

QString InterfaceTranslators::suiteCatalogue() const
{
    return m_suite ? m_suite->filePath() : QString();
}

} // namespace parlomat::desk
