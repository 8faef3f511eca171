#include "core/AutostartEntry.h"

#include "core/Product.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

AutostartEntry::AutostartEntry()
    : AutostartEntry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + QStringLiteral("/autostart/chronivo.desktop"))
{
}

AutostartEntry::AutostartEntry(QString filePath) : m_path(std::move(filePath)) {}

QString AutostartEntry::execValue(const QString& program)
{
    // The program path is one quoted argument: inside the quotes ", `, $ and \ take a backslash; then the
    // whole value is a desktop-entry string, where \ itself is escaped again, and % would be a field code.
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

QString AutostartEntry::tryExecValue(const QString& program)
{
    // A plain desktop-entry string: only its own escapes.
    QString value = program;
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return value;
}

bool AutostartEntry::write(const QString& program)
{
    // A line break in the path would end the Exec line and start another key.
    if (program.isEmpty() || !QFileInfo(program).isAbsolute() || program.contains(u'\n') || program.contains(u'\r')) {
        m_lastError = QStringLiteral("not a program path: ") + program;
        return false;
    }
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_lastError = QStringLiteral("cannot create ") + QFileInfo(m_path).absolutePath();
        return false;
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=")
                         + Product::name()
                         + QStringLiteral("\n"
                                          "GenericName=Time Clock\n"
                                          "Comment=Starts the time clock station at login\n"
                                          "Exec=")
                         + execValue(program)
                         // A session skips the entry once the program is gone (removed package, old path).
                         + QStringLiteral("\nTryExec=") + tryExecValue(program)
                         + QStringLiteral("\nIcon=") + Product::appId()
                         + QStringLiteral("\n"
                                          "Terminal=false\n"
                                          "X-GNOME-Autostart-enabled=true\n");
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    m_lastError.clear();
    return true;
}

bool AutostartEntry::remove()
{
    if (!exists() || QFile::remove(m_path)) {
        m_lastError.clear();
        return true;
    }
    m_lastError = QStringLiteral("cannot remove ") + m_path;
    return false;
}

bool AutostartEntry::exists() const
{
    return QFileInfo::exists(m_path);
}
