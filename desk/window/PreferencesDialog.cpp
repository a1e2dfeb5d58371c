// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/PreferencesDialog.h"

#include "desk/core/DeskEdition.h"
#include "desk/engines/EngineChoice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>

namespace parlomat::desk {

namespace {
// Nine digits always fit an int, so taking a number back cannot fail.
constexpr int kMaxDigits = 9;

// Returns previous when the text is not a number, as in an emptied box. An empty time-out box with
// previous 50000 gives 50000.
int numberOr(const QLineEdit* edit, int previous)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : previous;
}
} // namespace

// Pages are added in order, so a tab's index is its page number minus one; showPage and
// currentPage rely on that.
PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Option"));
    setWindowTitle(QStringLiteral("Option"));
    // The fixed-size hint and setFixedSize keep the dialog at 303 by 223, the area the tab widget
    // below fills exactly.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Child controls inherit the dialog font, so this 8-point size sizes every caption. The style
    // hint picks a sans-serif substitute when the family is absent.
    QFont dialogFont(QStringLiteral("Liberation Sans"));
    dialogFont.setStyleHint(QFont::SansSerif);
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setFixedSize(303, 223);

    // The tab widget covers the whole dialog; OK and Cancel live on each page (see addPage), not
    // below the tabs.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(0, 0, 303, 223);
    // The captions side by side, as on the designed page control, the engine page included.
    m_pages->setUsesScrollButtons(false);
    m_pages->tabBar()->setExpanding(false);
    // The small horizontal padding helps the four captions fit within the 303-pixel width with
    // scroll buttons turned off.
    m_pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; }"));

    // Page 1: translation and environment.
    QWidget* page = addPage(QStringLiteral("Translation && Environment"), 1);
    m_multiThreadingBox = checkBox(
        page, "CheckBox1", QStringLiteral("Multi-threading translation if passage"), QRect(16, 12, 270, 17));
    label(page, "Label1", QStringLiteral("is larger than"), QRect(34, 36, 70, 16));
    m_mtQuoteEdit = numberEdit(page, "Edit1", QStringLiteral("3000"), QRect(106, 33, 57, 21));
    label(page, "Label2", QStringLiteral("words."), QRect(170, 36, 60, 16));
    m_dragAndDropBox = checkBox(page, "CheckBox2", QStringLiteral("Drag and Drop action across source and"),
                                QRect(16, 66, 270, 17));
    label(page, "Label3", QStringLiteral("and destination windows enabled."), QRect(34, 84, 240, 16));
    m_loadSettingsBox = checkBox(page, "CheckBox3", QStringLiteral("Load previous settings when launch"),
                                 QRect(16, 112, 270, 17));
    // These defaults stand for a dialog that setValues never fills.
    m_multiThreadingBox->setChecked(true);
    m_dragAndDropBox->setChecked(true);
    m_loadSettingsBox->setChecked(true);

    // Page 2: the remote server, shown only; the time-out and update option.
    page = addPage(QStringLiteral("Remote Server"), 2);
    label(page, "Label6", QStringLiteral("Remote Translation Server"), QRect(16, 8, 260, 16), true);
    // Both server buttons are shown only. The second is disabled and values() reads neither, so
    // the balanced choice cannot change.
    m_balancedServerButton = new QRadioButton(QStringLiteral("Auto Load-Balancing (Default)"), page);
    m_balancedServerButton->setObjectName(QStringLiteral("RB1"));
    m_balancedServerButton->setGeometry(24, 28, 250, 17);
    m_balancedServerButton->setChecked(true);
    m_fixedServerButton = new QRadioButton(QStringLiteral("Use only the specified server"), page);
    m_fixedServerButton->setObjectName(QStringLiteral("RB2"));
    m_fixedServerButton->setGeometry(24, 48, 250, 17);
    m_fixedServerButton->setEnabled(false);
    label(page, "Label4", QStringLiteral("TimeOut"), QRect(24, 82, 50, 16));
    // Starts at 50000; setValues replaces it with the stored time-out.
    m_timeOutEdit = numberEdit(page, "Edit2", QStringLiteral("50000"), QRect(80, 79, 81, 21));
    label(page, "Label5", QStringLiteral("ms"), QRect(168, 82, 30, 16));
    m_autoUpdateBox = checkBox(page, "CheckBox4", QStringLiteral("Check for new updates of Verbasto"),
                               QRect(16, 114, 270, 17));
    m_autoUpdateBox->setChecked(true);

    // Page 3: the proxy.
    page = addPage(QStringLiteral("Proxy"), 3);
    label(page, "Label11", QStringLiteral("Proxy settings"), QRect(16, 4, 260, 16), true);
    m_browserProxyBox =
        checkBox(page, "CheckBox6", QStringLiteral("Use IE/Netscape proxy configuration (Default)"),
                 QRect(16, 22, 280, 17));
    m_ownProxyBox =
        checkBox(page, "CheckBox5", QStringLiteral("Use another HTTP proxy server"), QRect(16, 40, 280, 17));
    label(page, "Label9", QStringLiteral("Address"), QRect(20, 64, 62, 16));
    m_proxyAddressEdit = edit(page, "Edit3", QString(), QRect(84, 61, 117, 21));
    label(page, "Label10", QStringLiteral("Port"), QRect(208, 64, 26, 16));
    // The port box takes digits like the other number boxes; the address box takes any text.
    m_proxyPortEdit = numberEdit(page, "Edit4", QStringLiteral("8080"), QRect(236, 61, 49, 21));
    label(page, "Label12", QStringLiteral("User Name"), QRect(20, 90, 62, 16));
    m_proxyUserEdit = edit(page, "Edit5", QString(), QRect(84, 87, 117, 21));
    label(page, "Label13", QStringLiteral("Password"), QRect(20, 116, 62, 16));
    m_proxyPasswordEdit = edit(page, "Edit6", QString(), QRect(84, 113, 117, 21));
    m_proxyPasswordEdit->setEchoMode(QLineEdit::Password);
    m_proxyPasswordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    // Hidden until setKeyringNotice or setPasswordForRunOnly gives it text; both replace this
    // caption.
    m_runOnlyNotice =
        label(page, "KeyringNotice", QStringLiteral("No keyring: the password is kept for this run only."),
              QRect(16, 138, 280, 16));
    m_runOnlyNotice->setVisible(false);
    // Browser proxy on, with address and port disabled, is the state ownProxyToggled gives an
    // unchecked own-proxy box. It is set before the connects below, so no handler runs yet.
    m_browserProxyBox->setChecked(true);
    m_proxyAddressEdit->setEnabled(false);
    m_proxyPortEdit->setEnabled(false);
    // A change made by the program runs the handlers just as a click does.
    connect(m_ownProxyBox, &QCheckBox::toggled, this, &PreferencesDialog::ownProxyToggled);
    // Each handler sets the other box, and the pair settles in one round. browserProxyToggled then
    // asks the own-proxy box for the state it already has, which emits no further toggled signal.
    connect(m_browserProxyBox, &QCheckBox::toggled, this, &PreferencesDialog::browserProxyToggled);

    // Page 4: the translation engine.
    page = addPage(QStringLiteral("Engine"), 4);
    label(page, "EngineLabel", QStringLiteral("Translation engine"), QRect(16, 4, 260, 16), true);
    m_ownEngineButton = new QRadioButton(QStringLiteral("The suite's own service (offline)"), page);
    m_ownEngineButton->setObjectName(QStringLiteral("OwnEngineButton"));
    m_ownEngineButton->setGeometry(24, 22, 260, 17);
    // Checked before the connections below, so engineChosen is not run by this call.
    m_ownEngineButton->setChecked(true);
    m_apyEngineButton = new QRadioButton(QStringLiteral("An APy server"), page);
    m_apyEngineButton->setObjectName(QStringLiteral("ApyEngineButton"));
    m_apyEngineButton->setGeometry(24, 40, 260, 17);
    m_libreTranslateEngineButton = new QRadioButton(QStringLiteral("A LibreTranslate server"), page);
    m_libreTranslateEngineButton->setObjectName(QStringLiteral("LibreTranslateEngineButton"));
    m_libreTranslateEngineButton->setGeometry(24, 58, 260, 17);
    label(page, "EngineAddressLabel", QStringLiteral("Address"), QRect(20, 86, 62, 16));
    m_engineAddressEdit = edit(page, "EngineAddressEdit", QString(), QRect(84, 83, 201, 21));
    label(page, "ApiKeyLabel", QStringLiteral("API key"), QRect(20, 112, 62, 16));
    m_apiKeyEdit = edit(page, "ApiKeyEdit", QString(), QRect(84, 109, 201, 21));
    m_apiKeyEdit->setEchoMode(QLineEdit::Password);
    // Only the button turned on calls engineChosen. The one turned off also emits toggled, with
    // false, and is ignored, so each switch runs engineChosen once.
    for (QRadioButton* button : {m_ownEngineButton, m_apyEngineButton, m_libreTranslateEngineButton})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                engineChosen();
        });
    // Sets the initial state for the own-service button: the engine property empty, and the
    // address and API key boxes disabled.
    engineChosen();

    // Index 2 is page 3, the proxy page, shown unless showPage picks another.
    m_pages->setCurrentIndex(2);
}

