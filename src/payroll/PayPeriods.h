#pragma once
#include "payroll/PayRules.h"

#include <QDate>
#include <QList>
#include <QString>

// A range of work dates, both days included.
struct PayPeriod {
    QDate first;
    QDate last;
    bool contains(const QDate& day) const { return day >= first && day <= last; }
    bool operator==(const PayPeriod&) const = default;
    QString text() const;  // "11/1/2026 - 11/15/2026"
};

namespace PayPeriods {
PayPeriod containing(const PayRules& rules, const QDate& day);
PayPeriod previous(const PayRules& rules, const PayPeriod& period);
// The current period first, then each earlier one back to the one holding `earliest` (at least the current
// and the previous one).
QList<PayPeriod> listed(const PayRules& rules, const QDate& today, const QDate& earliest);
// `periods` with each of `closed` that the rules do not list (closed under other rules), newest first.
QList<PayPeriod> withClosed(QList<PayPeriod> periods, const QList<PayPeriod>& closed);
// The closed periods that are not periods of these rules: they stay as they were closed.
QList<PayPeriod> notOfRules(const PayRules& rules, const QList<PayPeriod>& closed);
// The first day of the workweek that holds the day.
QDate workweekStart(const PayRules& rules, const QDate& day);
}  // namespace PayPeriods
