/*
 * Keeps each option's current text in an array indexed by its key. The array is filled with
 * defaults at construction, then by load() from the settings store and by loadShared() or
 * loadSharedCopy() from the maindata rows. A static table gives every option's control, kind,
 * storage place and default, and two static_asserts hold it in key order so that a key indexes it
 * directly. Setters write through to the settings store and, for Shared kinds, to the shared
 * store, and each change emits changed(). A Burst holds back settled() until the outermost one
 * ends, so a load or a group selection yields one settled().
 */
#include "core/Options.h"

#include "core/AppPaths.h"
#include "core/SettingsStore.h"
#include "core/SharedOptionStore.h"

#include <algorithm>
#include <array>

namespace {
using K = OptionKind;

// Every option once: control, caption, section, key, default. A null default is computed at run time.
constexpr std::array kOptions{
    // Station options kept in "Main".
    OptionDef{Opt::KeepMaximized, "Check1577", "Keep Time Clock Maximized", K::Check, "Main", "Checkbox1577", "0"},
    OptionDef{Opt::DisableCtrlAltDelete, "Check2", "Lock the Desktop while the Clock Shows (Kiosk)", K::Check, "Main", "checkbox2", "0"},
    OptionDef{Opt::SpanishText, "Check22", "Spanish Text", K::Check, "Main", "checkbox22", "0"},
    OptionDef{Opt::Camera, "Check21", "Turn on Camera", K::Check, "Main", "checkbox21", "0"},
    OptionDef{Opt::StayOnTop, "CheckOnTop", "Force Punch Clock to Stay on Top", K::Check, "Main", "checkbox4", "0"},
    OptionDef{Opt::LaunchAtStart, "CheckStart", "Automatically Launch Punch Clock at Start Up", K::Check, "Main", "checkboxstart", "1"},
    OptionDef{Opt::PrintTimeCard, "Check11", "Allow Users to Print Time Card", K::Check, "Main", "checkbox11", "0"},
    OptionDef{Opt::EmployeesCheckHours, "Check17", "Allow Employees to Check Total hours Worked", K::Check, "Main", "checkbox17", "0"},
    OptionDef{Opt::OneClockButton, "Check3", "Show One Icon for Clock In / Out", K::Check, "Main", "checkbox3", "0"},
    OptionDef{Opt::BlockMoving, "Check97", "Block Users from moving the Clock", K::Check, "Main", "checkbox97", "1"},
    OptionDef{Opt::RequireFingerprint, "CheckPrint", "Require a Finger Print to Clock In && Out", K::Check, "Main", "CheckboxPrint", "0"},
    OptionDef{Opt::HideHelpIcon, "CheckHelp", "Hide Help Icon", K::Check, "Main", "checkboxhelp", "0"},
    OptionDef{Opt::EnableNotes, "CheckData", "Enable Notes", K::Check, "Main", "CheckData", "0"},
    OptionDef{Opt::AllUsersMayExit, "Check10", "Allow all users to exit the Application", K::Check, "Main", "checkbox10", "0"},
    OptionDef{Opt::ShowCompanyText, "Check19", "Company Name or other Text to display on Screen", K::Check, "Main", "checkbox19", "0"},
    OptionDef{Opt::UseServer, "Check20", "Use a Database Server (PostgreSQL)", K::Check, "Main", "checkbox20", "0"},
    OptionDef{Opt::RequireBarcode, "Check127", "Require a Barcode to Clock In && Out", K::Check, "Main", "checkbox127", "0"},
    OptionDef{Opt::BreakTracking, "Check9727", "Enable Break Tracking", K::Check, "Main", "Check9727", "0"},
    OptionDef{Opt::Autostart, "CheckAutostart", "Start Chronivo when this user logs in", K::Check, "Main",
              "CheckAutostart", "0"},
    // Text boxes kept in "Main".
    OptionDef{Opt::CompanyText, "Text8", "Company Name or other Text to display on Screen", K::Text, "Main", "form5text8", ""},
    OptionDef{Opt::FontName, "TextFontName", "Font Name", K::Text, "Main", "textfontname", "Verdana"},
    OptionDef{Opt::FontSize, "TextFontSize", "Font Size", K::Text, "Main", "textfontsize", "12"},
    OptionDef{Opt::MessageSeconds, "TextDisplayCount",
              "Enter the Number of Seconds to wait before automatically clearing the message. (Enter 0 to never "
              "clear messages)",
              K::Text, "Main", "TextDisplayCount", "15"},
    OptionDef{Opt::ScannerSeconds, "TextWait", "Number of seconds to display scanner:", K::Text, "Main", "form5textwait", "5"},
    OptionDef{Opt::ScannerLocation, "TextPrint", "Location of Finger Print Scanner Plug install location:", K::Text, "Main",
              "form5textPrint", nullptr},
    OptionDef{Opt::CameraAddress, "Text9", "Ip Address:", K::Text, "Main", "Text9", ""},
    OptionDef{Opt::CameraPlugInLocation, "TextLocation", "ZKRV Plug in Software Location", K::Text, "Main", "TextLocation", nullptr},
    // Message mode (two groups of option buttons) and the layout switch, kept in "Options".
    OptionDef{Opt::StandardMessageBox, "OptMessages1", "Display Standard Message Box", K::Choice, "Options", "OptMessages1", "True"},
    OptionDef{Opt::SoftMessageWindow, "OptMessages2", "Display Soft Message Form", K::Choice, "Options", "OptMessages2", "False"},
    OptionDef{Opt::HardMessageWindow, "OptMessages3", "Display Hard Message Form", K::Choice, "Options", "OptMessages3", "False"},
    OptionDef{Opt::OnScreenMessagesOnly, "OptMessages4", "Display Messages on Screen Only and Do Not Display Message Boxes", K::Choice,
              "Options", "OptMessages4", "False"},
    OptionDef{Opt::KeepMessageFrame, "OptMessages5", "Keep Display Frame on Screen", K::Choice, "Options", "OptMessages5", "True"},
    OptionDef{Opt::HideMessageFrame, "OptMessages7", "Hide Display Frame after Message is Cleared", K::Choice, "Options", "OptMessages7",
              "False"},
    OptionDef{Opt::MessageHelp, "OptMessages8", "Help", K::Choice, "Options", "OptMessages8", "False"},
    OptionDef{Opt::RestoreSizeAfterMessage, "CheckHide", "Put Clock back to original Size after message is cleared", K::Check, "Options",
              "CheckHide", "0"},
    // The station's own switch.
    OptionDef{Opt::HoursAndMinutes, "CHourMin", "Display Totals in Hours and Minutes", K::Check, "Options", "CHourMin", "0"},
    // SQL server settings; the password is kept apart from them (SavedServerPassword).
    OptionDef{Opt::ServerUser, "Textq10", "User Name", K::Text, "Data", "L1", ""},
    OptionDef{Opt::ServerDatabase, "Textq14", "DB Name", K::Text, "Data", "L3", ""},
    OptionDef{Opt::ServerAddress, "Textq15", "IP Address", K::Text, "Data", "L4", ""},
    // Shared by all stations: maindata rows.
    OptionDef{Opt::ClockAudit, "Check30", "Enable Clock Audit", K::Shared, nullptr, nullptr, "0", 2, "Enable Audit"},
    OptionDef{Opt::PasswordToClock, "Check27", "Require a Password to Clock In && Out", K::Shared, nullptr, nullptr, "0", 4,
              "Password Clock In / Out"},
    OptionDef{Opt::PasswordToStart, "Check29", "Require a Password to Start Punch Clock", K::Shared, nullptr, nullptr, "0", 5,
              "Password to Start"},
    // Time synchronisation: row 1 of maindata; "checkbox28" is written but never read back.
    OptionDef{Opt::TimeSyncAtLaunch, "Check28", "Enable Set Time on launch from Remote Location", K::Shared, "Main", "checkbox28", "0", 1},
    OptionDef{Opt::TimeFromRemoteComputer, "Option1", "Set Time from Remote Computer", K::Choice, nullptr, nullptr, "False", 1},
    OptionDef{Opt::TimeFromInternet, "Option2", "Set Time From Internet", K::Choice, nullptr, nullptr, "True", 1},
    OptionDef{Opt::TimeSyncLocation, "Text3", "Enter Time Zone Offset #, Example: -8 Would be for Pacific Time Zone", K::Text, nullptr,
              nullptr, "", 1},
    // How long records are kept before Remove Old Records may take them, and the administrator's idle logout.
    OptionDef{Opt::KeepRecordsYears, "TextKeepYears", "Keep records for (years)", K::Text, "Main", "KeepRecordsYears", "3"},
    OptionDef{Opt::IdleMinutes, "TextIdleMinutes", "Log an idle administrator out after (minutes)", K::Text, "Main",
              "IdleMinutes", "10"},
};

// A key added to the key list without a row here, or a row without a key, stops the build.
static_assert(kOptions.size() == kOptionCount, "one table row per option key");

// Checked at compile time: def() and the constructor index the table by the key's number, so row i
// must hold key i.
constexpr bool inKeyOrder()
{
    for (size_t i = 0; i < kOptions.size(); ++i)
        if (kOptions[i].key != Opt(i))
            return false;
    return true;
}
static_assert(inKeyOrder(), "the table lists the options in the order of their keys");

// Option buttons that exclude each other.
const std::initializer_list<Opt> kGroups[] = {
    {Opt::StandardMessageBox, Opt::SoftMessageWindow, Opt::HardMessageWindow, Opt::OnScreenMessagesOnly},
    {Opt::KeepMessageFrame, Opt::HideMessageFrame},
    {Opt::TimeFromRemoteComputer, Opt::TimeFromInternet},
};

// Enum values count up from zero in key order, so this number is both the table row and the
// m_values slot.
int index(Opt key)
{
    return static_cast<int>(key);
}

// Choice options are kept as "True"/"False" and every other kind, Shared included, as "1"/"0";
// isOn accepts both forms.
QString onText(const OptionDef& def, bool on)
{
    if (def.kind == OptionKind::Choice)
        return on ? QStringLiteral("True") : QStringLiteral("False");
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

// Every slot starts at its default, so value() gives a usable text before load() runs.
Options::Options(SettingsStore& settings, SharedOptionStore* shared, QObject* parent)
    : QObject(parent), m_settings(settings), m_shared(shared)
{
    for (const OptionDef& def : kOptions)
        m_values[index(def.key)] = defaultOf(def);
}

std::span<const OptionDef> Options::table()
{
    return kOptions;
}

const OptionDef& Options::def(Opt key)
{
    return kOptions[index(key)];
}

// Linear, case-insensitive search of the table; e.g. "check1577" finds KeepMaximized.
const OptionDef* Options::find(QStringView control)
{
    for (const OptionDef& def : kOptions)
        if (control.compare(QLatin1String(def.control), Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

// Only two rows have a null default. ScannerLocation gets the ZKRVScan program path, and
// CameraPlugInLocation gets the program directory with a trailing slash.
QString Options::defaultOf(const OptionDef& def) const
{
    if (def.defaultValue)
        return QString::fromLatin1(def.defaultValue);
    if (def.key == Opt::ScannerLocation)
        return AppPaths::programPath(QStringLiteral("ZKRVScan"));
    return AppPaths::programDirectory() + QLatin1Char('/');  // TextLocation: the camera plug-in's directory
}

void Options::load()
{
    // One Burst around the loop: each row still emits changed(), but settled() comes once at the
    // end, and only if something was announced.
    const Burst burst(*this);
    for (const OptionDef& def : kOptions) {
        // Options with no section (the time sync choices and location) and Shared rows come from
        // maindata instead. That includes TimeSyncAtLaunch, even though it has a section.
        if (!def.section || def.kind == OptionKind::Shared)
            continue;
        const QString section = QString::fromLatin1(def.section);
        QString value = m_settings.read(section, QString::fromLatin1(def.settingsKey), defaultOf(def));
        // A check box value that is no number falls back to its default. E.g. "yes" for
        // BlockMoving (default "1") is stored as "1", and "2" also counts as on.
        if (def.kind == OptionKind::Check) {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            value = onText(def, ok ? n != 0 : defaultOf(def) == QLatin1String("1"));
        } else if (def.kind == OptionKind::Choice) {
            // "True" in any letter case becomes "True"; any other text becomes "False".
            value = onText(def, value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        }
        // An option switched off for this run stays off even when the stored value says on; only
        // store() for that key ends this.
        if (m_offForRun.contains(def.key))
            value = onText(def, false);
        m_values[index(def.key)] = value;
        announce(def.key);
    }
}

bool Options::loadShared()
{
    // The Burst is made before the checks, so an early return ends it without settled(), since
    // nothing was announced.
    const Burst burst(*this);
    if (!m_shared)
        return false;
    const auto names = m_shared->enabledOptionNames();
    const auto sync = m_shared->timeSync();
    // Both reads must succeed. On failure nothing is applied and the local copy keeps the last
    // values that were read.
    if (!names || !sync)
        return false;
    // The values are applied first, then copied locally so that a later start without the server
    // can use them.
    applyShared(*names, *sync);
    keepSharedCopy(*names, *sync);
    return true;
}

namespace {
// Settings section of the local copy. kCopyKeys hold, in order, the enabled names joined with '|',
// the sync flag as 1/0, the sync type and the location; keepSharedCopy and loadSharedCopy both
// index them by these positions.
const QString kSharedCopy = QStringLiteral("SharedOptionsCopy");
const QString kCopyKeys[] = {QStringLiteral("Enabled"), QStringLiteral("TimeSyncOn"), QStringLiteral("TimeSyncType"),
                             QStringLiteral("TimeSyncLocation")};
}  // namespace

void Options::applyShared(const QStringList& names, const SharedOptionStore::TimeSync& sync)
{
    for (const OptionDef& def : kOptions) {
        // Row 1 (time sync) goes through applyTimeSync instead. Another Shared row is on when its
        // Location text is among the enabled names, e.g. "Enable Audit" present sets ClockAudit to
        // "1".
        if (def.kind != OptionKind::Shared || def.mainDataId <= 1)
            continue;
        const bool on = names.contains(QLatin1String(def.mainDataLocation), Qt::CaseInsensitive);
        m_values[index(def.key)] = onText(def, on);
        announce(def.key);
    }
    applyTimeSync(sync.enabled, sync.type, sync.location);
}

// Written only where it changed: every load of the menu reads the rows.
void Options::keepSharedCopy(const QStringList& names, const SharedOptionStore::TimeSync& sync)
{
    // loadSharedCopy splits the joined names with SkipEmptyParts, so an empty list comes back as
    // no names.
    const QString values[] = {names.join(QLatin1Char('|')), sync.enabled ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(sync.type), sync.location};
    // Each of the four values is written only when its key is absent or holds a different text.
    for (int i = 0; i < 4; ++i)
        if (!m_settings.contains(kSharedCopy, kCopyKeys[i]) || m_settings.read(kSharedCopy, kCopyKeys[i]) != values[i])
            m_settings.write(kSharedCopy, kCopyKeys[i], values[i]);
}

bool Options::loadSharedCopy()
{
    // The names key marks that a copy was ever kept; the sync flag and type use readInt with a
    // fallback of 0.
    if (!m_settings.contains(kSharedCopy, kCopyKeys[0]))
        return false;
    const Burst burst(*this);
    const SharedOptionStore::TimeSync sync{m_settings.readInt(kSharedCopy, kCopyKeys[1], 0) == 1,
                                           m_settings.readInt(kSharedCopy, kCopyKeys[2], 0),
                                           m_settings.read(kSharedCopy, kCopyKeys[3])};
    applyShared(m_settings.read(kSharedCopy, kCopyKeys[0]).split(QLatin1Char('|'), Qt::SkipEmptyParts), sync);
    return true;
}

// When sync is off, only the flag changes, so the last type and location stay in the live values.
// Type 1 selects the remote computer and any other type selects the internet.
void Options::applyTimeSync(bool enabled, int type, const QString& location)
{
    m_values[index(Opt::TimeSyncAtLaunch)] = onText(def(Opt::TimeSyncAtLaunch), enabled);
    if (enabled) {
        m_values[index(Opt::TimeFromRemoteComputer)] = onText(def(Opt::TimeFromRemoteComputer), type == 1);
        m_values[index(Opt::TimeFromInternet)] = onText(def(Opt::TimeFromInternet), type != 1);
        m_values[index(Opt::TimeSyncLocation)] = location;
    }
    // All four are announced, even when only the flag changed.
    for (Opt key : {Opt::TimeSyncAtLaunch, Opt::TimeFromRemoteComputer, Opt::TimeFromInternet, Opt::TimeSyncLocation})
        announce(key);
}

QString Options::value(Opt key) const
{
    return m_values[index(key)];
}

bool Options::isOn(Opt key) const
{
    const QString v = value(key);
    return v == QLatin1String("1") || v == QLatin1String("True");
}

QString Options::text(Opt key) const
{
    return value(key);
}

// Text that is not an integer once trimmed gives the fallback, e.g. "" or "abc".
int Options::number(Opt key, int fallback) const
{
    bool ok = false;
    const int n = value(key).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

int Options::keptYears() const
{
    // E.g. "0" gives 1, "150" gives 99 and an empty text gives 3.
    return std::clamp(number(Opt::KeepRecordsYears, 3), 1, 99);
}

int Options::idleMinutes() const
{
    return std::clamp(number(Opt::IdleMinutes, 10), 1, 240);
}

// Outside a Burst, each change settles at once because endBurst sees depth 0. Inside one,
// settled() waits for the last Burst's destructor.
void Options::announce(Opt key)
{
    emit changed(key);
    m_unsettled = true;
    if (m_burstDepth == 0)
        endBurst();
}

// Called by a Burst's destructor, which drops one level, and by announce at depth 0. settled() is
// emitted only when no Burst remains and a change is pending.
void Options::endBurst()
{
    if (m_burstDepth > 0)
        --m_burstDepth;
    if (m_burstDepth > 0 || !m_unsettled)
        return;
    m_unsettled = false;
    emit settled();
}

// Text options cannot be switched off. The off value exists only in memory, and load() keeps it
// off until store() runs for the key.
void Options::switchOffForRun(Opt key)
{
    const OptionDef& d = def(key);
    if (d.kind == OptionKind::Text)
        return;
    m_offForRun.insert(key);
    m_values[index(key)] = onText(d, false);
    announce(key);
}

bool Options::store(const OptionDef& def, const QString& value)
{
    // Any explicit store ends the run's switch-off for the key. The live value changes before
    // either write, so it changes even when both writes fail.
    m_offForRun.remove(def.key);
    m_values[index(def.key)] = value;
    bool stored = true;
    if (def.kind == OptionKind::Shared && m_shared) {
        // Shared values arrive as "1"/"0" through onText.
        const bool on = value == QLatin1String("1");
        // Row 1 is switched on only together with its location (setTimeSync).
        if (def.mainDataId > 1 || !on)
            stored = m_shared->setEnabled(def.mainDataId, on);
    }
    // TimeSyncAtLaunch has both a maindata row and a section, so it passes both branches; the
    // result is false if either write failed.
    if (def.section)
        stored = m_settings.write(QString::fromLatin1(def.section), QString::fromLatin1(def.settingsKey), value) && stored;
    announce(def.key);
    return stored;
}

bool Options::setOn(Opt key, bool on)
{
    const OptionDef& d = def(key);
    if (d.kind == OptionKind::Text)
        return false;
    // Turning an option button on goes through select so that its group is cleared; turning one
    // off stores "False" for it alone.
    if (d.kind == OptionKind::Choice && on)
        return select(key);
    return store(d, onText(d, on));
}

bool Options::setText(Opt key, const QString& text)
{
    const OptionDef& d = def(key);
    if (d.kind != OptionKind::Text)
        return false;
    return store(d, text);
}

bool Options::select(Opt key)
{
    const OptionDef& chosen = def(key);
    if (chosen.kind != OptionKind::Choice)
        return false;
    // The Burst makes the whole group's stores end in one settled(). E.g. select(HideMessageFrame)
    // stores "False" for KeepMessageFrame, then "True" for HideMessageFrame.
    const Burst burst(*this);
    bool stored = true;
    for (const auto& group : kGroups) {
        if (std::find(group.begin(), group.end(), key) == group.end())
            continue;
        for (Opt other : group)
            if (other != key)
                stored = store(def(other), QStringLiteral("False")) && stored;
    }
    return store(chosen, QStringLiteral("True")) && stored;
}

bool Options::setTimeSync(int type, const QString& location)
{
    const Burst burst(*this);
    // The live values change even when there is no shared store or its write fails; the result
    // reports only the shared write.
    const bool stored = m_shared && m_shared->setTimeSync(type, location);
    applyTimeSync(true, type, location);
    return stored;
}
