/*
 * Runs reports into the list and keeps the window's state around a run. onRunReport drives
 * runOnce, which checks the inputs and then waits in a nested event loop while a ReportReader
 * reads, handing the list all rows at the end. m_running, m_reader, m_discard and m_restart are
 * shared with the handlers that can fire during that loop: stopReport and onShowClockedIn end a
 * run without its rows, and a second Run Report restarts it. showMessageFrame then shows the
 * no-records text or the notices beside the list.
 */
#include "reports/ReportsWindow.h"

#include "core/Clock.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "reports/ClockedInQuery.h"
#include "reports/ReportModel.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportReader.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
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
// Interval of the timer that writes the reader's row count onto the progress bar.
constexpr int kProgressMs = 100;
const QString kNoRecords = QStringLiteral("No Records Found\r\n\r\nMake sure you have the correct date range set.");
constexpr int kNoticesShown = 10;

// The report's notices for the message panel: the first few, then how many more.
QString noticeText(const QStringList& notices)
{
    // For example, 13 notices give the first 10 lines, then "... and 3 more ...", then a blank
    // line and the closing sentence; 10 or fewer get no count line.
    QStringList lines = notices.mid(0, kNoticesShown);
    if (notices.size() > kNoticesShown)
        lines << QStringLiteral("... and %1 more records that end before they begin.")
                     .arg(notices.size() - kNoticesShown);
    lines << QString() << QStringLiteral("Such a record counts no time until its times are corrected.");
    return lines.join(QStringLiteral("\r\n"));
}
}  // namespace

void ReportsWindow::onRunReport()
{
    if (m_running) {
        // Pressed again while a report runs: that one stops and the report starts over once it has.
        m_restart = true;
        stopReading();
        return;
    }
    // Only the outermost call loops: a second press sets m_restart, cancels and returns, the
    // nested loop in runOnce ends, runOnce returns without showing rows, and this loop calls
    // runOnce again with whatever the inputs now hold.
    do {
        m_restart = false;
        runOnce();
    } while (m_restart);
}

