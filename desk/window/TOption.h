#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace desk {

// The preferences dialog: translation and environment options, the time-out
// and update option, and the HTTP proxy. It is created for one modal showing.
// Only "OK" hands values back (see values()); "Cancel" and the close box leave
// the window's settings as they were. The number boxes take digits only.
class TOption : public QDialog
{
    Q_OBJECT
public:
    // The settings the dialog shows and edits.
    struct Values
    {
        bool multiThreading = false;
        bool dragAndDrop = true;
        bool loadSettings = true;
        int mtQuote = 3000;
        int timeOut = 50000;
        bool autoUpdate = true;
        bool proxySpecified = false;
        QString proxyAddr;
        int proxyPort = 8080;
        QString proxyUserName;
        QString proxyPassword;
    };

    explicit TOption(QWidget* parent = nullptr);

    // Fills the controls; setting CheckBox5 runs the proxy boxes' handlers.
    void setValues(const Values& values);
    // The controls' values. A number box left empty keeps the value of previous.
    Values values(const Values& previous) const;
    // Pages count from 1; any other number shows the proxy page.
    void showPage(int page);
    int currentPage() const;
    // The one-line notice on the proxy page that the password is kept for this run only.
    void setPasswordForRunOnly(bool runOnly);
    // The web-first edition's dialog: no user name and password, the two proxy
    // boxes not kept exclusive, page 1 for a page number out of range.
    void applyEdition(const struct DeskEdition& edition);

public Q_SLOTS:
    void CheckBox5Click();
    void CheckBox6Click();

private:
    QWidget* addPage(const QString& caption, int number);
    QCheckBox* checkBox(QWidget* page, const char* name, const QString& text, const QRect& geometry);
    QLabel* label(QWidget* page, const char* name, const QString& text, const QRect& geometry,
                  bool bold = false);
    QLineEdit* edit(QWidget* page, const char* name, const QString& text, const QRect& geometry);
    QLineEdit* numberEdit(QWidget* page, const char* name, const QString& text, const QRect& geometry);

    QTabWidget* PageControl1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QRadioButton* RB1 = nullptr;
    QRadioButton* RB2 = nullptr;
    QLabel* m_runOnlyNotice = nullptr;
    int m_fallbackPage = 3;
    bool m_exclusiveProxyBoxes = true;
};

} // namespace desk
