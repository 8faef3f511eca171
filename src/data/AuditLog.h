#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Clock;
class Database;
class Options;

// The audit records of holddata. Writers check the live "Enable Clock Audit" switch at the moment of the
// event, so switching it off on one station stops the writes everywhere at the next event.
class AuditLog {
public:
    struct Record {
        QString text;
        QDateTime when;  // local time
    };

    AuditLog(Database& db, const Options& options, const Clock& clock);

    static QString started() { return QStringLiteral("Time Clock Started"); }
    static QString stopped() { return QStringLiteral("Time Clock Stopped"); }
    static QString loginAccepted() { return QStringLiteral("Admin Login Successful"); }
    static QString loginRefused(int inARow)
    {
        return QStringLiteral("Admin Login Failed (%1 in a row)").arg(inARow);
    }
    static QString timeChanged() { return QStringLiteral("Time Changed"); }
    // Fits the column's 50 characters with a user ID of up to 24.
    static QString defaultsRestored(const QString& admin)
    {
        return QStringLiteral("Default Settings restored by ") + admin.left(24);
    }

    bool enabled() const;
    // Writes the event when auditing is on; false only when the write failed.
    bool record(const QString& event);

    // Records from the first day to the last day inclusive (local calendar days), newest first; every record
    // when no first day is given. Nullopt when the query failed.
    std::optional<QList<Record>> list(std::optional<QDate> firstDay, std::optional<QDate> lastDay) const;
    // Every entry of the log; nullopt when the count failed.
    std::optional<qint64> count() const;
    // Removes every entry and leaves one in their place, chained to the last of them, saying that `admin`
    // removed how many: a cut the program made, told apart from a silent one. False on failure.
    bool clear(const QString& admin);
    // The clearing's two statements (values: the administrator, the stamp); on a prepared server the owner's
    // function runs them, as administrators may only add entries.
    static QStringList clearingStatements();

private:
    Database& m_db;
    const Options& m_options;
    const Clock& m_clock;
};

// The days the audit viewer shows, both included.
struct AuditRange {
    std::optional<QDate> first;  // none: every record
    std::optional<QDate> last;
};
