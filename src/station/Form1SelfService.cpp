// Self-service at the station: an employee's total hours and weekly time card.
#include "station/Form1.h"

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
#include "ui/FitButton.h"
#include "ui/Named.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Gives a QLineEdit its object name. A password box hides what is typed.
QLineEdit* box(QWidget* panel, const char* name, bool password = false)
{
    auto* b = named(new QLineEdit(panel), name);
    if (password)
        b->setEchoMode(QLineEdit::Password);
    return b;
}

// The controls both panels share: user ID, password, start and finish dates, an action and "Cancel It".
struct Panel {
    QGroupBox* frame;
    QGridLayout* grid;
    QLineEdit *user, *password, *start, *finish;
    QPushButton *action, *cancel;
};

// The object names for each panel's widgets, in the same order as Panel's members.
struct PanelNames {
    const char *frame, *user, *password, *start, *finish, *action, *cancel;
};

// Each box under its label; the panel's two buttons at the right.
Panel panel(QWidget* parent, const QString& title, const PanelNames& n, const QString& action)
{
    // Labels go on rows 0 and 2 with their boxes below on rows 1 and 3, in columns 0 and 1. For i
    // = 3: the label is at row 2, column 1 and the box at row 3, column 1. The action button sits
    // at row 1 and Cancel at row 3 in column 2.
    Panel p;
    p.frame = named(new QGroupBox(title, parent), n.frame);
    p.grid = new QGridLayout(p.frame);
    p.user = box(p.frame, n.user);
    p.password = box(p.frame, n.password, true);
    p.start = box(p.frame, n.start);
    p.finish = box(p.frame, n.finish);
    p.action = named(new FitButton(action, p.frame), n.action);
    p.cancel = named(new FitButton(QStringLiteral("Cancel It"), p.frame), n.cancel);
    const std::pair<const char*, QLineEdit*> fields[] = {{"Enter User ID", p.user},
                                                         {"User Password", p.password},
                                                         {"Start of Week Date", p.start},
                                                         {"End of Week Date", p.finish}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QLatin1String(fields[i].first), p.frame);
        label->setBuddy(fields[i].second);
        p.grid->addWidget(label, (i / 2) * 2, i % 2);
        p.grid->addWidget(fields[i].second, (i / 2) * 2 + 1, i % 2);
    }
    p.grid->addWidget(p.action, 1, 2);
    p.grid->addWidget(p.cancel, 3, 2);
    // The two box columns share the spare width; the button column gets none.
    p.grid->setColumnStretch(0, 1);
    p.grid->setColumnStretch(1, 1);
    // Each panel starts hidden; openPanel shows it.
    p.frame->hide();
    return p;
}
}  // namespace

// Builds both self-service panels, stores their widgets in Form1's members and wires the buttons.
// It must run before openPanel, closePanel or the click handlers use these members, and after
// CommandCheckTotal and CommandCheckPrint exist, since they are connected here.
void Form1::buildSelfService()
{
    const Panel total = panel(this, QStringLiteral("Check Total Time an Employee has worked."),
                              {"FrameTotal", "Text4", "Text9", "Text110", "Text111", "CheckTotalTime", "Canceling"},
                              QStringLiteral("Check Total Time"));
    FrameTotal = total.frame, Text4 = total.user, Text9 = total.password, Text110 = total.start;
    Text111 = total.finish, CheckTotalTime = total.action, Canceling = total.cancel;
    // The result line takes row 4 across all three columns. Plain text keeps the record's text
    // from being read as markup.
    Label777 = named(new QLabel(FrameTotal), "Label777");
    Label777->setTextFormat(Qt::PlainText);
    total.grid->addWidget(Label777, 4, 0, 1, 3);

    const Panel card = panel(this, QStringLiteral("Print Individual Time Card"),
                             {"FramePrint", "TextUserLogin", "Text8", "Text2", "Text5", "Command20", "Command21"},
                             QStringLiteral("Print"));
    FramePrint = card.frame, TextUserLogin = card.user, Text8 = card.password, Text2 = card.start;
    Text5 = card.finish, Command20 = card.action, Command21 = card.cancel;
    // Rows 4 and 5 of the card panel sit below the grid the panel builder filled.
    CHourMin = named(new QCheckBox(QStringLiteral("Display Totals in Hours and Minutes"), FramePrint), "CHourMin");
    card.grid->addWidget(CHourMin, 4, 0, 1, 3);
    auto* note = new QLabel(QStringLiteral("Note: Selecting the Landscape option is recommended for printing Time Sheets"),
                            FramePrint);
    note->setWordWrap(true);
    card.grid->addWidget(note, 5, 0, 1, 3);

    connect(CommandCheckTotal, &QPushButton::clicked, this, &Form1::CommandCheckTotal_Click);
    connect(CommandCheckPrint, &QPushButton::clicked, this, &Form1::CommandCheckPrint_Click);
    // Each Cancel button closes only its own panel.
    connect(Canceling, &QPushButton::clicked, this, [this] { closePanel(FrameTotal); });
    connect(Command21, &QPushButton::clicked, this, [this] { closePanel(FramePrint); });
    connect(CheckTotalTime, &QPushButton::clicked, this, &Form1::CheckTotalTime_Click);
    connect(Command20, &QPushButton::clicked, this, &Form1::Command20_Click);
    connect(CHourMin, &QCheckBox::clicked, this, [this](bool checked) {
        // The station's own switch: saving it must not lay the window out again (that empties the boxes).
        m_savingOwnOption = true;
        m_s.options.setOn(Opt::CHourMin, checked);
        m_savingOwnOption = false;
    });
}

