#pragma once
#include "data/PunchReceipts.h"
#include "station/Feedback.h"
#include "station/SelfService.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

class Database;

// The days of work records the copy holds, for an employee's hours while the server is away.
constexpr int kCopiedDays = 14;

// What the station last heard from the server: its time then, against the station's own clocks.
struct ServerContact {
    QDateTime serverTime;
    QDateTime stationTime;
    qint64 monotonicMs = 0;
    QString bootId;  // the monotonic clock counts from this boot
    bool known() const { return serverTime.isValid(); }
};

// An employee as the station's copy knows them.
struct CopiedEmployee {
    qint64 id = 0;
    QString userId;  // the stored form
    QString displayText;
    Feedback::Columns feedback;
};

// The employee's open records: work, and a break.
struct OpenState {
    bool work = false;
    bool onBreak = false;
};

struct JournalEntry {
    qint64 seq = 0;
    PunchReceipts::Punch punch;
};

// The station's own file for outages (a SQLite file in its data folder): the punches kept while the server
// was away, each committed with synchronous=FULL before the station confirms it, and a copy of what the
// station needs to check a punch offline (employees, their feedback columns, open records, the last contact),
// refreshed from the server. It holds no password hash.
class PunchJournal {
public:
    explicit PunchJournal(QString path);
    ~PunchJournal();
    PunchJournal(const PunchJournal&) = delete;
    PunchJournal& operator=(const PunchJournal&) = delete;

    // The file in the data folder, opened on first use.
    static QString defaultPath();
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // Keeps a punch, and the employee's open records as it leaves them, in one transaction on the disk before
    // it returns. `sinceContactMs`: the monotonic time since the last contact with the server, when known.
    bool keep(const PunchReceipts::Punch& punch, const QString& key, const OpenState& after,
              std::optional<qint64> sinceContactMs = std::nullopt);
    // Punches not yet delivered; -1 when the file cannot be read.
    int waiting();
    // The oldest kept punches, in the order they were kept.
    std::optional<QList<JournalEntry>> oldest(int count);
    // Forgets delivered punches (a batch in one transaction).
    bool forget(const QList<qint64>& seqs);

    // The copy, replaced whole from the server's rows (employees as Feedback reads them with ID and Disabled
    // first; open records as key and whether a break).
    bool replaceCopy(Database& server, const ServerContact& contact);
    std::optional<CopiedEmployee> employee(const QString& typedId);
    // The employee's copied work records dated from the first to the last day, as SelfService reads them.
    std::optional<QList<SelfService::Record>> records(const QString& storedId, const QDate& first, const QDate& last);
    OpenState openState(const QString& key);
    bool setOpenState(const QString& key, const OpenState& state);
    ServerContact contact();
    bool saveContact(const ServerContact& contact);

private:
    bool ready();
    bool exec(const QString& sql, const QVariantList& values = {});
    std::optional<QList<QSqlRecord>> rows(const QString& sql, const QVariantList& values = {});
    bool writeOpenState(const QString& key, const OpenState& state);
    // Durable: on the disk when it returns. The copy and the forgetting of delivered punches need not be (a
    // punch sent again is stored once), and spare the online punches a disk flush each.
    enum class Flush { Durable, Later };
    bool transaction(Flush flush, const std::function<bool()>& work);

    QString m_path;
    QString m_name;
    bool m_open = false;
    QString m_lastError;
};
