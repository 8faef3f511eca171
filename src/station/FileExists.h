#pragma once
#include <QString>

// True when the file is there and its size can be read; false for anything else (folders included).
bool FileExists(const QString& path);
