/*
 * Builds a fixed-size three-page options dialog whose controls sit at set positions, with member
 * names matching their object names and an OK and Cancel on every page. setValues fills the
 * controls from a Values record, and values reads them back, taking an earlier number where a box
 * was left empty. The two proxy check boxes drive each other through CheckBox5Click and
 * CheckBox6Click, which run on program changes as well as clicks. applyEdition adjusts the built
 * dialog for an edition and changes the fallback page, so it affects only showPage calls made
 * after it.
 */
#include "TOption.h"

#include "DeskEdition.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>

namespace desk {

namespace {
// Nine digits always fit an int, so taking a number back cannot fail.
constexpr int kMaxDigits = 9;

// Returns previous when the box's text is no number, as after the user empties it. Edit4 left
// empty with previous port 8080 gives 8080.
int numberOr(const QLineEdit* edit, int previous)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : previous;
}
} // namespace

// Pages are added in order, so a tab's index is its page number minus one; showPage and
// currentPage depend on this.
TOption::TOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Option"));
    setWindowTitle(QStringLiteral("Option"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont dialogFont(QStringLiteral("Liberation Sans"));
    dialogFont.setStyleHint(QFont::SansSerif);
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    // The dialog cannot be resized, and the tab widget below fills exactly this area.
    setFixedSize(303, 223);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 303, 223);
    // The three captions side by side, as on the designed page control.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->tabBar()->setExpanding(false);
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));

    // Page 1: translation and environment.
    QWidget* page = addPage(QStringLiteral("Translation && Environment"), 1);
    CheckBox1 = checkBox(page, "CheckBox1", QStringLiteral("Multi-threading translation if passage"),
                         QRect(16, 12, 270, 17));
    label(page, "Label1", QStringLiteral("is larger than"), QRect(34, 36, 70, 16));
    Edit1 = numberEdit(page, "Edit1", QStringLiteral("3000"), QRect(106, 33, 57, 21));
    label(page, "Label2", QStringLiteral("words."), QRect(170, 36, 60, 16));
    CheckBox2 = checkBox(page, "CheckBox2", QStringLiteral("Drag and Drop action across source and"),
                         QRect(16, 66, 270, 17));
    label(page, "Label3", QStringLiteral("and destination windows enabled."), QRect(34, 84, 240, 16));
    CheckBox3 = checkBox(page, "CheckBox3", QStringLiteral("Load previous settings when launch"),
                         QRect(16, 112, 270, 17));
    // These stand for a dialog that setValues never fills.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    CheckBox3->setChecked(true);

    // Page 2: the remote server, shown only; the time-out and update option.
    page = addPage(QStringLiteral("Remote Server"), 2);
    label(page, "Label6", QStringLiteral("Remote Translation Server"), QRect(16, 8, 260, 16), true);
    // Shown only: RB2 is disabled and values() reads neither button, so the balanced choice cannot
    // change.
    RB1 = new QRadioButton(QStringLiteral("Auto Load-Balancing (Default)"), page);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB1->setGeometry(24, 28, 250, 17);
    RB1->setChecked(true);
    RB2 = new QRadioButton(QStringLiteral("Use only the specified server"), page);
    RB2->setObjectName(QStringLiteral("RB2"));
    RB2->setGeometry(24, 48, 250, 17);
    RB2->setEnabled(false);
    label(page, "Label4", QStringLiteral("TimeOut"), QRect(24, 82, 50, 16));
    Edit2 = numberEdit(page, "Edit2", QStringLiteral("50000"), QRect(80, 79, 81, 21));
    label(page, "Label5", QStringLiteral("ms"), QRect(168, 82, 30, 16));
    CheckBox4 = checkBox(page, "CheckBox4", QStringLiteral("Check for new updates of Verbasto"),
                         QRect(16, 114, 270, 17));
    CheckBox4->setChecked(true);

    // Page 3: the proxy.
    page = addPage(QStringLiteral("Proxy"), 3);
    label(page, "Label11", QStringLiteral("Proxy settings"), QRect(16, 4, 260, 16), true);
    CheckBox6 = checkBox(page, "CheckBox6", QStringLiteral("Use IE/Netscape proxy configuration (Default)"),
                         QRect(16, 22, 280, 17));
    CheckBox5 =
        checkBox(page, "CheckBox5", QStringLiteral("Use another HTTP proxy server"), QRect(16, 40, 280, 17));
    label(page, "Label9", QStringLiteral("Address"), QRect(20, 64, 62, 16));
    Edit3 = edit(page, "Edit3", QString(), QRect(84, 61, 117, 21));
    label(page, "Label10", QStringLiteral("Port"), QRect(208, 64, 26, 16));
    // Starts at 8080 until setValues writes the stored port.
    Edit4 = numberEdit(page, "Edit4", QStringLiteral("8080"), QRect(236, 61, 49, 21));
    label(page, "Label12", QStringLiteral("User Name"), QRect(20, 90, 62, 16));
    Edit5 = edit(page, "Edit5", QString(), QRect(84, 87, 117, 21));
    label(page, "Label13", QStringLiteral("Password"), QRect(20, 116, 62, 16));
    Edit6 = edit(page, "Edit6", QString(), QRect(84, 113, 117, 21));
    Edit6->setEchoMode(QLineEdit::Password);
    Edit6->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    // Hidden here; setPasswordForRunOnly shows it without changing this text.
    m_runOnlyNotice =
        label(page, "KeyringNotice", QStringLiteral("No keyring: the password is kept for this run only."),
              QRect(16, 138, 280, 16));
    m_runOnlyNotice->setVisible(false);
    // Browser proxy on, with address and port disabled, is the state CheckBox5Click gives an
    // unchecked CheckBox5. It is set before the connects, so no handler runs yet.
    CheckBox6->setChecked(true);
    Edit3->setEnabled(false);
    Edit4->setEnabled(false);
    // A change made by the program runs the handlers just as a click does.
    connect(CheckBox5, &QCheckBox::toggled, this, &TOption::CheckBox5Click);
    // The pair settles in one round. CheckBox5Click sets CheckBox6 opposite, then CheckBox6Click
    // sets CheckBox5 to the state it already has, which emits no further signal.
    connect(CheckBox6, &QCheckBox::toggled, this, &TOption::CheckBox6Click);

    // Index 2 is page 3, the proxy page.
    PageControl1->setCurrentIndex(2);
}