void ReportsWindow::onShowClockedIn()
{
    // A running report ends first: the list shows one thing at a time.
    if (m_running)
        stopReport();
    m_model->clearRows();
    enableReportButtons();
    const QDate today = m_s.clock.now().date();
    m_fileName = QStringLiteral("clocked-in-") + today.toString(Qt::ISODate);
    m_title = ReportPrinting::title(QStringLiteral("Clocked in employees"), today, today);
    ReportData rows;
    // The clocked-in query runs on m_s.db in this thread; on failure the list stays empty and the
    // database error is shown.
    if (!ClockedInQuery(m_s.db).run(rows)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    m_model->showRows(std::move(rows));
    showMessageFrame(false);
}

void ReportsWindow::stopReport()
{
    m_discard = true;
    stopReading();
}

void ReportsWindow::stopReading()
{
    // m_reader is set only while runOnce waits, so outside a run this does nothing.
    if (m_reader)
        m_reader->cancel();
}

void ReportsWindow::enableReportButtons()
{
    m_onlyTotals->setEnabled(true);
}

void ReportsWindow::followRows()
{
    // Nothing to export, save or print in an empty list.
    const bool rows = m_model->rowCount() > 0;
    for (QPushButton* b : {m_exportReport, m_printReport, m_saveReport, m_savePdf})
        b->setEnabled(rows);
    for (QAction* a : {m_exportAction, m_saveAction})
        a->setEnabled(rows);
}

std::optional<ReportQuery::Request> ReportsWindow::readRequest()
{
    const QDate from = m_from->date();
    const QDate to = m_to->date();
    // Equal days pass, giving a one-day report.
    if (from > to) {
        m_notifier.notifyUser(QStringLiteral("The range starts after it ends. Pick a From day on or before the To day."));
        return std::nullopt;
    }
    // Only Show Total(s) is enabled even when the check below rejects the request.
    enableReportButtons();
    if (!m_showSick->isChecked() && !m_showVacation->isChecked() && !m_showWorked->isChecked()) {
        m_notifier.notifyUser(QStringLiteral("You should check at least one of the following check boxes\r\n"
                                             "Show Hours Worked or Show Vacation or Show Sick Days"));
        return std::nullopt;
    }
    // The range and days are stored only for a request that passed both checks.
    storeDates();
    ReportQuery::Request request;
    request.from = from;
    request.to = to;
    request.allEmployees = m_allEmployees->isChecked();
    // All employees ticks all three kinds, so the request asks for worked, vacation and sick time.
    if (request.allEmployees)
        for (QCheckBox* box : {m_showWorked, m_showVacation, m_showSick})
            box->setChecked(true);
    request.work = m_showWorked->isChecked();
    request.vacation = m_showVacation->isChecked();
    request.sick = m_showSick->isChecked();
    request.breaks = m_breakRecords->isChecked();
    return request;
}

void ReportsWindow::runOnce()
{
    // The list is emptied first, so an invalid request or a failed connection leaves it empty.
    m_model->clearRows();
    const auto request = readRequest();
    if (!request)
        return;
    m_fileName = QStringLiteral("%1-%2-to-%3")
                     .arg(request->breaks ? QStringLiteral("breaks") : QStringLiteral("hours"),
                          request->from.toString(Qt::ISODate), request->to.toString(Qt::ISODate));
    m_title = ReportPrinting::title(request->breaks ? QStringLiteral("Breaks") : QStringLiteral("Hours worked"),
                                    request->from, request->to);
    // The report reads with the window's current settings, on a connection of its own.
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    m_running = true;
    // m_discard is reset for each run, so a stopReport made before this run does not affect it.
    m_discard = false;
    m_progress->show();
    m_cancel->show();
    // No statement of this thread is open while the window handles events meanwhile (a modal box
    // included): the reader runs to its end on its own thread, and the list takes the whole report after.
    ReportReader reader;
    QEventLoop loop;
    connect(&reader, &ReportReader::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop,
            [this, &reader] { m_progress->setFormat(QString::number(reader.rowsRead())); });
    // m_reader points at the local reader only while the loop runs, and is cleared before the
    // reader goes out of scope.
    m_reader = &reader;
    reader.start(m_s.db.config(), *request);
    tick.start(kProgressMs);
    loop.exec();
    m_reader = nullptr;
    m_running = false;
    m_progress->hide();
    m_cancel->hide();
    // A discarded or restarted run shows nothing, not even an error.
    if (m_discard || m_restart)
        return;
    if (!reader.ok()) {
        m_notifier.notifyUser(reader.error());
        return;
    }
    // A cancelled run that read without error still shows the rows read so far.
    m_model->showRows(reader.takeRows());
    if (reader.cancelled())
        m_notifier.notifyUser(QStringLiteral("The report was cancelled. The list shows the records read so far."));
    showMessageFrame(m_model->rowCount() == 0);
    renameTimeHeaders(request->breaks);
}

void ReportsWindow::showMessageFrame(bool noRecords)
{
    // Beside the list rather than in a box: the report is read with the notices in view.
    const QStringList notices = noRecords ? QStringList() : m_model->rows().notices();
    // A list with rows and no notices hides the panel and clears its text.
    if (noRecords || !notices.isEmpty()) {
        m_message->setText(noRecords ? kNoRecords : noticeText(notices));
        showPanel(m_messagePanel, true);
    } else {
        showPanel(m_messagePanel, false);
        m_message->clear();
    }
}

void ReportsWindow::renameTimeHeaders(bool breaks)
{
    // Renaming runs both ways, so an hours report after a breaks report gets its Clocked In and
    // Clocked Out headers back.
    if (breaks) {
        m_model->NameColumn(QStringLiteral("Clocked In"), QStringLiteral("Break Started"));
        m_model->NameColumn(QStringLiteral("Clocked Out"), QStringLiteral("Break Finished"));
        m_model->DataColumn(QStringLiteral("Break Started"), 1000);
        m_model->DataColumn(QStringLiteral("Break Finished"), 1000);
    } else {
        m_model->NameColumn(QStringLiteral("Break Started"), QStringLiteral("Clocked In"));
        m_model->NameColumn(QStringLiteral("Break Finished"), QStringLiteral("Clocked Out"));
    }
    m_model->DataColumn(QStringLiteral("Clocked In"), 500);
    m_model->DataColumn(QStringLiteral("Clocked Out"), 500);
    m_model->DataColumn(QStringLiteral("Hours-Minutes Worked"), 1000);
}

void ReportsWindow::onOnlyTotals()
{
    m_model->keepTotalsOnly();
}