// The box's text is first stored under the engine named in its "engine" property, then the
// property and text switch to the checked engine. Example: with APy showing "host-a" and
// LibreTranslate then chosen, m_apyAddress becomes "host-a" and the box shows
// m_libreTranslateAddress.
void PreferencesDialog::engineChosen()
{
    // One address box serves the engine shown; the other engine's address is kept.
    const bool apy = m_apyEngineButton->isChecked();
    const bool libre = m_libreTranslateEngineButton->isChecked();
    // An empty property, as for the own service or after setValues cleared it, stores the text
    // nowhere.
    if (m_engineAddressEdit->property("engine").toString() == QLatin1String("APy"))
        m_apyAddress = m_engineAddressEdit->text();
    else if (m_engineAddressEdit->property("engine").toString() == QLatin1String("LibreTranslate"))
        m_libreTranslateAddress = m_engineAddressEdit->text();
    m_engineAddressEdit->setProperty("engine", apy     ? QStringLiteral("APy")
                                               : libre ? QStringLiteral("LibreTranslate")
                                                       : QString());
    m_engineAddressEdit->setText(apy ? m_apyAddress : libre ? m_libreTranslateAddress : QString());
    // The own service takes no address, and only LibreTranslate uses an API key, so each box is
    // enabled just for the engines that use it.
    m_engineAddressEdit->setEnabled(apy || libre);
    m_apiKeyEdit->setEnabled(libre);
}

