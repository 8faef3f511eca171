/*
 * Holds the editor's checks and computations that work on plain values: the save refusal, rate
 * parsing, folder endings and the Auto Fill User ID. refusal runs its checks in a fixed order and
 * returns only the first message, so one problem is shown at a time. nextUserId works on decimal
 * texts rather than integers, using the private digit helpers to find the highest numeric ID and
 * count up from it.
 */
#include "employees/EmployeeRules.h"

#include "data/StoredPassword.h"

#include <QLocale>
#include <cmath>

namespace EmployeeRules {
namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString photoMessage()
{
    return QStringLiteral("Enter the file of the photo to show in User Photo, for example /home/pictures/user1.jpg.")
        + kCrLf + kCrLf
        + QStringLiteral("This is the employee's photo on file, not the one the camera takes at login. If no photo "
                         "should show, clear Enable Photo.");
}

QString snapShotMessage()
{
    return QStringLiteral("Enter the folder for the camera's pictures in Snap Shot Storage Location, for example "
                          "/srv/ClockInAndOut/ or a network share such as /mnt/office/ClockInAndOut/. Each employee "
                          "may have a folder of their own, for example /srv/ClockInAndOut/UserName/.")
        + kCrLf + kCrLf
        + QStringLiteral("The camera is optional. If no pictures should be taken, clear Take Snap Shot of this user "
                         "at Clock In and Clock Out.");
}

// Only ASCII 0 to 9 count, and an empty text is not a number, so nextUserId ignores such User IDs.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Decimal texts of any length compared as numbers (User IDs may be longer than any integer type).
bool numericallyLess(const QString& a, const QString& b)
{
    // Valid only for texts without leading zeros: a longer text is the larger number, and at equal
    // length character order is numeric order, e.g. "99" < "100" by length, "12" < "99" by
    // characters.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Adds one with carry through nines: "199" becomes "200", and "99" wraps to "00" and gets a
// leading 1, giving "100".
QString plusOne(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

QString withoutLeadingZeros(const QString& digits)
{
    qsizetype first = 0;
    // Keeps at least one digit, so "0042" gives "42" and "000" gives "0".
    while (first + 1 < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}
}  // namespace

QString refusal(const Employee& e, const QString& password, const QString& confirmation)
{
    if (e.text("FirstName").isEmpty())
        return QStringLiteral("The First Name is Required");
    if (e.text("LastName").isEmpty())
        return QStringLiteral("The Last Name is Required");
    if (e.text("UserIDLogin").isEmpty())
        return QStringLiteral("The UserID is Required");
    if (e.adminLevel.isEmpty())
        return QStringLiteral("The Security Level is Required");
    // These two checks trim the text, so a box of spaces is refused, while the names and User ID
    // are refused only when fully empty.
    if (e.photoEnabled && e.text("UserPhoto").trimmed().isEmpty())
        return photoMessage();
    if (e.snapShots && e.text("PhotoLocation").trimmed().isEmpty())
        return snapShotMessage();
    if (password != confirmation)
        return QStringLiteral("The Passwords do not match");
    if (e.adminLevel == Employee::administratorLevel() && password.isEmpty())
        return QStringLiteral("A Password is Required for Administrator Accounts");
    // While the boxes still show the unchangedPassword placeholder the stored password is kept and
    // not rechecked; any other text goes through adminPasswordRefusal.
    if (e.adminLevel == Employee::administratorLevel() && password != unchangedPassword())
        if (const QString refusal = adminPasswordRefusal(password); !refusal.isEmpty())
            return refusal;
    for (const auto& [field, caption] : {std::pair{"HourlyRate", "hourly rate"}, std::pair{"OverTimeRate", "overtime rate"}})
        if (!isRate(e.text(field)))
            return QStringLiteral("The %1 \"%2\" is not a number. Please enter it as 15.25, or leave it empty.")
                .arg(QLatin1String(caption), e.text(field));
    return {};
}

bool isRate(const QString& text)
{
    // As payroll reads it: digits with a point, never a group separator or a sign.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    // The C locale fixes the point as decimal mark whatever the system language; non-finite values
    // and negatives are refused, and an all-space text passes as no rate.
    const double value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value) && value >= 0;
}

QString folderWithSeparator(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    // A trailing slash or backslash both count as a separator already present.
    if (trimmed.isEmpty() || trimmed.endsWith(QLatin1Char('/')) || trimmed.endsWith(QLatin1Char('\\')))
        return trimmed;
    return trimmed + QLatin1Char('/');
}

AutoFill nextUserId(const QStringList& userIds, int maxLength)
{
    QString highest;
    for (const QString& id : userIds) {
        if (!allDigits(id))
            continue;
        const QString value = withoutLeadingZeros(id);
        if (highest.isEmpty() || numericallyLess(highest, value))
            highest = value;
    }
    // Example: IDs "7", "0099" and "abc" give highest "99" and candidate "100"; with no numeric
    // IDs the candidate is "1".
    QString candidate = highest.isEmpty() ? QStringLiteral("1") : plusOne(highest);
    // Every number from ...66... up to ...67000 holds "66": jump there in one step.
    for (qsizetype at = candidate.indexOf(QStringLiteral("66")); at >= 0; at = candidate.indexOf(QStringLiteral("66")))
        candidate = candidate.left(at + 1) + QLatin1Char('7') + QString(candidate.size() - at - 2, QLatin1Char('0'));
    // Checked after the skip: a jump keeps the length, only plusOne can add a digit.
    if (candidate.size() > maxLength)
        return {QString(), QStringLiteral("Auto Fill cannot give a number: the next free one is longer than a User ID may be. "
                                         "Enter the User ID yourself.")};
    return {candidate, QString()};
}
}  // namespace EmployeeRules
