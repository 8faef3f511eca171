#include "admin/StartupSequence.h"

#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "core/AppPaths.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "data/DatabaseLocation.h"
#include "data/DatabaseStartup.h"
#include "data/SavedServerPassword.h"

#include <QFileInfo>

namespace {
// The error number shown for start failures: there is no provider code here.
constexpr int kStartError = 1;

bool sameDirectory(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
}  // namespace

StartupSequence::StartupSequence(Services& services, ServerLoginAsker* loginAsker)
    : m_s(services), m_loginAsker(loginAsker)
{
}

StartupSequence::Result StartupSequence::fail(const QString& description)
{
    DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory);
    ErrorReport(m_s.prompter, m_s.launcher, restorer, m_s.session)
        .reportStartFailure(kStartError, description, Database::missingDriverPackage(m_s.connection.engine));
    return Result::EndProgram;
}

// A missing embedded file is created by itself only at the first start and in the application directory.
// Elsewhere it is more often an unmounted share or a mistyped location than a new site: the user decides.
// Later loads of the run never create one: the file vanished while the program ran.
FileCreation StartupSequence::fileCreation()
{
    const QString directory = m_s.connection.databaseDirectory;
    if (m_s.connection.engine != Engine::Sqlite || m_s.db.hasBeenOpened() || !QFileInfo(directory).isDir()
        || QFileInfo::exists(DatabaseLocation::databaseFile(directory)))
        return FileCreation::Refuse;
    if (sameDirectory(directory, m_s.applicationDirectory))
        return FileCreation::Allow;
    const QString question =
        QStringLiteral("No Chronivo database was found in %1. Create a new empty database there?").arg(directory);
    return m_s.prompter.yesNoDefaultNo(Product::title(), question) ? FileCreation::Allow : FileCreation::Refuse;
}

StartupSequence::Result StartupSequence::run()
{
    const QString directory = DatabaseLocation::resolve(m_s.applicationDirectory, m_s.settings);
    m_s.options.load();
    // A login typed at an earlier load of this run stays while the settings name the same server.
    ConnectionConfig config = ConnectionConfig::fromSettings(m_s.settings, directory);
    config.keepLoginOf(m_s.connection);
    if (config.engine == Engine::Postgres && config.server.password.isEmpty())
        config.server.password = SavedServerPassword(m_s.settings, m_s.applicationDirectory, m_s.keyring).read();
    m_s.connection = config;
    const OpenStatus opened = DatabaseStartup::open(m_s.db, m_s.connection, m_loginAsker, fileCreation());
    if (opened == OpenStatus::Failed && m_s.connection.engine == Engine::Postgres
        && QFileInfo::exists(AppPaths::punchJournalFile(m_s.applicationDirectory)) && m_s.options.loadSharedCopy())
        return Result::Offline;
    if (opened != OpenStatus::Ok)
        return fail(m_s.db.lastError());

    const auto count = DatabaseStartup::countAdministrators(m_s.db);
    if (count.status == DatabaseStartup::CountStatus::ServerUnusable) {
        m_s.prompter.ok(Product::title(), DatabaseStartup::serverUnusableMessage());
        m_s.settings.write(QStringLiteral("Main"), QStringLiteral("checkbox20"), QStringLiteral("0"));
        return Result::EndProgram;
    }
    if (count.status != DatabaseStartup::CountStatus::Ok)
        return fail(m_s.db.lastError());
    m_adminCount = count.count;
    // Data that breaks a rule the database keeps opens all the same; whoever opens the menu is told.
    for (const QString& warning : m_s.db.openWarnings())
        m_s.prompter.ok(Product::title(), warning);

    if (!m_s.options.loadShared())
        return fail(m_s.db.lastError());
    return Result::Ready;
}
