// The main menu's load: the start's steps, the frame it opens on, the warnings it shows.
#include "admin/MainMenu.h"

#include "admin/DatabaseFolder.h"
#include "admin/DatabaseFrames.h"
#include "admin/FirstAdminFrame.h"
#include "admin/LoginFrame.h"
#include "admin/OptionFrames.h"
#include "admin/ServerClock.h"
#include "admin/StartupSequence.h"
#include "admin/TimeSync.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Services.h"
#include "data/Database.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "data/MainDataRows.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <utility>

namespace {
constexpr int kHandlerError = 1;  // shown as the error number: the provider gives none here
}  // namespace

MainMenu::LoadResult MainMenu::load()
{
    m_unsavedReported = false;
    const LoadResult result = loadMenu();
    const bool launch = result == LoadResult::ShowStation;
    if (result == LoadResult::EndProgram)
        return result;
    // Only the first load of a run launches the station: later loads come from its "Main Menu" button.
    m_started = true;
    applyOnTop();
    show();
    if (!launch)
        return LoadResult::StayInMenu;
    QCoreApplication::processEvents();
    if (m_station)
        onShowClock();
    return LoadResult::ShowStation;
}

MainMenu::LoadResult MainMenu::loadMenu()
{
    // The options reload as one burst: the station lays itself out once afterwards.
    const Options::Burst burst(m_s.options);
    m_loading = true;
    closeMenu();
    endSession();
    m_login->clear();

    // Location, options, connection, administrator count and the shared option rows.
    StartupSequence startup(m_s, m_loginAsker);
    const StartupSequence::Result started = startup.run();
    if (started == StartupSequence::Result::EndProgram) {
        m_loading = false;
        return LoadResult::EndProgram;
    }
    m_databaseFrames->load();
    m_optionFrames->m_cameraBox->hide();
    if (started == StartupSequence::Result::Offline)
        return loadOffline();

    const bool noAdministrator = startup.administratorCount() == 0;
    showFrameFor(noAdministrator);
    applyTimeSync();
    m_login->m_showClock->setVisible(!m_s.options.isOn(Opt::PasswordToStart));
    refreshViews();
    m_loading = false;

    // Once per start of the program (at the first load that finds auditing on): each return from the
    // station loads the menu again.
    const bool recordStart = !m_startAudited && m_auditLog.enabled();
    if (recordStart && !m_auditLog.record(AuditLog::started())) {
        DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory);
        ErrorReport(m_s.prompter, m_s.launcher, restorer, m_s.session)
            .reportStartFailure(kHandlerError, m_s.db.lastError(), QString());
        return LoadResult::EndProgram;
    }
    m_startAudited = m_startAudited || recordStart;
    showWarnings();

    const bool launch =
        m_s.options.isOn(Opt::LaunchAtStart) && !m_s.options.isOn(Opt::PasswordToStart) && !noAdministrator && !m_started;
    return launch ? LoadResult::ShowStation : LoadResult::StayInMenu;
}

// The server is away at the start: nobody can log in, and the station takes punches in its journal. No box:
// one would keep an unattended station from punching until someone answers it.
MainMenu::LoadResult MainMenu::loadOffline()
{
    showFrameFor(false);
    m_login->m_showClock->setVisible(!m_s.options.isOn(Opt::PasswordToStart));
    refreshViews();
    m_clockWarning->setText(m_s.db.lastError()
                            + QStringLiteral("\n\nThis station takes punches and keeps them until the server is back; "
                                             "administrators can log in then."));
    m_clockWarning->show();
    m_loading = false;
    const bool launch = m_s.options.isOn(Opt::LaunchAtStart) && !m_s.options.isOn(Opt::PasswordToStart) && !m_started;
    return launch ? LoadResult::ShowStation : LoadResult::StayInMenu;
}

void MainMenu::showFrameFor(bool noAdministrator)
{
    if (noAdministrator) {
        m_login->m_box->hide();
        m_firstAdmin->m_box->show();
        m_firstAdmin->m_box->raise();
    } else {
        m_firstAdmin->m_box->hide();
        m_login->m_box->show();
    }
}

void MainMenu::showWarnings()
{
    const auto offset = m_s.db.clockOffsetSeconds(m_s.clock.now());
    const QString warning = offset ? ServerClock::warning(*offset) : QString();
    const QString folder = m_s.connection.engine == Engine::Sqlite
                               ? DatabaseFolder::networkAdvice(m_s.connection.databaseDirectory)
                               : QString();
    QStringList shown{warning, folder};
    shown.removeAll(QString());
    m_clockWarning->setText(shown.join(QStringLiteral("\n\n")));
    m_clockWarning->setVisible(!shown.isEmpty());
    // No box: one would keep an unattended station from punching until someone answers it, and the
    // records carry the server's time all the same.
    if (warning.isEmpty() || std::exchange(m_clockWarned, true))
        return;
    if (!m_auditLog.record(ServerClock::auditEvent(*offset)))
        reportInline(m_s.db.lastError());
}

void MainMenu::applyTimeSync()
{
    const auto row = MainDataRows(m_s.db).timeSync();
    if (!row || !row->enabled)
        return;  // the options load left the time setting at launch off
    m_optionFrames->SetUpSetTime();
    const auto command = TimeSync::launchCommand(*row, AppPaths::programPath(QStringLiteral("zkrvdata")));
    if (!command)
        return;
    m_s.launcher.start(command->program, command->arguments);
    // Let the clock be set before the station reads the time.
    m_pause(2);
}
