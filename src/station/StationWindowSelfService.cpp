// Self-service at the station: an employee's total hours and weekly time card.
#include "station/StationWindow.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/PrintPageFile.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/SelfService.h"
#include "ui/Busy.h"
#include "station/TouchControls.h"
#include "ui/FitButton.h"
#include "ui/Named.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Makes one of the panels' touch text boxes. With password set, the box uses Password echo mode,
// so what is typed there is masked on the station's screen.
QLineEdit* box(QWidget* panel, const char* name, bool password = false)
{
    auto* b = named(new TouchEdit(panel), name);
    if (password)
        b->setEchoMode(QLineEdit::Password);
    return b;
}

// The controls both panels share: user ID, password, start and finish dates, an action and "Cancel It".
struct Panel {
    // The frame that holds a panel and its grid, which the callers add rows to below the four
    // boxes and the two buttons.
    QGroupBox* frame;
    QGridLayout* grid;
    QLineEdit *user, *password, *start, *finish;
    QPushButton *action, *cancel;
};

// The object names for one panel's controls, in the order panel() gives them out. Each panel
// passes its own set, so the two panels' controls have different names.
struct PanelNames {
    const char *frame, *user, *password, *start, *finish, *action, *cancel;
};

// Each box beside its label, the panel's two buttons under them: narrow enough to stand beside the station's
// buttons.
Panel panel(QWidget* parent, const QString& title, const PanelNames& n, const QString& action)
{
    // The grid has rows 0 to 3 for the label and box pairs and row 4 for the two buttons, spanning
    // both columns. Callers add their own rows from row 5 on.
    Panel p;
    p.frame = named(new QGroupBox(title, parent), n.frame);
    p.grid = new QGridLayout(p.frame);
    p.user = box(p.frame, n.user);
    p.password = box(p.frame, n.password, true);
    p.start = box(p.frame, n.start);
    p.finish = box(p.frame, n.finish);
    p.action = named(new TouchButton(action, p.frame), n.action);
    p.cancel = named(new TouchButton(QStringLiteral("Cancel It"), p.frame), n.cancel);
    // The four labels pair up with the four boxes in grid order, and the loop below walks exactly
    // these four entries.
    const std::pair<const char*, QLineEdit*> fields[] = {{"Enter User ID", p.user},
                                                         {"User Password", p.password},
                                                         {"Start of Week Date", p.start},
                                                         {"End of Week Date", p.finish}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QLatin1String(fields[i].first), p.frame);
        label->setBuddy(fields[i].second);
        p.grid->addWidget(label, i, 0);
        p.grid->addWidget(fields[i].second, i, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.action, 1);
    buttons->addWidget(p.cancel, 1);
    p.grid->addLayout(buttons, 4, 0, 1, 2);
    // Only column 1 stretches, so any spare width goes to the boxes and the labels keep their own
    // width.
    p.grid->setColumnStretch(1, 1);
    // A panel is only built hidden here; openPanel is what shows it.
    p.frame->hide();
    return p;
}
}  // namespace

void StationWindow::buildSelfService()
{
    // The total panel gets one extra row, row 5, which holds the result line.
    const Panel total = panel(this, QStringLiteral("Check Total Time an Employee has worked."),
                              {"FrameTotal", "Text4", "Text9", "Text110", "Text111", "CheckTotalTime", "Canceling"},
                              QStringLiteral("Check Total Time"));
    // Copies the panel's pointers into the members that the handlers below read.
    m_totalPanel = total.frame, m_totalUser = total.user, m_totalPassword = total.password, m_totalFrom = total.start;
    m_totalTo = total.finish, m_showTotal = total.action, m_cancelTotal = total.cancel;
    m_totalLine = named(new QLabel(m_totalPanel), "Label777");
    // The line shows hours taken from the records and the notices, and it shows them as plain
    // text, never as rich text.
    m_totalLine->setTextFormat(Qt::PlainText);
    total.grid->addWidget(m_totalLine, 5, 0, 1, 2);

    // The card panel gets two extra rows: the hours-and-minutes switch in row 5 and the printing
    // note in row 6.
    const Panel card = panel(this, QStringLiteral("Print Individual Time Card"),
                             {"FramePrint", "TextUserLogin", "Text8", "Text2", "Text5", "Command20", "Command21"},
                             QStringLiteral("Print"));
    m_cardPanel = card.frame, m_cardUser = card.user, m_cardPassword = card.password, m_cardFrom = card.start;
    m_cardTo = card.finish, m_printCard = card.action, m_cancelCard = card.cancel;
    m_hoursAndMinutes = named(new TouchCheck(QStringLiteral("Display Totals in Hours and Minutes"), m_cardPanel), "CHourMin");
    card.grid->addWidget(m_hoursAndMinutes, 5, 0, 1, 2);
    auto* note = new QLabel(QStringLiteral("Note: Selecting the Landscape option is recommended for printing Time Sheets"),
                            m_cardPanel);
    note->setWordWrap(true);
    card.grid->addWidget(note, 6, 0, 1, 2);

    connect(m_hoursWorked, &QPushButton::clicked, this, &StationWindow::onHoursWorked);
    connect(m_timeCard, &QPushButton::clicked, this, &StationWindow::onTimeCard);
    // Each Cancel It closes only its own panel, and closing it also empties the result line and
    // the boxes.
    connect(m_cancelTotal, &QPushButton::clicked, this, [this] { closePanel(m_totalPanel); });
    connect(m_cancelCard, &QPushButton::clicked, this, [this] { closePanel(m_cardPanel); });
    connect(m_showTotal, &QPushButton::clicked, this, &StationWindow::onShowTotal);
    connect(m_printCard, &QPushButton::clicked, this, &StationWindow::onPrintCard);
    connect(m_hoursAndMinutes, &QCheckBox::clicked, this, [this](bool checked) {
        // The station's own switch: saving it must not lay the window out again (that empties the boxes).
        m_savingOwnOption = true;
        m_s.options.setOn(Opt::HoursAndMinutes, checked);
        m_savingOwnOption = false;
    });
}

