#pragma once
#include "data/ConnectionConfig.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class TextRow;
class UpgradeProgress;

enum class OpenStatus { Ok, AuthenticationFailed, Failed };

// The row being read, while forEachRow's callback runs: values by column position, nothing else. Long
// results read through it without building a record per row.
class SqlRow {
public:
    explicit SqlRow(const QSqlQuery& query) : m_query(query) {}
    SqlRow(const SqlRow&) = delete;
    SqlRow& operator=(const SqlRow&) = delete;
    QVariant value(int column) const { return m_query.value(column); }
    bool isNull(int column) const { return m_query.isNull(column); }
    // The whole row as values with their names.
    operator QSqlRecord() const { return m_query.record(); }

private:
    const QSqlQuery& m_query;
};

// Whether opening may create a missing embedded file. Only the start in the default directory (or after the
// user agreed) may: anywhere else a missing file is an unmounted share or a typo, not a new database.
enum class FileCreation { Refuse, Allow };

// The one shared connection. Every statement is prepared once per connection and run with bound values.
// A lost connection is noticed on the failing statement and reopened by the next one; so is a connection
// that could not be opened, with the configuration of the last open.
class Database {
public:
    // How long a statement on the embedded file waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 15000;

    explicit Database(QString connectionName = QStringLiteral("chronivo"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens on the configuration and creates missing tables. A missing embedded file is created only when
    // allowed; reopening later never creates it.
    OpenStatus open(const ConnectionConfig& config, FileCreation creation = FileCreation::Refuse);
    // Starts opening a server on a thread of its own while the caller goes on (building its windows); the
    // next open() of the same server takes that connection, or its failure, instead of opening again. The
    // embedded file opens quickly where it is: nothing is started for it.
    void openInBackground(const ConnectionConfig& config);
    // Opens again when the configuration changed or the connection was lost. True when usable.
    bool ensureOpen(const ConnectionConfig& config);
    // Closes on purpose: statements fail until the next open rather than reopening.
    void close();
    bool isOpen() const;
    // True once any open of this object has succeeded.
    bool hasBeenOpened() const { return m_everOpened; }

    Engine engine() const { return m_config.engine; }
    const ConnectionConfig& config() const { return m_config; }
    QString lastError() const { return m_lastError; }
    // The native error code of the last failure ("42P01", "57P01", ...), empty when none.
    QString lastNativeCode() const { return m_lastNativeCode; }
    // True when the last failure was a statement on a table that does not exist.
    bool lastErrorWasMissingTable() const;
    // True when the last failure was a row refused by a unique index.
    bool lastErrorWasUniqueViolation() const;
    // The Debian package that holds a missing Qt SQL driver; empty when the driver is there.
    static QString missingDriverPackage(Engine engine);
    QString databaseFilePath() const;

    // Reads return values, never a live query: every result is read to its end and released at once
    // (an open reader blocks the other stations on a shared file).
    // Every row of the result; nullopt on failure.
    std::optional<QList<QSqlRecord>> rows(const QString& sql, const QVariantList& values = {});
    // Hands each row to `row` as it is read, for results too long to hold twice; false on failure. The
    // callback may run other statements, even this one.
    bool forEachRow(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row);
    // Hands each row over as the engine's own text as it arrives, for the longest reads (a year's report);
    // false on failure. The callback may not run statements itself: the server is still sending rows.
    bool forEachText(const QString& sql, const QVariantList& values, const std::function<void(const TextRow&)>& row);
    // The same while `row` returns true; false from it ends the statement there, and the read counts as done.
    bool forEachTextWhile(const QString& sql, const QVariantList& values, const std::function<bool(const TextRow&)>& row);
    // Runs a change that returns rows (RETURNING), never sent a second time by itself: after a lost reply it
    // may have been done, so the caller checks (connectionLost()) before it sends it again. Nullopt on failure.
    std::optional<QList<QSqlRecord>> changeRows(const QString& sql, const QVariantList& values = {});
    // True when the last failure lost the connection: a change sent then may or may not have been done.
    bool connectionLost() const { return m_lost; }
    // Runs a statement that takes no values and cannot be prepared (DDL, transaction control).
    bool direct(const QString& sql);
    // Runs a statement whose result is not read; false on failure.
    bool run(const QString& sql, const QVariantList& values = {});
    // The first column of the first row; nullopt on failure, an invalid QVariant when there is no row.
    std::optional<QVariant> scalar(const QString& sql, const QVariantList& values = {});
    int rowsAffected() const { return m_rowsAffected; }

    // A transaction that takes the write lock first (SQLite: BEGIN IMMEDIATE).
    bool beginWrite();
    bool commit();
    void rollback();

    // Instants are kept in UTC, days as calendar dates, in the form each engine compares correctly.
    QVariant instant(const QDateTime& when) const;
    QVariant day(const QDate& date) const;
    static QDateTime toInstant(const QVariant& stored);  // in local time; invalid for null
    // Seconds since the epoch of a stored instant, without building a local time; nullopt for null.
    static std::optional<qint64> toEpochSeconds(const QVariant& stored);
    static QDate toDay(const QVariant& stored);

    // Records are stamped with the server's clock on a server, so that a station whose clock is wrong writes
    // no wrong hours into the shared database; with the station's own clock on the embedded file.
    // The value a statement stamps with as COALESCE(CAST(? AS timestamptz), now()): null on a server.
    QVariant stampValue(const QDateTime& stationNow) const;
    // The instant to stamp with where the statement takes it as a plain value; nullopt when the server cannot
    // be asked.
    std::optional<QDateTime> stampTime(const QDateTime& stationNow);
    // The server's clock minus the station's, in seconds; 0 where records carry the station's time. Nullopt
    // when the server cannot be asked.
    std::optional<qint64> clockOffsetSeconds(const QDateTime& stationNow);
    // Tests that run on a fixed clock have it stamp records on a server too. The program never sets this.
    static void stampWithStationClockForTests(bool on);

    QSqlDatabase connection() const { return QSqlDatabase::database(m_name, false); }
    // Statements sent since this object was made (a benchmark counts a punch's round trips with it).
    quint64 statementsSent() const { return m_statementsSent; }

    // What the last open found in the data that does not stop its use, for an administrator to read.
    QStringList openWarnings() const { return m_openWarnings; }
    void addOpenWarning(const QString& text) { m_openWarnings << text; }
    // Whether the database itself keeps every employee to one open record of this table (OneOpenRecord).
    bool keepsOneOpen(const QString& table) const { return m_oneOpenTables.contains(table.toLower()); }
    void setKeepsOneOpen(const QString& table, bool kept);

    // What the login of a server may do, found at each open. A station login may not write the records: its
    // punches, password checks and audit events go through the functions of the tables' owner (ServerRoles).
    // On a prepared server the tables belong to the owner role, and administrators work under logins of
    // their own.
    bool stationLogin() const { return m_stationLogin; }
    bool preparedServer() const { return m_preparedServer; }
    void setServerLogin(bool station, bool prepared)
    {
        m_stationLogin = station;
        m_preparedServer = prepared;
    }

    // The administrator whose session writes now, named in the record journal; empty at the station.
    void setActor(const QString& actor);

    // A connection that only reads (a report's own): its open checks the schema's version and changes
    // nothing, leaving the steps to the station's connection.
    void setOnlyReads(bool onlyReads) { m_onlyReads = onlyReads; }
    bool onlyReads() const { return m_onlyReads; }

    // Where an open that upgrades the database, or waits for another station's upgrade, says so; none
    // when null. Not owned; it must outlive every open, the background one included.
    void setUpgradeProgress(UpgradeProgress* progress) { m_upgradeProgress = progress; }
    UpgradeProgress* upgradeProgress() const { return m_upgradeProgress; }

    // Records a failure found around a statement, reported by callers like a statement's own; false.
    bool fail(const QString& message);

private:
    struct Background;
    // The background open's result when it opened this server, its state then taken over; nullopt otherwise.
    std::optional<OpenStatus> takeBackground(const ConnectionConfig& config);
    void swapState(Database& other);
    OpenStatus openEmbedded(FileCreation creation);
    bool createFile(const QString& path);
    void closeConnection();
    OpenStatus openServer();
    // Before a statement: reopens a lost or unopened connection. False (with the reason) when unusable.
    bool ready();
    bool embeddedFileMissing() const;
    static QString missingFileMessage(const QString& path);
    void noteFailure(const QSqlError& error);
    void dropStatements();
    struct Statement {
        QSqlQuery query;
        bool reading = false;  // a result of it is being read
    };
    std::shared_ptr<Statement> statement(const QString& sql);
    // Runs a prepared statement and hands its rows to `row` (when set); false on failure.
    // `resend`: the statement has done nothing on the server when it fails on a dead connection (a read, or
    // the start of a change), so it may go once more on a new one.
    bool execute(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row,
                 bool resend);
    bool runDirect(const QString& sql, bool resend);
    bool readText(const QString& sql, const QVariantList& values, const std::function<bool(const TextRow&)>& row,
                  bool resend);
    // False (with the reason) when a value cannot be sent.
    bool acceptable(const QVariantList& values);
    bool reconnectedForResend(bool resend);
    // Hands the actor to a newly opened connection: the file's trigger functions, the server's setting.
    bool applyActor();

    QString m_name;
    ConnectionConfig m_config;
    bool m_configured = false;
    bool m_everOpened = false;
    bool m_opening = false;
    bool m_inWrite = false;
    bool m_opened = false;
    bool m_onlyReads = false;
    bool m_lost = false;
    bool m_stationLogin = false;
    bool m_preparedServer = false;
    QString m_actor;
    QString m_lastError;
    QString m_lastNativeCode;
    int m_rowsAffected = 0;
    quint64 m_statementsSent = 0;
    QStringList m_openWarnings;
    QStringList m_oneOpenTables;
    // Held by shared pointers: a statement stays where it is while its result is read, however the
    // cache grows meanwhile.
    QHash<QString, std::shared_ptr<Statement>> m_statements;
    std::unique_ptr<Background> m_background;
    UpgradeProgress* m_upgradeProgress = nullptr;
};
