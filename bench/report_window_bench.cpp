// Run Report in the reports window itself (offscreen): from the click on Run Report to the list holding
// the last of the year's 500,000 rows and drawn, beside `sqlite3` printing the same records
// ("ratio": the target is 0.6 at most).
#include "BenchDatabase.h"
#include "EngineClient.h"
#include "YearOfRecords.h"
#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/Help.h"
#include "core/Keyring.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/MainDataRows.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportModel.h"
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>

#include <benchmark/benchmark.h>

namespace {
const ReportQuery::Request kYear{QDate(2025, 1, 1), QDate(2025, 12, 31)};

// Nothing outside happens in a benchmark: no box is shown, no program starts.
class SilentPrompter final : public Prompter {
public:
    void ok(const QString&, const QString&) override {}
    bool yesNo(const QString&, const QString&) override { return false; }
};
class NoLauncher final : public Launcher {
public:
    std::unique_ptr<StartedProgram> start(const QString&, const QStringList&) override { return nullptr; }
    bool openUrl(const QUrl&) override { return false; }
};
class NoProgramEnd final : public ProgramEnd {};
class CountingNotifier final : public Notifier {
public:
    void notifyUser(const QString& message) override
    {
        ++shown;
        last = message;
    }
    int shown = 0;
    QString last;
};

// The program-wide objects as main() builds them, on the bench database.
struct WindowServices {
    explicit WindowServices(BenchDatabase& bench)
        : rows(bench.db()),
          options(settings, &rows),
          connection(bench.config()),
          clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0))),
          help(launcher, {}),
          services{settings, options, bench.db(), connection, clock, prompter, launcher, keyring, help, programEnd, session,
                   QString()}
    {
    }
    SettingsStore settings;
    MainDataRows rows;
    Options options;
    ConnectionConfig connection;
    ManualClock clock;
    SilentPrompter prompter;
    NoLauncher launcher;
    DesktopKeyring keyring;
    HelpWindows help;
    NoProgramEnd programEnd;
    AdminSession session;
    Services services;
};

void setRange(ReportsWindow& form, const ReportQuery::Request& request)
{
    form.m_from->setDate(request.from);
    form.m_to->setDate(request.to);
    // Every kind, as the client's statement reads them.
    for (QCheckBox* kind : {form.m_showWorked, form.m_showVacation, form.m_showSick})
        kind->setChecked(true);
}

// Each the quickest of its runs, taken in turn: a slow spell of the machine lengthens a run, never shortens it.
void RunReportInTheWindow(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = BenchDatabase::cachedOnce(engine, QStringLiteral("year-of-records-1"), YearOfRecords::fill(engine), error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    WindowServices s(*bench);
    CountingNotifier notifier;
    ReportsWindow form(s.services, notifier);
    form.open();
    setRange(form, kYear);
    const QString sql = EngineClient::literal(ReportQuery::recordStatement(kYear), ReportQuery(bench->db()).recordValues(kYear));
    double window = 0, client = 0;
    for (auto _ : state) {
        form.model().clearRows();
        QCoreApplication::processEvents();
        const auto t = std::chrono::steady_clock::now();
        form.m_runReport->click();
        // The list shows its rows once it has drawn them.
        form.repaint();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        state.PauseTiming();
        const auto printed = EngineClient::runCounted(*bench, sql);
        state.ResumeTiming();
        if (notifier.shown > 0 || !printed || printed->rows != form.model().rowCount()) {
            const QString why = QStringLiteral("the window said \"%1\"; it shows %2 rows, the client printed %3")
                                    .arg(notifier.last)
                                    .arg(form.model().rowCount())
                                    .arg(printed ? printed->rows : -1);
            state.SkipWithError(why.toUtf8().constData());
            break;
        }
        window = window == 0 ? ms : std::min(window, ms);
        client = client == 0 ? printed->seconds * 1000 : std::min(client, printed->seconds * 1000);
    }
    state.counters["rows"] = form.model().rowCount();
    state.counters["window_ms"] = window;
    state.counters["client_ms"] = client;
    state.counters["ratio"] = client > 0 ? window / client : 0;
}
}  // namespace

BENCHMARK_CAPTURE(RunReportInTheWindow, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunReportInTheWindow, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Settings of the bench's own, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    prepareBenchEnvironment();
    QApplication app(argc, argv);
    return runBenchmarksInApplication(argc, argv);
}
