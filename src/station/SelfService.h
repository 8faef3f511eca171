#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Database;

// The employees' own look at their hours: the total over a date range and the weekly time card.
namespace SelfService {
struct Record {
    QDateTime in;   // local time
    QDateTime out;  // invalid while still clocked in
    QDate day;      // RowDate
    QString firstName;
    QString lastName;
};

// Messages, in the order the checks run.
QString badStart();
QString badFinish();
QString notSevenDays();
QString passwordMissing();
QString wrongLogin();

// The date range of the time card: seven days from the start date.
constexpr int kCardDays = 7;

class Store {
public:
    explicit Store(Database& db) : m_db(db) {}

    enum class Login { Accepted, Refused, Failed };
    // The enabled employee's stored ID when the password matches its hash; the ID
    // matches in any letter case, the one typed exactly tried first.
    Login login(const QString& userId, const QString& password, QString* storedId);
    // The employee's records dated from the first to the last day inclusive, by day and clock-in time.
    std::optional<QList<Record>> records(const QString& storedId, const QDate& first, const QDate& last);

private:
    Database& m_db;
};

// The minutes of a record; one still open counts up to now.
qint64 minutes(const Record& r, const QDateTime& now);
// Minutes as hours rounded to one decimal: 90 gives "1.5", 120 gives "2".
QString hoursText(qint64 minutes);
// "H:2 M:5" for 125 minutes.
QString hourMinText(qint64 minutes);
// "Total Hours 1.5"
QString totalHours(const QList<Record>& records, const QDateTime& now);

// The weekly time card as one HTML table (without its closing tag): seven day columns from the start date,
// as many rows as the busiest day needs (at least four), the daily and the weekly totals. Records dated
// outside the seven days are left out of the card and its totals.
QString timeCard(const QDate& start, const QList<Record>& records, const QDateTime& now, bool hoursAndMinutes);
}  // namespace SelfService
