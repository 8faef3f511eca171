#pragma once
#include "employees/Employee.h"

#include <QString>
#include <optional>

// What the corrections log says of a change to an employee: the rates, the administrator level, the disabled
// flag, the password set or removed (never the password itself), the social security number (its last four
// digits only). Empty when none of these changed.
namespace EmployeeChanges {
// `before`: the row as stored, null for a new employee; `password`: the password written, when one is.
QString describe(const Employee* before, const Employee& after, const std::optional<QString>& password);
// "Ana Diaz (ana)", or the User ID alone.
QString name(const Employee& employee);
}  // namespace EmployeeChanges