// The buttons are children of the page and appear only with it, so every page gets its own OK and
// Cancel at the same spot.
QWidget* TOption::addPage(const QString& caption, int number)
{
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(number));
    PageControl1->addTab(page, caption);
    auto* ok = new QPushButton(QStringLiteral("OK"), page);
    ok->setObjectName(QStringLiteral("OKBtn%1").arg(number));
    ok->setGeometry(64, 160, 65, 25);
    // Only page 1's OK is marked default.
    ok->setDefault(number == 1);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), page);
    cancel->setObjectName(QStringLiteral("CancelBtn%1").arg(number));
    cancel->setGeometry(152, 160, 65, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

// Bold is applied to a copy of the font the box takes from the dialog, keeping the 8-point family.
QCheckBox* TOption::checkBox(QWidget* page, const char* name, const QString& text, const QRect& geometry)
{
    auto* box = new QCheckBox(text, page);
    box->setObjectName(QString::fromLatin1(name));
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setGeometry(geometry);
    return box;
}

QLabel* TOption::label(QWidget* page, const char* name, const QString& text, const QRect& geometry, bool bold)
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

QLineEdit* TOption::edit(QWidget* page, const char* name, const QString& text, const QRect& geometry)
{
    auto* edit = new QLineEdit(text, page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

// Admits zero to nine digits; an emptied box falls back to the previous value in values().
QLineEdit* TOption::numberEdit(QWidget* page, const char* name, const QString& text, const QRect& geometry)
{
    QLineEdit* box = edit(page, name, text, geometry);
    box->setMaxLength(kMaxDigits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxDigits)), box));
    return box;
}

