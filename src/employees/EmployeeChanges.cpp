/*
 * Turns an employee's before and after state into the corrections log's text. compare() adds one
 * phrase per changed field, and describe() gathers them for the rates, the level, the disabled
 * flag, the password and the social security number. A new employee is compared against a default
 * Employee, so only the fields that were filled in are listed. name() labels the employee for the
 * same log.
 */
#include "employees/EmployeeChanges.h"

#include <QStringList>

namespace {
// An empty value reads as "none", so a change from nothing still reads well: "Hourly rate changed
// from none to 15".
QString shown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("none") : text;
}

// The last four digits of a social security number; the rest never reaches the log.
QString lastFour(const QString& number)
{
    // Non-digits are dropped first, so "123-45-6789" gives "6789"; a number with fewer than four
    // digits comes back whole.
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits.right(4);
}

// For a new employee only a non-empty value is listed, without "changed from"; for an existing one
// any difference is listed, even to or from empty.
void compare(QStringList& out, const QString& caption, const QString& was, const QString& now, bool added)
{
    if (added) {
        if (!now.isEmpty())
            out << QStringLiteral("%1 %2").arg(caption, now);
    } else if (was != now) {
        out << QStringLiteral("%1 changed from %2 to %3").arg(caption, shown(was), shown(now));
    }
}
}  // namespace

namespace EmployeeChanges {

QString describe(const Employee* before, const Employee& after, const std::optional<QString>& password)
{
    const bool added = before == nullptr;
    const Employee none;
    const Employee& was = added ? none : *before;
    QStringList out;
    compare(out, QStringLiteral("Hourly rate"), was.text("HourlyRate"), after.text("HourlyRate"), added);
    compare(out, QStringLiteral("Overtime rate"), was.text("OverTimeRate"), after.text("OverTimeRate"), added);
    compare(out, QStringLiteral("Security level"), Employee::levelCaption(was.adminLevel),
            Employee::levelCaption(after.adminLevel), added);
    if (was.disabled != after.disabled)
        out << (after.disabled ? QStringLiteral("Disabled") : QStringLiteral("Enabled again"));
    if (password) {
        if (password->isEmpty())
            out << (was.storedPassword.isEmpty() ? QString() : QStringLiteral("Password removed"));
        else
            out << (was.storedPassword.isEmpty() ? QStringLiteral("Password set") : QStringLiteral("Password reset"));
        // Drops the empty entry pushed when an empty password replaces an empty stored one, so the
        // join leaves no stray "; ".
        out.removeAll(QString());
    }
    const QString ssn = after.text("SSNumber");
    // For a new employee an empty number equals the default's empty one and adds nothing, while
    // any other number reads "set"; an existing employee's reads "changed".
    if (ssn != was.text("SSNumber")) {
        if (ssn.isEmpty())
            out << QStringLiteral("Social security number removed");
        else
            out << QStringLiteral("Social security number %1 (ending %2)")
                       .arg(added ? QStringLiteral("set") : QStringLiteral("changed"), lastFour(ssn));
    }
    return out.join(QStringLiteral("; "));
}

QString name(const Employee& e)
{
    // Trimmed, so a missing first or last name leaves no stray space; with neither name, the User
    // ID stands alone.
    const QString full = (e.text("FirstName") + QLatin1Char(' ') + e.text("LastName")).trimmed();
    const QString id = e.text("UserIDLogin");
    return full.isEmpty() ? id : QStringLiteral("%1 (%2)").arg(full, id);
}

}  // namespace EmployeeChanges