// The buttons the Busy guard covers while a lookup or print runs.
QList<QWidget*> Form1::selfServiceButtons() const
{
    return {CheckTotalTime, Canceling, Command20, Command21, CommandCheckTotal, CommandCheckPrint};
}

void Form1::openPanel(QGroupBox* panel)
{
    // A showing keyboard is closed first. Its state is judged by Command8's caption.
    if (Command8->text() == QLatin1String("Hide Keyboard"))
        Command8_Click();
    // Only one of the three panels shows at a time.
    for (QGroupBox* other : {FrameTotal, FramePrint, FrameQuick})
        if (other != panel)
            other->hide();
    // Under the station's buttons, in the window's column; the window grows to hold it.
    panel->show();
    Label777->clear();
    fitWindow();
    // The boxes are emptied after the window is refitted, so the opened panel starts blank.
    emptyHolders();
}

void Form1::closePanel(QGroupBox* panel)
{
    panel->hide();
    // The next person must not read this one's hours.
    Label777->clear();
    fitWindow();
    emptyHolders();
}

void Form1::CommandCheckTotal_Click()
{
    openPanel(FrameTotal);
}

void Form1::CommandCheckPrint_Click()
{
    openPanel(FramePrint);
}

// Checks run in this order: start date, finish date, the kCardDays span when week is set, a
// non-empty password, then the stored login. Each failure notifies and returns nullopt, and first
// and last are written only on acceptance. For a week, finish must be kCardDays days after start;
// last then becomes the day before finish, so the card covers kCardDays days.
std::optional<QString> Form1::selfServiceLogin(const QLineEdit* start, const QLineEdit* finish, const QLineEdit* user,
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
    if (week && from->daysTo(*to) != SelfService::kCardDays) {
        notify(SelfService::notSevenDays());
        return std::nullopt;
    }
    if (password->text().isEmpty()) {
        notify(SelfService::passwordMissing());
        return std::nullopt;
    }
    QString storedId;
    switch (SelfService::Store(m_s.db).login(user->text(), password->text(), &storedId)) {
    case SelfService::Store::Login::Accepted:
        *first = *from;
        *last = week ? from->addDays(SelfService::kCardDays - 1) : *to;
        return storedId;
    case SelfService::Store::Login::Refused:
        notify(SelfService::wrongLogin());
        return std::nullopt;
    case SelfService::Store::Login::Failed:
        // A failed lookup leaves the switch and is reported with the database's last error and
        // code -1.
        break;
    }
    reportFailure(-1, m_s.db.lastError());
    return std::nullopt;
}

std::optional<QList<SelfService::Record>> Form1::selfServiceRecords(const QLineEdit* start, const QLineEdit* finish,
                                                                     const QLineEdit* user, const QLineEdit* password,
                                                                     bool week, QDate* first)
{
    // Filled by selfServiceLogin; the records are read from first to this date.
    QDate last;
    const auto id = selfServiceLogin(start, finish, user, password, week, first, &last);
    if (!id)
        return std::nullopt;
    auto records = SelfService::Store(m_s.db).records(*id, *first, last);
    // A failed read is reported here, and the empty optional is passed on to the caller.
    if (!records)
        reportFailure(-1, m_s.db.lastError());
    return records;
}

void Form1::CheckTotalTime_Click()
{
    const Busy busy(selfServiceButtons());
    // Cleared before the lookup so that a failed one leaves no earlier result showing.
    Label777->clear();
    QDate first;
    const auto records = selfServiceRecords(Text110, Text111, Text4, Text9, false, &first);
    if (!records)
        return;
    // The boxes are emptied only after success; on failure they keep their entries for correcting.
    emptyHolders();
    Label777->setText(SelfService::totalHours(*records, m_s.clock.now()));
}

void Form1::Command20_Click()
{
    const Busy busy(selfServiceButtons());
    QDate first;
    // The week flag requires the exact card span and fixes the last day from the start date.
    const auto records = selfServiceRecords(Text2, Text5, TextUserLogin, Text8, true, &first);
    if (!records)
        return;
    // Done with the employee's boxes before the pause: a tap meanwhile starts a new card.
    emptyHolders();
    printTimeCard(SelfService::timeCard(first, *records, m_s.clock.now(), CHourMin->isChecked()));
}

void Form1::printTimeCard(const QString& card)
{
    // The card also goes to the clipboard when one is available.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(card);
    const QString path = PrintPageWriter::path(m_s.applicationDirectory);
    QString error;
    // The card's own texts are escaped where it is built.
    const auto page = [&card](PrintPageWriter& out) { out.markup(card + QStringLiteral("</table>")); };
    if (!PrintPageWriter::writeFile(path, page, &error)) {
        notify(QStringLiteral("The time card could not be written to ") + path + QStringLiteral(": ") + error);
        return;
    }
    PauseSeconds(1);
    const QString printer = AppPaths::programPath(QStringLiteral("zkrvprint"));
    // The print program is started with no arguments; the card reaches it only through the written
    // file.
    if (!m_s.launcher.start(printer, {}))
        notify(QStringLiteral("The print program ") + printer + QStringLiteral(" could not be started."));
}
