#pragma once
#include "core/SharedOptionStore.h"

#include <QString>
#include <QStringList>
#include <optional>

// Setting the station's clock at launch from maindata row 1.
namespace TimeSync {
struct Command {
    QString program;
    QStringList arguments;
};

// A host name or an IP address; anything else (spaces, a leading "-", shell characters) is refused so a
// computer name can never become an option or a command.
bool isHostName(const QString& name);

// The program to start for the row, or nullopt when the row is off or names no valid computer.
// Remote computer: a one-shot NTP query that steps the clock. Internet: our time program with the offset.
std::optional<Command> launchCommand(const SharedOptionStore::TimeSync& row, const QString& timeProgram);

inline QString remoteLabel() { return QStringLiteral("Enter name of Computer on the network to get time from"); }
inline QString internetLabel()
{
    return QStringLiteral("Enter Time Zone Offset #, Example: -8 Would be for Pacific Time Zone");
}
}  // namespace TimeSync
