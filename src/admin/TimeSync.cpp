/*
 * Turns the time-sync option row into a program and its arguments, or into nothing when the row is
 * off or names a remote computer that is neither an IP address nor a dotted host name.
 */
#include "admin/TimeSync.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace TimeSync {

bool isHostName(const QString& name)
{
    // 253 characters is the longest a DNS name can be, and an empty name names no computer.
    if (name.isEmpty() || name.size() > 253)
        return false;
    QHostAddress address;
    if (address.setAddress(name))
        return true;
    // Each dot-separated part must be 1 to 63 letters, digits or hyphens, with no hyphen at either
    // end, so "-b", "a b", "a..b" and a trailing dot all fail.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    const QStringList labels = name.split(QLatin1Char('.'));
    return std::all_of(labels.begin(), labels.end(), [](const QString& l) { return label.match(l).hasMatch(); });
}

std::optional<Command> launchCommand(const SharedOptionStore::TimeSync& row, const QString& timeProgram)
{
    if (!row.enabled)
        return std::nullopt;
    if (row.type == 1) {
        const QString host = row.location.trimmed();
        if (!isHostName(host))
            return std::nullopt;
        // -b steps the clock at once, as the station needs the right time before its first clocking.
        return Command{QStringLiteral("ntpdate"), {QStringLiteral("-b"), host}};
    }
    return Command{timeProgram, {QStringLiteral("SetTimeInternet"), row.location}};
}

}  // namespace TimeSync
