#pragma once
#include "employees/Employee.h"

#include <QString>
#include <QStringList>
#include <optional>

// The editor's rules that need neither widgets nor the database.
namespace EmployeeRules {
// The password boxes show this while an employee's stored password is left as it is.
inline QString unchangedPassword() { return QStringLiteral("*******"); }

// The first refusal of a save, in the order the editor checks them; empty when the employee may be saved.
QString refusal(const Employee& employee, const QString& password, const QString& confirmation);

// A rate as payroll reads it ("15.25"), or empty; anything else is refused at save.
bool isRate(const QString& text);

// A folder with the separator at its end, once trimmed; an empty text stays empty.
QString folderWithSeparator(const QString& folder);

struct AutoFill {
    QString userId;  // empty when no numeric candidate fits
    QString message;  // shown when there is no candidate
};
// The next free numeric User ID: one above the numeric maximum of the User IDs made of digits (1 when
// there are none), skipping every number written with "66".
AutoFill nextUserId(const QStringList& userIds, int maxLength);
}  // namespace EmployeeRules