// Each page gets its own OK and Cancel at the same spot, because the buttons are children of the
// page and show only with it. number builds the object names and picks the default button.
QWidget* PreferencesDialog::addPage(const QString& caption, int number)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(number));
    m_pages->addTab(page, caption);
    auto* ok = new QPushButton(QStringLiteral("OK"), page);
    ok->setObjectName(QStringLiteral("OKBtn%1").arg(number));
    ok->setGeometry(64, 160, 65, 25);
    // Only page 1's OK is marked default; the others are plain buttons.
    ok->setDefault(number == 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), page);
    cancel->setObjectName(QStringLiteral("CancelBtn%1").arg(number));
    cancel->setGeometry(152, 160, 65, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

// Bold is applied to a copy of the box's own font, which comes from the dialog, so only the weight
// changes and the 8-point family stays.
QCheckBox* PreferencesDialog::checkBox(QWidget* page, const char* name, const QString& text,
                                       const QRect& geometry)
{
    auto* box = new QCheckBox(text, page);
    box->setObjectName(QString::fromLatin1(name));
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setGeometry(geometry);
    return box;
}

// Bold is optional here, unlike checkBox; page headings pass true.
QLabel* PreferencesDialog::label(QWidget* page, const char* name, const QString& text, const QRect& geometry,
                                 bool bold)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setGeometry(geometry);
    return label;
}

