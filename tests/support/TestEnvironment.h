#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each test gets fresh configuration and data directories (XDG_CONFIG_HOME, XDG_DATA_HOME), set
// before any member of a derived fixture is built.
class FreshDirsTest : public testing::Test {
protected:
    FreshDirsTest();
    QString configDir() const { return m_dir.path() + QStringLiteral("/config"); }
    QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
    QString tempPath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Process-wide pins: offscreen platform, en_US locale, America/Chicago time zone.
void pinTestEnvironment();

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
