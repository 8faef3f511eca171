/*
 * Holds the fixed table of where each option and each frame-opening switch sits in the Settings
 * window, with the hint shown under it. Options are found by a linear search of kOptions, and
 * switches by their control name in a hash built once on the first call. Anything not listed lands
 * on the Station tab without a hint.
 */
#include "admin/SettingsPlaces.h"

#include <QHash>

namespace SettingsPlaces {
namespace {
using T = Tab;
// One option's tab and hint. An empty hint, as CompanyText has, means no note is put under its
// control.
struct Entry {
    Opt key;
    Tab tab;
    const char* hint;
};
// If an option were listed twice, of() would return its first entry.
const Entry kOptions[] = {
    {Opt::KeepMaximized, T::Station, "The clock fills the screen: for a kiosk or a touch screen."},
    {Opt::SpanishText, T::Station, "The station's messages and buttons in Spanish."},
    {Opt::StayOnTop, T::Station, "No other window can cover the clock."},
    {Opt::LaunchAtStart, T::Station, "Chronivo opens on the clock rather than on this menu."},
    {Opt::Autostart, T::Station, "Chronivo starts when this desktop user logs in."},
    {Opt::OneClockButton, T::Station, "One button that clocks in or out, whichever is due."},
    {Opt::BlockMoving, T::Station, "The clock window cannot be dragged away."},
    {Opt::EnableNotes, T::Station, "Employees may add a note to a punch."},
    {Opt::BreakTracking, T::Station, "Break buttons, for paid breaks only."},
    {Opt::PrintTimeCard, T::Station, "Employees may print their weekly time card."},
    {Opt::EmployeesCheckHours, T::Station, "Employees may see their own hours."},
    {Opt::AllUsersMayExit, T::Station, "Anyone at the station may close Chronivo."},
    {Opt::Camera, T::Station, "A network camera takes a photo with each punch."},
    {Opt::RequireBarcode, T::Security, "Punches only from a barcode scanner, with the keyboard unplugged."},
    {Opt::RequireFingerprint, T::Security, "Punches only after the fingerprint scanner program checks the finger."},
    {Opt::PasswordToClock, T::Security, "Employees type their password with each punch."},
    {Opt::PasswordToStart, T::Security, "An administrator password is needed to show the clock."},
    {Opt::DisableCtrlAltDelete, T::Security, "Kiosk mode: the desktop's keys that leave the clock are locked."},
    {Opt::ClockAudit, T::Security, "Write logins, punches and changes to the audit log (always readable)."},
    {Opt::KeepRecordsYears, T::Security, "Remove Old Records in Time Edit keeps at least this many years."},
    {Opt::IdleMinutes, T::Security, "The menu logs the administrator out after this long untouched."},
    {Opt::UseServer, T::Database, "Keep the records on a PostgreSQL server that many stations share."},
    {Opt::TimeSyncAtLaunch, T::Database, "Set this computer's clock at start from another computer or the internet."},
    {Opt::HideHelpIcon, T::Appearance, "No Help button at the login."},
    {Opt::ShowCompanyText, T::Appearance, "A line of your own text on the clock, typed below."},
    {Opt::CompanyText, T::Appearance, ""},
};
// The frame and dialog switches, keyed by control name. The function-local static is built on the
// first call and then shared by later calls.
const QHash<QString, Place>& switches()
{
    static const QHash<QString, Place> places{
        {QStringLiteral("Check5"), {T::Database, QStringLiteral("Where the database file of this station is kept.")}},
        {QStringLiteral("Check15"), {T::Database, QStringLiteral("The server's address, database and login.")}},
        {QStringLiteral("Check32"), {T::Security, QStringLiteral("How the computer can log in by itself after a restart.")}},
        {QStringLiteral("CheckMessage"),
         {T::Notifications, QStringLiteral("How the station shows its messages and for how long.")}},
        {QStringLiteral("Check12"), {T::Appearance, QStringLiteral("The clock's font and its size.")}},
        {QStringLiteral("Command35"), {T::Appearance, QStringLiteral("Our support page, in your browser.")}},
    };
    return places;
}
}  // namespace

// The order must follow Tab, because SettingsWindow makes one page per name here and indexes its
// pages by the enum's value. So Database, value 2, is the third name.
QStringList tabNames()
{
    return {QStringLiteral("Station"), QStringLiteral("Security"), QStringLiteral("Database"),
            QStringLiteral("Notifications"), QStringLiteral("Appearance")};
}

Place of(Opt key)
{
    // Walks the table entry by entry. For example, Opt::UseServer gives the Database tab with its
    // server hint.
    for (const Entry& e : kOptions)
        if (e.key == key)
            return {e.tab, QLatin1String(e.hint)};
    return {Tab::Station, QString()};
}

Place ofSwitch(const QString& control)
{
    // A control name missing from the hash gets the same Station default, with no hint, as an
    // unlisted option.
    return switches().value(control, Place{Tab::Station, QString()});
}
}  // namespace SettingsPlaces
