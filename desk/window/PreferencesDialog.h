// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/core/DeskSettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace parlomat::desk {

// The preferences dialog: translation and environment options, the time-out
// and update option, and the HTTP proxy. It is created for one modal showing.
// Only "OK" hands values back (see values()); "Cancel" and the close box leave
// the window's settings as they were. The number boxes take digits only.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    // Fills the controls; setting m_ownProxyBox runs the proxy boxes' handlers.
    void setValues(const DeskSettings& values);
    // previous with the controls' values. A number box left empty keeps the value of previous.
    DeskSettings values(const DeskSettings& previous) const;
    // Pages count from 1 (4: the translation engine); any other number shows the proxy page.
    void showPage(int page);
    int currentPage() const;
    // The one-line notice on the proxy page that the password is kept for this run only.
    void setPasswordForRunOnly(bool runOnly);
    // The same line with what the keyring said (locked, absent, not yet
    // answered); empty hides it.
    void setKeyringNotice(const QString& text);
    // The web-first edition's dialog: no user name and password, the two proxy
    // boxes not kept exclusive, page 1 for a page number out of range.
    void applyEdition(const struct DeskEdition& edition);

public Q_SLOTS:
    void ownProxyToggled();
    void browserProxyToggled();

private:
    QWidget* addPage(const QString& caption, int number);
    QCheckBox* checkBox(QWidget* page, const char* name, const QString& text, const QRect& geometry);
    QLabel* label(QWidget* page, const char* name, const QString& text, const QRect& geometry,
                  bool bold = false);
    QLineEdit* edit(QWidget* page, const char* name, const QString& text, const QRect& geometry);
    QLineEdit* numberEdit(QWidget* page, const char* name, const QString& text, const QRect& geometry);

    QTabWidget* m_pages = nullptr;
    QCheckBox* m_multiThreadingBox = nullptr;
    QCheckBox* m_dragAndDropBox = nullptr;
    QCheckBox* m_loadSettingsBox = nullptr;
    QCheckBox* m_autoUpdateBox = nullptr;
    QCheckBox* m_ownProxyBox = nullptr;
    QCheckBox* m_browserProxyBox = nullptr;
    QLineEdit* m_mtQuoteEdit = nullptr;
    QLineEdit* m_timeOutEdit = nullptr;
    QLineEdit* m_proxyAddressEdit = nullptr;
    QLineEdit* m_proxyPortEdit = nullptr;
    QLineEdit* m_proxyUserEdit = nullptr;
    QLineEdit* m_proxyPasswordEdit = nullptr;
    QRadioButton* m_balancedServerButton = nullptr;
    QRadioButton* m_fixedServerButton = nullptr;
    QLabel* m_runOnlyNotice = nullptr;
    // The engine page: the suite's own service, APy or LibreTranslate.
    void engineChosen();
    QRadioButton* m_ownEngineButton = nullptr;
    QRadioButton* m_apyEngineButton = nullptr;
    QRadioButton* m_libreTranslateEngineButton = nullptr;
    QLineEdit* m_engineAddressEdit = nullptr;
    QLineEdit* m_apiKeyEdit = nullptr;
    QString m_apyAddress;
    QString m_libreTranslateAddress;
    int m_fallbackPage = 3;
    bool m_exclusiveProxyBoxes = true;
};

} // namespace parlomat::desk
