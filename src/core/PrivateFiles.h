#pragma once
#include <QString>

// The files Chronivo writes for itself (settings, the location file, printed pages) hold what only its
// user may read: a saved server password, pay figures. They and their folder are the user's alone.
namespace PrivateFiles {
// Call before a QSaveFile writes `path`: a new file is made mode 0600 (QSaveFile keeps the mode of a file
// that exists), an existing one is narrowed to it. False when neither could be done.
bool prepare(const QString& path);
// Creates a missing folder with mode 0700 (its parents as the system makes them); an existing folder is
// left as it is. False when it is no folder afterwards.
bool makeFolder(const QString& path);
// makeFolder, and an existing folder narrowed to 0700: for folders that are Chronivo's own.
bool narrowFolder(const QString& path);
}  // namespace PrivateFiles