// The buttons handed to Busy while a total is looked up or a card is printed. The main station
// buttons that open the panels are included as well.
QList<QWidget*> StationWindow::selfServiceButtons() const
{
    return {m_showTotal, m_cancelTotal, m_printCard, m_cancelCard, m_hoursWorked, m_timeCard};
}

// Shows one panel at a time. The other panel and the notes panel are hidden first.
void StationWindow::openPanel(QGroupBox* panel)
{
    // When the keyboard button's caption reads Hide Keyboard, this acts as though that button were
    // tapped before the panel opens.
    if (m_showKeyboard->text() == QLatin1String("Hide Keyboard"))
        onShowKeyboard();
    for (QGroupBox* other : {m_totalPanel, m_cardPanel, m_notePanel})
        if (other != panel)
            other->hide();
    // Beside the station's buttons; the window grows to hold it.
    panel->show();
    m_totalLine->clear();
    // This comes after show(), so updateSide sees the open panel and shows the side area. Emptying
    // the result line and the boxes on every open means a panel never starts with the last
    // person's entries.
    fitWindow();
    emptyHolders();
}

void StationWindow::closePanel(QGroupBox* panel)
{
    panel->hide();
    // The next person must not read this one's hours.
    m_totalLine->clear();
    // With the panel hidden, updateSide hides the side area when no other panel or the keyboard is
    // open, and the window shrinks back.
    fitWindow();
    emptyHolders();
}

void StationWindow::onHoursWorked()
{
    openPanel(m_totalPanel);
}

void StationWindow::onTimeCard()
{
    openPanel(m_cardPanel);
}

// Runs its checks in a fixed order: start date, finish date, a week's span (for the card only), a
// non-empty password, the wait after refused tries, and then the login itself. Each failure posts
// its own notice and returns nothing. The two dates are written out only on acceptance, and the
// stored ID is what is returned.
std::optional<QString> StationWindow::selfServiceLogin(const QLineEdit* start, const QLineEdit* finish, const QLineEdit* user,
                                               const QLineEdit* password, bool week, QDate* first, QDate* last)
{
    const auto from = DateText::parseDate(start->text());
    if (!from) {
        notify(SelfService::badStart());
        return std::nullopt;
    }
    const auto to = DateText::parseDate(finish->text());
    if (!to) {
        notify(SelfService::badFinish());
        return std::nullopt;
    }
    // The finish date must lie exactly kCardDays days after the start, as counted by daysTo. Were
    // kCardDays 7, a start on the 1st would need a finish on the 8th.
    if (week && from->daysTo(*to) != SelfService::kCardDays) {
        notify(SelfService::notSevenDays());
        return std::nullopt;
    }
    if (password->text().isEmpty()) {
        notify(SelfService::passwordMissing());
        return std::nullopt;
    }
    // A user ID that still has to wait gets no password lookup at all.
    if (m_tries.waitFor(user->text()) > 0) {
        notify(PasswordTries::waitText(on(Opt::SpanishText)));
        return std::nullopt;
    }
    QString storedId;
    auto login = SelfService::Store(m_s.db).login(user->text(), password->text(), &storedId);
    // The local copy is used only when the server lookup failed and the punch link reports the
    // server away. A refusal from the server never falls back to the copy.
    m_hoursFromCopy = login == SelfService::Store::Login::Failed && m_punch.serverAway();
    if (m_hoursFromCopy) {
        const auto copied = offlineLogin(user->text(), password->text());
        if (!copied)
            return std::nullopt;
        // offlineLogin gives an empty ID for a refusal and the stored ID for an acceptance. It
        // gives nothing when it cannot decide, and by then it has already posted a notice.
        login = copied->isEmpty() ? SelfService::Store::Login::Refused : SelfService::Store::Login::Accepted;
        storedId = *copied;
    }
    switch (login) {
    case SelfService::Store::Login::Accepted:
        m_tries.accepted(user->text());
        *first = *from;
        *last = week ? from->addDays(SelfService::kCardDays - 1) : *to;
        return storedId;
    case SelfService::Store::Login::Refused:
        m_tries.refused(user->text());
        notify(SelfService::wrongLogin());
        return std::nullopt;
    // Failed can only come from the server here, because the copy path always sets Accepted or
    // Refused. So the database's own error is the one reported.
    case SelfService::Store::Login::Failed:
        break;
    }
    reportFailure(-1, m_s.db.lastError());
    return std::nullopt;
}