QLineEdit* PreferencesDialog::edit(QWidget* page, const char* name, const QString& text,
                                   const QRect& geometry)
{
    auto* edit = new QLineEdit(text, page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

// The maximum length and the validator together admit zero to nine digits. Zero digits lets the
// user empty a box, which values() turns into the previous value.
QLineEdit* PreferencesDialog::numberEdit(QWidget* page, const char* name, const QString& text,
                                         const QRect& geometry)
{
    QLineEdit* box = edit(page, name, text, geometry);
    box->setMaxLength(kMaxDigits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxDigits)), box));
    return box;
}

// setValues must run after the constructor and before values(); it overwrites every control it
// sets, including defaults.
void PreferencesDialog::setValues(const DeskSettings& values)
{
    m_multiThreadingBox->setChecked(values.multiThreading);
    m_dragAndDropBox->setChecked(values.dragAndDrop);
    m_loadSettingsBox->setChecked(values.loadSettings);
    m_mtQuoteEdit->setText(QString::number(values.mtQuote));
    m_timeOutEdit->setText(QString::number(values.timeOut));
    m_autoUpdateBox->setChecked(values.autoUpdate);
    // If this changes the box's state, ownProxyToggled runs: it enables or disables address and
    // port and, while the boxes are exclusive, sets the browser box opposite.
    m_ownProxyBox->setChecked(values.proxySpecified);
    m_proxyAddressEdit->setText(values.proxyAddress);
    m_proxyPortEdit->setText(QString::number(values.proxyPort));
    m_proxyUserEdit->setText(values.proxyUserName);
    m_proxyPasswordEdit->setText(values.proxyPassword);
    m_apyAddress = values.apyAddress;
    m_libreTranslateAddress = values.libreTranslateAddress;
    // Cleared before a button is checked, so the engineChosen run triggered by toggled stores no
    // stale box text over the addresses just copied in.
    m_engineAddressEdit->setProperty("engine", QString());
    switch (EngineChoice::kindOf(values.engine)) {
    case EngineChoice::Kind::Apy:
        m_apyEngineButton->setChecked(true);
        break;
    case EngineChoice::Kind::LibreTranslate:
        m_libreTranslateEngineButton->setChecked(true);
        break;
    case EngineChoice::Kind::OwnService:
        m_ownEngineButton->setChecked(true);
        break;
    }
    // Needed when the chosen button was already checked: setChecked then emits no toggled signal,
    // and without this the address box would keep its old text.
    engineChosen();
    // Set after engineChosen and kept even while LibreTranslate is not chosen; its box is then
    // merely disabled.
    m_apiKeyEdit->setText(values.libreTranslateApiKey);
}

