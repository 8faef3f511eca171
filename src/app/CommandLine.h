#pragma once
#include <QString>
#include <QStringList>

// The few arguments Chronivo reads; everything else is left to Qt's own options.
namespace CommandLine {
enum class Action { Run, Version, Help, Unknown };

// Looks only at our own switches, so that it works before (and without) a display.
Action parse(const QStringList& arguments);
// "Chronivo 2.1"
QString versionText();
// Usage, with the directory the shipped helper programs are looked for in.
QString helpText(const QString& programDirectory);
}  // namespace CommandLine
