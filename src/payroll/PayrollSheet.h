#pragma once
#include "data/PunchReview.h"
#include "payroll/Payroll.h"

#include <QList>
#include <optional>

class Database;

// A period's pay for every employee, read from the database.
struct PayrollSheet {
    PayRules rules;
    PayPeriod period;
    QList<EmployeePay> employees;  // by last name, then deleted employees that left records
    PayMinutes totals;
    double grossTotal = 0;
    bool grossComplete = true;  // false when some employee's pay is unknown
    // Punches from station journals taken for the period's days and not resolved yet.
    QList<PunchReview::Item> reviews;
    struct Notice {
        QString text;
        QString userId;  // whose records to look at
    };
    // Every employee's warnings, then a line per record still clocked in or ending before it begins, then
    // one per punch from a station journal to review.
    QList<Notice> notices() const;
    // Records still clocked in or ending before they begin keep the period from closing.
    bool hasRecordsToCorrect() const;
};

class PayrollQuery {
public:
    explicit PayrollQuery(Database& db) : m_db(db) {}
    // nullopt when the database failed (its lastError() tells why).
    std::optional<PayrollSheet> run(const PayRules& rules, const PayPeriod& period);
    // The earliest work date of any clock record; invalid when there is none.
    std::optional<QDate> earliestRecord();

private:
    Database& m_db;
};