DeskSettings PreferencesDialog::values(const DeskSettings& previous) const
{
    // Starting from previous lets fields without a control on this dialog pass through unchanged.
    DeskSettings v = previous;
    v.multiThreading = m_multiThreadingBox->isChecked();
    v.dragAndDrop = m_dragAndDropBox->isChecked();
    v.loadSettings = m_loadSettingsBox->isChecked();
    v.mtQuote = numberOr(m_mtQuoteEdit, previous.mtQuote);
    v.timeOut = numberOr(m_timeOutEdit, previous.timeOut);
    v.autoUpdate = m_autoUpdateBox->isChecked();
    v.proxySpecified = m_ownProxyBox->isChecked();
    v.proxyAddress = m_proxyAddressEdit->text();
    v.proxyPort = numberOr(m_proxyPortEdit, previous.proxyPort);
    v.proxyUserName = m_proxyUserEdit->text();
    v.proxyPassword = m_proxyPasswordEdit->text();
    // The checked radio button decides the engine; when neither APy nor LibreTranslate is checked
    // it is the own service.
    const EngineChoice::Kind kind = m_apyEngineButton->isChecked() ? EngineChoice::Kind::Apy
                                    : m_libreTranslateEngineButton->isChecked()
                                        ? EngineChoice::Kind::LibreTranslate
                                        : EngineChoice::Kind::OwnService;
    v.engine = EngineChoice::kindName(kind);
    // Only the engine shown in the box takes the box's trimmed text. The other address comes from
    // what engineChosen or setValues stored, untrimmed.
    v.apyAddress = kind == EngineChoice::Kind::Apy ? m_engineAddressEdit->text().trimmed() : m_apyAddress;
    v.libreTranslateAddress = kind == EngineChoice::Kind::LibreTranslate
                                  ? m_engineAddressEdit->text().trimmed()
                                  : m_libreTranslateAddress;
    v.libreTranslateApiKey = m_apiKeyEdit->text();
    return v;
}

void PreferencesDialog::showPage(int page)
{
    // A number outside 1 to the tab count shows m_fallbackPage. showPage(9) shows page 3, the
    // proxy page, or page 1 after applyEdition for the web edition. Subtracting one gives the tab
    // index.
    m_pages->setCurrentIndex((page >= 1 && page <= m_pages->count() ? page : m_fallbackPage) - 1);
}

// The credential widgets are found by the object names given in the constructor, so renaming them
// there would leave them visible here.
void PreferencesDialog::applyEdition(const DeskEdition& edition)
{
    m_autoUpdateBox->setText(edition.updateOptionCaption);
    if (!edition.preferencesHaveCredentials) {
        for (const char* name : {"Label12", "Edit5", "Label13", "Edit6"})
            if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name)))
                widget->hide();
        m_runOnlyNotice->hide();
    }
    // Only the browser box's handler is detached, and ownProxyToggled stops setting the browser
    // box. The own-proxy box still enables or disables address and port, and both boxes can now be
    // checked at once.
    if (!edition.preferencesKeepProxyBoxesExclusive) {
        m_exclusiveProxyBoxes = false;
        disconnect(m_browserProxyBox, &QCheckBox::toggled, this, &PreferencesDialog::browserProxyToggled);
    }
    // Changes the page for later out-of-range showPage calls only; the page shown now stays.
    if (edition.isWeb())
        m_fallbackPage = 1;
}

int PreferencesDialog::currentPage() const
{
    // Tab index plus one, so the proxy page reads as 3 and the engine page as 4.
    return m_pages->currentIndex() + 1;
}

void PreferencesDialog::setPasswordForRunOnly(bool runOnly)
{
    // With false, the empty text hides the line through setKeyringNotice.
    setKeyringNotice(runOnly ? QStringLiteral("No keyring: the password is kept for this run only.")
                             : QString());
}

void PreferencesDialog::setKeyringNotice(const QString& text)
{
    // Any non-empty text shows the line; an empty one hides it and clears the old text.
    m_runOnlyNotice->setText(text);
    m_runOnlyNotice->setVisible(!text.isEmpty());
}

// Address and port follow the own-proxy box. The user name and password boxes stay enabled either
// way.
void PreferencesDialog::ownProxyToggled()
{
    const bool own = m_ownProxyBox->isChecked();
    m_proxyAddressEdit->setEnabled(own);
    m_proxyPortEdit->setEnabled(own);
    // Unchecking the own-proxy box checks the browser box, whose handler then finds the own box
    // already matching and stops.
    if (m_exclusiveProxyBoxes)
        m_browserProxyBox->setChecked(!own);
}

void PreferencesDialog::browserProxyToggled()
{
    // Keeps the two boxes opposite. Unchecking the browser box checks the own-proxy box, which
    // enables address and port through ownProxyToggled.
    m_ownProxyBox->setChecked(!m_browserProxyBox->isChecked());
}

} // namespace parlomat::desk
