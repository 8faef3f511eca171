#include "data/DefaultsRestorer.h"

#include "core/Product.h"
#include "core/Prompter.h"
#include "core/SettingsStore.h"
#include "data/Database.h"
#include "data/DatabaseLocation.h"
#include "data/MainDataRows.h"

#include <QCoreApplication>

DefaultsRestorer::DefaultsRestorer(SettingsStore& settings, QString applicationDirectory, Database* db)
    : m_settings(settings), m_applicationDirectory(std::move(applicationDirectory)), m_db(db)
{
}

bool DefaultsRestorer::offer(Prompter& prompter)
{
    if (!prompter.yesNo(Product::title(), QStringLiteral("Do you want to restore the Default Settings?")))
        return false;
    restore();
    return true;
}

void DefaultsRestorer::restore()
{
    m_settings.write(QStringLiteral("q"), QStringLiteral("u"), QStringLiteral("1"));
    m_settings.deleteAll();
    DatabaseLocation::resetLocationFile(m_applicationDirectory);
    QCoreApplication::processEvents();
    if (m_db && m_db->isOpen())
        MainDataRows(*m_db).disableAll();
}
