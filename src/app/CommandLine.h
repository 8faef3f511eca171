#pragma once
#include <QString>
#include <QStringList>

// The few arguments Chronivo reads; everything else is left to Qt's own options.
namespace CommandLine {
enum class Action { Run, Version, Help, Unknown };

// Works before (and without) a display. Unknown: an argument neither ours nor one of Qt's options, the
// first of them in `unknown`.
Action parse(const QStringList& arguments, QString* unknown = nullptr);
// "Chronivo 2.1"
QString versionText();
// Usage, with the directory the shipped helper programs are looked for in.
QString helpText(const QString& programDirectory);
}  // namespace CommandLine
