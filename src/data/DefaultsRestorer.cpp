/*
 * Offers and runs a station reset: a question with No as the default, then the settings store is
 * emptied and the location file is reset.
 */
#include "data/DefaultsRestorer.h"

#include "core/Product.h"
#include "core/Prompter.h"
#include "core/SettingsStore.h"
#include "data/DatabaseLocation.h"

DefaultsRestorer::DefaultsRestorer(SettingsStore& settings, QString applicationDirectory)
    : m_settings(settings), m_applicationDirectory(std::move(applicationDirectory))
{
}

bool DefaultsRestorer::offer(Prompter& prompter)
{
    if (!prompter.yesNoDefaultNo(Product::title(), QStringLiteral("Do you want to restore the Default Settings?")))
        return false;
    restore();
    return true;
}

void DefaultsRestorer::restore()
{
    m_settings.write(QStringLiteral("q"), QStringLiteral("u"), QStringLiteral("1"));
    m_settings.deleteAll();
    // Runs even when deleting the settings failed; neither result is checked.
    DatabaseLocation::resetLocationFile(m_applicationDirectory);
}
