/*
 * Holds the fixed table behind the Columns menu and what is derived from it. Each entry pairs a
 * control, a caption, a header text and a stored flag key with the report field it shows.
 * loadOrder turns a second list of flag keys into menu indexes, giving the order in which stored
 * flags are read back. entryOf finds an entry by its field. The flag helpers read a stored
 * "True"/"False" as a bool and write one back, and shownByDefault picks the columns visible before
 * any flag is stored.
 */
#include "reports/ReportColumns.h"

#include <algorithm>
#include <array>

namespace ReportColumns {
namespace {
using F = ReportField;
// Menu order: an entry's index here is what loadOrder and entryOf return. The MenuVacation entry's
// flag key is spelled "MenuVACATION", and the key lookup below matches case exactly.
const ReportColumnEntry kMenu[] = {
    {"FirstName", "First Name", "First Name", "FirstName", F::FirstName},
    {"LastName", "Last Name", "Last Name", "LastName", F::LastName},
    {"Address1", "Address 1", "Address 1", "Address1", F::Address1},
    {"Address2", "Address 2", "Address 2", "Address2", F::Address2},
    {"City", "City", "City", "City", F::City},
    {"State", "State", "State", "State", F::State},
    {"ZipCode", "Zip Code", "Zipcode", "ZipCode", F::ZipCode},
    {"Phone1", "Phone 1", "Phone 1", "Phone1", F::Phone1},
    {"Phone2", "Phone 2", "Phone 2", "Phone2", F::Phone2},
    {"SSNumber", "SS Number", "SS Number", "SSNumber", F::SSNumber},
    {"Title", "Title", "Title", "Title", F::Title},
    {"Email", "Email", "Email", "Email", F::Email},
    {"Notes", "Notes", "Notes", "Notes", F::Notes},
    {"Memo", "Memo", "Memo", "Memo", F::Memo},
    {"AdminLevel", "Admin Level", "Admin Level", "AdminLevel", F::AdminLevel},
    {"UserIDLogin", "User ID", "UserID Login", "UserIDLogin", F::UserIDLogin},
    {"Disabled", "Disabled", "Disabled", "Disabled", F::Disabled},
    {"WorkedHours", "Hours Worked", "Hours-Minutes Worked", "WorkedHours", F::WorkedHours},
    {"TotalFraction", "Total-Fraction", "Total-Fraction", "TotalFraction", F::TotalFraction},
    {"TotalHourMinute", "Total-Hour:Minute", "Total-Hour:Minute", "TotalHourMinute", F::TotalHourMinute},
    {"ClockedIn", "Clocked In", "Clocked In", "ClockedIn", F::ClockedIn},
    {"ClockedOut", "Clocked Out", "Clocked Out", "ClockedOut", F::ClockedOut},
    {"WorkedDate", "Worked Date", "Worked Date", "WorkedDate", F::WorkedDate},
    {"HourlyRate", "Hourly Rate", "Hourly Rate", "HourlyRate", F::HourlyRate},
    {"MOverTimeRate", "Over Time Rate", "Over Time Rate", "MOverTimeRate", F::OverTimeRate},
    {"DisplayText", "Display Text", "Display Text", "DisplayText", F::DisplayText},
    {"MenuVacation", "Days Off", "Data Type", "MenuVACATION", F::DataType},
    {"NoteData", "In Notes", "In Notes", "NoteData", F::InNotes},
    {"NoteDataOut", "Out Notes", "Out Notes", "NoteDataOut", F::OutNotes},
    {"FromJournal", "From Station Journal", "From Station Journal", "FromJournal", F::FromJournal},
};

// The same flag keys as kMenu, in restore order. A key that matches no entry's flagKey leaves its
// load-order slot at 0, which is the first entry.
const char* const kLoadKeys[] = {
    "FirstName", "LastName", "Address1", "Address2", "City", "State", "ZipCode", "Phone1", "Phone2", "SSNumber",
    "Title", "Email", "Memo", "Notes", "AdminLevel", "UserIDLogin", "Disabled", "WorkedDate", "ClockedIn",
    "ClockedOut", "WorkedHours", "TotalHourMinute", "TotalFraction", "HourlyRate", "MOverTimeRate", "MenuVACATION",
    "DisplayText", "NoteData", "NoteDataOut", "FromJournal",
};
// Checks only that the counts agree; a misspelt or repeated key still compiles.
static_assert(std::size(kLoadKeys) == std::size(kMenu));

std::array<int, std::size(kMenu)> buildLoadOrder()
{
    std::array<int, std::size(kMenu)> order{};
    // For each load key, every entry is scanned and the matching entry's index is recorded. For
    // example, kLoadKeys[12] "Memo" matches kMenu[13], so order[12] is 13.
    for (size_t i = 0; i < std::size(kLoadKeys); ++i)
        for (size_t e = 0; e < std::size(kMenu); ++e)
            if (qstrcmp(kMenu[e].flagKey, kLoadKeys[i]) == 0)
                order[i] = static_cast<int>(e);
    return order;
}
}  // namespace

std::span<const ReportColumnEntry> menu()
{
    return kMenu;
}

std::span<const int> loadOrder()
{
    // Built on the first call only; every later call returns a span over the same static array.
    static const auto order = buildLoadOrder();
    return order;
}

int entryOf(ReportField field)
{
    // Linear search returning the first entry whose field matches; a field without a menu entry
    // gives -1.
    for (size_t e = 0; e < std::size(kMenu); ++e)
        if (kMenu[e].field == field)
            return static_cast<int>(e);
    return -1;
}

bool shownByDefault(const ReportColumnEntry& column)
{
    // What a report is run for: who, which day, the times and the hours. Addresses, phones and the social
    // security number wait until chosen.
    static const ReportField hours[] = {F::FirstName, F::LastName, F::UserIDLogin, F::WorkedDate, F::ClockedIn,
                                        F::ClockedOut, F::WorkedHours, F::TotalHourMinute, F::TotalFraction};
    // The default follows the entry's field, not its flag key or caption.
    return std::find(std::begin(hours), std::end(hours), column.field) != std::end(hours);
}

bool flagIsOn(const QString& stored)
{
    const QString t = stored.trimmed();
    // Only "False" in any case, or "0", after trimming counts as off. " false " is off, while
    // "Yes", "1" or any unreadable text is on.
    return t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && t != QLatin1String("0");
}

QString flagText(bool on)
{
    // Writes the capitalised forms that flagIsOn reads back as off and on.
    return on ? QStringLiteral("True") : QStringLiteral("False");
}
}  // namespace ReportColumns
