/*
 * Holds the employee editor's fixed tables: which text box fills which usertable column under
 * which caption, and the five security levels in their order, with the caption each stored level
 * reads as.
 */
#include "employees/Employee.h"

#include <QStringList>

namespace {
// Each entry pairs an editor control's object name with its caption and the usertable column that
// Employee::text reads; textFields() returns them in this order.
const EmployeeField kTextFields[] = {
    {"Text1", "First Name:*", "FirstName"},
    {"Text2", "Last Name:*", "LastName"},
    {"Text127", "User ID:*", "UserIDLogin"},
    {"Text3", "Address 1:", "Address1"},
    {"Text4", "Address 2:", "Address2"},
    {"Text5", "City:", "City"},
    {"Text8", "State:", "State"},
    {"Text9", "Zip Code:", "ZipCode"},
    {"Text147", "Phone 1:", "Phone1"},
    {"Text157", "Phone 2:", "Phone2"},
    {"Text197", "SS Number:", "SSNumber"},
    {"Text217", "Title:", "Title"},
    {"Text207", "Email:", "Email"},
    {"Text107", "Memo:", "Memos"},
    {"Text117", "Notes:", "Notes"},
    {"Text397", "Hourly Rate:", "HourlyRate"},
    {"Text257", "Over Time Rate:", "OverTimeRate"},
    {"Text777", "Display Text:", "DisplayText"},
    {"Text287", "User Photo:", "UserPhoto"},
    {"TextPhoto", "Snap Shot Storage Location", "PhotoLocation"},
    {"Text347", "In Wav:", "SoundFileIn"},
    {"Text357", "Out Wav:", "SoundFileOut"},
};
}  // namespace

std::span<const EmployeeField> Employee::textFields()
{
    return kTextFields;
}

// Only these two stored spellings read differently in the editor; every other level, including one
// not in the list, is shown as stored.
QString Employee::levelCaption(const QString& level)
{
    if (level == QLatin1String("1-Tempory User"))
        return QStringLiteral("1-Temporary User");
    if (level == QLatin1String("4-Manger User"))
        return QStringLiteral("4-Manager User");
    return level;
}

// Ordered by their leading digit, lowest first; the first and fourth hold the stored spellings
// that levelCaption turns into readable captions, so these are the values written to the database.
QStringList Employee::securityLevels()
{
    return {QStringLiteral("1-Tempory User"), standardLevel(), QStringLiteral("3-Supervisor User"),
            QStringLiteral("4-Manger User"), administratorLevel()};
}
