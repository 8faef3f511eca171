/*
 * Maps help topics to pages of the HTML manual and finds the folder that holds it. Candidate
 * folders come from the program's directory and the system data folders; the first one with
 * index.html wins. url() then joins that folder with a topic's page and section.
 */
#include "core/Help.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace HelpManual {

namespace {
// The manual lives with the program's data; /usr/share/doc/chronivo/manual links to it.
const QString kRelative = QStringLiteral("chronivo/manual");
const QString kIndex = QStringLiteral("index.html");
}  // namespace

QList<HelpTopic> topics()
{
    // Lists every HelpTopic value, in declaration order.
    return {HelpTopic::Contents, HelpTopic::AdminLogin, HelpTopic::AuditLog, HelpTopic::Reports, HelpTopic::TimeEdit, HelpTopic::MainMenu};
}

QString page(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Contents:
        return kIndex;
    case HelpTopic::AdminLogin:
        return QStringLiteral("main-menu.html#administrator-login");
    case HelpTopic::AuditLog:
        return QStringLiteral("audit-log.html");
    case HelpTopic::Reports:
        return QStringLiteral("reports.html");
    case HelpTopic::TimeEdit:
        return QStringLiteral("time-edit.html");
    case HelpTopic::MainMenu:
        return QStringLiteral("main-menu.html");
    }
    // Reached only for a value outside the enum, which falls back to the contents page.
    return kIndex;
}

QStringList candidates(const QString& programDirectory)
{
    // The build puts its programs in bin/ beside share/; the package puts them in <prefix>/lib/chronivo.
    QStringList dirs{QDir::cleanPath(programDirectory + QStringLiteral("/../share/") + kRelative),
                     QDir::cleanPath(programDirectory + QStringLiteral("/../../share/") + kRelative)};
    // Then each generic data folder, in the order QStandardPaths returns them.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dirs << QDir::cleanPath(data + QLatin1Char('/') + kRelative);
    // Duplicates are removed and each folder keeps its first place, for when the program's own
    // prefix is also a data folder.
    dirs.removeDuplicates();
    return dirs;
}

QString locate(const QStringList& candidates)
{
    for (const QString& dir : candidates)
        if (QFileInfo(dir + QLatin1Char('/') + kIndex).isFile())
            return dir;
    return {};
}

QUrl url(const QString& directory, HelpTopic topic)
{
    const QString target = page(topic);
    // The fragment is split off so it stays out of the file path:
    // "main-menu.html#administrator-login" gives the file main-menu.html and the fragment
    // administrator-login.
    QUrl url = QUrl::fromLocalFile(directory + QLatin1Char('/') + target.section(QLatin1Char('#'), 0, 0));
    if (target.contains(QLatin1Char('#')))
        url.setFragment(target.section(QLatin1Char('#'), 1));
    return url;
}

}  // namespace HelpManual
