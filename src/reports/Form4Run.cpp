/*
 * Runs the report and shows it in the list, stops or restarts a running one, and lists clocked-in
 * employees. Command1_Click repeats runOnce while m_restart is set. runOnce checks the window's
 * inputs, starts a ReportReader on its own thread and waits in a local event loop while a timer
 * shows how many rows were read. Another press, or a stop, comes in through that loop and uses
 * m_reader, m_discard and m_restart to cancel the reader and decide whether its rows are shown.
 * Afterwards the list takes the rows, the message panel shows notices or "No Records Found", and
 * the time headers follow the break choice.
 */
#include "reports/Form4.h"

#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "reports/ClockedInQuery.h"
#include "reports/ReportModel.h"
#include "reports/ReportReader.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
const QString kSection = QStringLiteral("Reports");
constexpr int kProgressMs = 100;
const QString kNoRecords = QStringLiteral("No Records Found\r\n\r\nMake sure you have the correct date range set.");
constexpr int kNoticesShown = 10;

// The report's notices for the message panel: the first few, then how many more.
QString noticeText(const QStringList& notices)
{
    // With 13 notices the first 10 are listed, followed by "... and 3 more".
    QStringList lines = notices.mid(0, kNoticesShown);
    if (notices.size() > kNoticesShown)
        lines << QStringLiteral("... and %1 more records that end before they begin.")
                     .arg(notices.size() - kNoticesShown);
    lines << QString() << QStringLiteral("Such a record counts no time until its times are corrected.");
    return lines.join(QStringLiteral("\r\n"));
}
}  // namespace

void Form4::Command1_Click()
{
    if (m_running) {
        // Pressed again while a report runs: that one stops and the report starts over once it has.
        m_restart = true;
        stopReading();
        return;
    }
    do {
        m_restart = false;
        runOnce();
    } while (m_restart);
}

void Form4::Command14_Click()
{
    // A running report ends first: the list shows one thing at a time.
    if (m_running)
        stopReport();
    m_model->clearRows();
    enableReportButtons();
    ReportData rows;
    // A failed query leaves the list empty with the report buttons enabled.
    if (!ClockedInQuery(m_s.db).run(rows)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    m_model->showRows(std::move(rows));
    showMessageFrame(false);
}

void Form4::stopReport()
{
    // runOnce checks this flag after its loop ends and then shows none of the rows.
    m_discard = true;
    stopReading();
}

void Form4::stopReading()
{
    // With no report running there is no reader and nothing happens.
    if (m_reader)
        m_reader->cancel();
}

void Form4::enableReportButtons()
{
    Command20->setEnabled(true);
    Command15->setEnabled(true);
    Command2->setEnabled(true);
}

std::optional<ReportQuery::Request> Form4::readRequest()
{
    const auto from = ReportDates::date(Text1->text(), Text2->text(), Text4->text());
    const auto to = ReportDates::date(Text5->text(), Text8->text(), Text9->text());
    // A missing or invalid date stops here, before the report buttons are enabled.
    if (!from || !to) {
        m_notifier.notifyUser(QStringLiteral("Please Enter a Date Range before running reports"));
        return std::nullopt;
    }
    enableReportButtons();
    if (!CheckOff->isChecked() && !CheckVacation->isChecked() && !CheckWork->isChecked()) {
        m_notifier.notifyUser(QStringLiteral("You should check at least one of the following check boxes\r\n"
                                             "Show Hours Worked or Show Vacation or Show Sick Days"));
        return std::nullopt;
    }
    // The dates are stored only once both checks pass, under the keys restoreDates reads.
    m_s.settings.write(kSection, QStringLiteral("date1"), ReportDates::dateText(Text1->text(), Text2->text(), Text4->text()));
    m_s.settings.write(kSection, QStringLiteral("date2"), ReportDates::dateText(Text5->text(), Text8->text(), Text9->text()));
    ReportQuery::Request request;
    request.from = *from;
    request.to = *to;
    request.allEmployees = Option2->isChecked();
    // All employees turns on all three kinds, and the window shows them checked.
    if (request.allEmployees)
        for (QCheckBox* box : {CheckWork, CheckVacation, CheckOff})
            box->setChecked(true);
    request.work = CheckWork->isChecked();
    request.vacation = CheckVacation->isChecked();
    request.sick = CheckOff->isChecked();
    request.breaks = Opt57->isChecked();
    return request;
}

void Form4::runOnce()
{
    // The list is cleared before the checks, so a refused run leaves it empty.
    m_model->clearRows();
    const auto request = readRequest();
    if (!request)
        return;
    // The report reads with the window's current settings, on a connection of its own.
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    m_running = true;
    // Reset here so that a stop of an earlier run does not drop this run's rows.
    m_discard = false;
    ProgressReport->show();
    CommandCancel->show();
    // No statement of this thread is open while the window handles events meanwhile (a modal box
    // included): the reader runs to its end on its own thread, and the list takes the whole report after.
    ReportReader reader;
    QEventLoop loop;
    connect(&reader, &ReportReader::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop,
            [this, &reader] { ProgressReport->setFormat(QString::number(reader.rowsRead())); });
    m_reader = &reader;
    reader.start(m_s.db.config(), *request);
    tick.start(kProgressMs);
    loop.exec();
    // Cleared before the reader leaves scope, so stopReading never reaches a destroyed reader.
    m_reader = nullptr;
    m_running = false;
    ProgressReport->hide();
    CommandCancel->hide();
    // On a restart the rows are dropped and Command1_Click's loop runs the report again.
    if (m_discard || m_restart)
        return;
    if (!reader.ok()) {
        m_notifier.notifyUser(reader.error());
        return;
    }
    m_model->showRows(reader.takeRows());
    // A cancelled read still succeeds: the rows read up to then are shown.
    if (reader.cancelled())
        m_notifier.notifyUser(QStringLiteral("The report was cancelled. The list shows the records read so far."));
    showMessageFrame(m_model->rowCount() == 0);
    renameTimeHeaders(request->breaks);
}

void Form4::showMessageFrame(bool noRecords)
{
    // Beside the list rather than in a box: the report is read with the notices in view.
    const QStringList notices = noRecords ? QStringList() : m_model->rows().notices();
    // No records shows kNoRecords; notices show their list; otherwise the panel is hidden.
    if (noRecords || !notices.isEmpty()) {
        LabelMessage->setText(noRecords ? kNoRecords : noticeText(notices));
        showPanel(Frame57, true);
    } else {
        showPanel(Frame57, false);
        LabelMessage->clear();
    }
}

void Form4::renameTimeHeaders(bool breaks)
{
    if (breaks) {
        m_model->NameColumn(QStringLiteral("Clocked In"), QStringLiteral("Break Started"));
        m_model->NameColumn(QStringLiteral("Clocked Out"), QStringLiteral("Break Finished"));
        m_model->DataColumn(QStringLiteral("Break Started"), 1000);
        m_model->DataColumn(QStringLiteral("Break Finished"), 1000);
    } else {
        // A later report without breaks gives the clock headers back their own names.
        m_model->NameColumn(QStringLiteral("Break Started"), QStringLiteral("Clocked In"));
        m_model->NameColumn(QStringLiteral("Break Finished"), QStringLiteral("Clocked Out"));
    }
    m_model->DataColumn(QStringLiteral("Clocked In"), 500);
    m_model->DataColumn(QStringLiteral("Clocked Out"), 500);
    m_model->DataColumn(QStringLiteral("Hours-Minutes Worked"), 1000);
}

void Form4::Command20_Click()
{
    m_model->keepTotalsOnly();
}
