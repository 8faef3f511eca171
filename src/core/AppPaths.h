#pragma once
#include <QString>

// Where the program keeps its own files.
namespace AppPaths {
// The per-user data directory (XDG_DATA_HOME/Chronivo): location file, default database, printed pages.
// Created when missing.
QString applicationDirectory();
// The directory of the running executable, where the outside programs we ship live.
QString programDirectory();
// A shipped program by name ("zkrvdata") in the program directory.
QString programPath(const QString& name);
// The station's journal of punches kept while its server is away, and the password hashes it has checked.
QString punchJournalFile(const QString& applicationDirectory);
QString knownPasswordsFile(const QString& applicationDirectory);
}  // namespace AppPaths