// Only the controls listed change; the radio buttons and the notice keep their state.
void TOption::setValues(const Values& values)
{
    CheckBox1->setChecked(values.multiThreading);
    CheckBox2->setChecked(values.dragAndDrop);
    CheckBox3->setChecked(values.loadSettings);
    Edit1->setText(QString::number(values.mtQuote));
    Edit2->setText(QString::number(values.timeOut));
    CheckBox4->setChecked(values.autoUpdate);
    // If the state changes, CheckBox5Click runs: it enables or disables Edit3 and Edit4 and, while
    // the boxes are exclusive, sets CheckBox6 opposite.
    CheckBox5->setChecked(values.proxySpecified);
    Edit3->setText(values.proxyAddr);
    Edit4->setText(QString::number(values.proxyPort));
    Edit5->setText(values.proxyUserName);
    Edit6->setText(values.proxyPassword);
}

// Starts from a default Values, not from previous. previous only supplies the three numbers when
// their boxes are empty; every other field comes from the controls.
TOption::Values TOption::values(const Values& previous) const
{
    Values v;
    v.multiThreading = CheckBox1->isChecked();
    v.dragAndDrop = CheckBox2->isChecked();
    v.loadSettings = CheckBox3->isChecked();
    v.mtQuote = numberOr(Edit1, previous.mtQuote);
    v.timeOut = numberOr(Edit2, previous.timeOut);
    v.autoUpdate = CheckBox4->isChecked();
    v.proxySpecified = CheckBox5->isChecked();
    v.proxyAddr = Edit3->text();
    v.proxyPort = numberOr(Edit4, previous.proxyPort);
    v.proxyUserName = Edit5->text();
    v.proxyPassword = Edit6->text();
    return v;
}

void TOption::showPage(int page)
{
    // Only 1 to 3 are pages; any other number shows m_fallbackPage. That is 3 unless applyEdition
    // set 1, so showPage(0) shows the proxy page by default.
    PageControl1->setCurrentIndex((page >= 1 && page <= 3 ? page : m_fallbackPage) - 1);
}

void TOption::applyEdition(const DeskEdition& edition)
{
    CheckBox4->setText(edition.checkBox4Caption);
    // The credential widgets are looked up by the object names given in the constructor.
    if (!edition.optionsHaveCredentials) {
        for (const char* name : {"Label12", "Edit5", "Label13", "Edit6"})
            if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name)))
                widget->hide();
        m_runOnlyNotice->hide();
    }
    if (!edition.optionsKeepProxyBoxesExclusive) {
        m_exclusiveProxyBoxes = false;
        // Without exclusivity, only CheckBox6's handler is detached and CheckBox5Click stops
        // setting CheckBox6. Both boxes can then be checked at once, while CheckBox5 still drives
        // Edit3 and Edit4.
        disconnect(CheckBox6, &QCheckBox::toggled, this, &TOption::CheckBox6Click);
    }
    if (edition.isWeb())
        m_fallbackPage = 1;
}

int TOption::currentPage() const
{
    // Tab index plus one, so the proxy page reads as 3.
    return PageControl1->currentIndex() + 1;
}

void TOption::setPasswordForRunOnly(bool runOnly)
{
    // Only shows or hides the notice; its text stays the one set in the constructor.
    m_runOnlyNotice->setVisible(runOnly);
}

// Edit3 and Edit4 follow CheckBox5; Edit5 and Edit6 stay enabled either way.
void TOption::CheckBox5Click()
{
    const bool own = CheckBox5->isChecked();
    Edit3->setEnabled(own);
    Edit4->setEnabled(own);
    if (m_exclusiveProxyBoxes)
        CheckBox6->setChecked(!own);
}

// Keeps the two boxes opposite. Unchecking CheckBox6 checks CheckBox5, which enables address and
// port through CheckBox5Click.
void TOption::CheckBox6Click()
{
    CheckBox5->setChecked(!CheckBox6->isChecked());
}

} // namespace desk