// There are three outcomes. If the employee cannot be read from the journal, its error is
// reported. An entry with no user ID counts as a wrong password. If the password check gives no
// answer, the hours-need-server notice is posted.
std::optional<QString> StationWindow::offlineLogin(const QString& userId, const QString& password)
{
    const auto copied = m_offline.journal().employee(userId);
    if (!copied) {
        reportFailure(-1, m_offline.lastError());
        return std::nullopt;
    }
    const auto matches = copied->userId.isEmpty() ? std::optional(false) : m_offline.passwordMatches(userId, password);
    if (!matches) {
        notify(StationMessages::hoursNeedServer());
        return std::nullopt;
    }
    return *matches ? copied->userId : QString();
}

// Reads the records from the same place the login used, the server or the local copy, which
// m_hoursFromCopy records. If the read fails, that source's error is reported and nothing is
// returned.
std::optional<QList<SelfService::Record>> StationWindow::selfServiceRecords(const QLineEdit* start, const QLineEdit* finish,
                                                                     const QLineEdit* user, const QLineEdit* password,
                                                                     bool week, QDate* first)
{
    QDate last;
    const auto id = selfServiceLogin(start, finish, user, password, week, first, &last);
    if (!id)
        return std::nullopt;
    auto records = m_hoursFromCopy ? m_offline.journal().records(*id, *first, last)
                                   : SelfService::Store(m_s.db).records(*id, *first, last);
    if (!records)
        reportFailure(-1, m_hoursFromCopy ? m_offline.lastError() : m_s.db.lastError());
    return records;
}

void StationWindow::onShowTotal()
{
    const Busy busy(selfServiceButtons());
    // The line is cleared first, so a failed attempt leaves no earlier total behind. The boxes are
    // emptied only on success; otherwise they keep what was typed until onHolderTick finds them
    // unchanged.
    m_totalLine->clear();
    QDate first;
    const auto records = selfServiceRecords(m_totalFrom, m_totalTo, m_totalUser, m_totalPassword, false, &first);
    if (!records)
        return;
    emptyHolders();
    QString total = SelfService::totalHours(*records, m_s.clock.now());
    // Hours taken from the copy get a second line giving the server time of the last contact, so
    // the total is read as complete only up to then.
    if (m_hoursFromCopy)
        total += QLatin1Char('\n') + StationMessages::hoursUpToContact(m_offline.journal().contact().serverTime);
    m_totalLine->setText(total);
}

void StationWindow::onPrintCard()
{
    const Busy busy(selfServiceButtons());
    QDate first;
    const auto records = selfServiceRecords(m_cardFrom, m_cardTo, m_cardUser, m_cardPassword, true, &first);
    if (!records)
        return;
    // Done with the employee's boxes before the pause: a tap meanwhile starts a new card.
    emptyHolders();
    // The card is built from the week that starts on the accepted first date, and the switch in
    // the panel chooses hours and minutes.
    printTimeCard(SelfService::timeCard(first, *records, m_s.clock.now(), m_hoursAndMinutes->isChecked()));
}

void StationWindow::printTimeCard(const QString& card)
{
    // The card also goes on the clipboard, which showClock empties when the station is shown
    // again.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(card);
    const QString path = PrintPageWriter::path(m_s.applicationDirectory);
    QString error;
    // The card's own texts are escaped where it is built.
    const auto page = [&card](PrintPageWriter& out) { out.markup(card + QStringLiteral("</table>")); };
    // If the page cannot be written, the notice names the path and the error, and no print program
    // is started.
    if (!PrintPageWriter::writeFile(path, page, &error)) {
        notify(QStringLiteral("The time card could not be written to ") + path + QStringLiteral(": ") + error);
        return;
    }
    PauseSeconds(1);
    const QString printer = AppPaths::programPath(QStringLiteral("zkrvprint"));
    if (!m_s.launcher.start(printer, {}))
        notify(QStringLiteral("The print program ") + printer + QStringLiteral(" could not be started."));
}
