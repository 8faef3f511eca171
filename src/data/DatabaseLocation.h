#pragma once
#include <QString>

class SettingsStore;

// Where the embedded database file lives: the location file, then "Main"/"DB", then the application
// directory.
namespace DatabaseLocation {
inline QString locationFileName() { return QStringLiteral("KronvaleDT.DAT"); }
inline QString databaseFileName() { return QStringLiteral("KronvaleZKRV.qzd"); }

// The directory named by the last "dblocation:" line (prefix compared without regard to case, the
// rest taken unchanged); empty when there is none. Lines may end in CR LF or LF.
QString parseLocationText(const QString& text);
// Creates the location file holding an empty "dblocation:" line when it is missing.
bool ensureLocationFile(const QString& applicationDirectory);
// Rewrites the location file with an empty "DBLocation:" line.
bool resetLocationFile(const QString& applicationDirectory);
// Points the location file's "dblocation:" lines at a new directory, when it names one (a line there
// would otherwise win over the setting for ever). Other lines stay as they are.
bool replaceLocationLine(const QString& applicationDirectory, const QString& directory);
// The database directory by the three rules.
QString resolve(const QString& applicationDirectory, const SettingsStore& settings);
// The database file inside a directory; a trailing separator does not double.
QString databaseFile(const QString& directory);
}  // namespace DatabaseLocation
