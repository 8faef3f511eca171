#pragma once
#include <QString>
#include <QStringList>

// The file chooser's lists: volumes, folders and files, read from the file system as they are now.
namespace FileChooserPaths {
// The root folder and every mounted, ready volume below it, once each.
QStringList drives();
// The folders inside `folder`, sorted, with ".." first unless `folder` is the root.
QStringList folders(const QString& folder);
// The files inside `folder` matching `pattern` ("*.txt"), sorted.
QStringList files(const QString& folder, const QString& pattern);
// `folder` + "/" + `name`, every doubled separator reduced to one (a root folder ends in "/").
QString join(const QString& folder, const QString& name);
// A typed path: an absolute one as it is, a relative one (a bare file name) inside `folder`.
QString resolve(const QString& folder, const QString& typed);
// The folder `entry` of the folder list leads to ("..": the parent).
QString enter(const QString& folder, const QString& entry);
}  // namespace FileChooserPaths
