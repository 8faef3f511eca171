#pragma once
#include "core/SharedOptionStore.h"

#include <QHash>
#include <array>
#include <QObject>
#include <QSet>
#include <QString>
#include <span>

class SettingsStore;

// Every option's key, named after its control; the table in Options.cpp lists them in this order.
#define CHRONIVO_OPTION_KEYS(X) \
    X(KeepMaximized) \
    X(DisableCtrlAltDelete) \
    X(SpanishText) \
    X(Camera) \
    X(StayOnTop) \
    X(LaunchAtStart) \
    X(PrintTimeCard) \
    X(EmployeesCheckHours) \
    X(OneClockButton) \
    X(BlockMoving) \
    X(RequireFingerprint) \
    X(HideHelpIcon) \
    X(EnableNotes) \
    X(AllUsersMayExit) \
    X(ShowCompanyText) \
    X(UseServer) \
    X(RequireBarcode) \
    X(BreakTracking) \
    X(Autostart) \
    X(CompanyText) \
    X(FontName) \
    X(FontSize) \
    X(MessageSeconds) \
    X(ScannerSeconds) \
    X(ScannerLocation) \
    X(CameraAddress) \
    X(CameraPlugInLocation) \
    X(StandardMessageBox) \
    X(SoftMessageWindow) \
    X(HardMessageWindow) \
    X(OnScreenMessagesOnly) \
    X(KeepMessageFrame) \
    X(HideMessageFrame) \
    X(MessageHelp) \
    X(RestoreSizeAfterMessage) \
    X(HoursAndMinutes) \
    X(ServerUser) \
    X(ServerDatabase) \
    X(ServerAddress) \
    X(ClockAudit) \
    X(PasswordToClock) \
    X(PasswordToStart) \
    X(TimeSyncAtLaunch) \
    X(TimeFromRemoteComputer) \
    X(TimeFromInternet) \
    X(TimeSyncLocation) \
    X(KeepRecordsYears) \
    X(IdleMinutes)

enum class Opt {
#define CHRONIVO_OPTION_ENUM(name) name,
    CHRONIVO_OPTION_KEYS(CHRONIVO_OPTION_ENUM)
#undef CHRONIVO_OPTION_ENUM
};
constexpr int kOptionCount = 0
#define CHRONIVO_OPTION_COUNT(name) +1
    CHRONIVO_OPTION_KEYS(CHRONIVO_OPTION_COUNT)
#undef CHRONIVO_OPTION_COUNT
    ;

enum class OptionKind {
    Check,   // check box kept as "0"/"1"
    Choice,  // option button kept as "True"/"False"
    Text,    // text box kept as typed
    Shared,  // check box kept in its maindata row
};

// One option of the main menu or the station: its control, caption, where it is kept and its default.
struct OptionDef {
    Opt key;
    const char* control;
    const char* caption;
    OptionKind kind;
    const char* section;  // settings section, or null when kept in maindata
    const char* settingsKey;
    const char* defaultValue;  // null: the default is computed (program paths)
    int mainDataId = 0;
    const char* mainDataLocation = nullptr;  // the row's Location text
};

// The live value of every option. The main menu's controls are views of it; the station and the other
// windows read it. Setting an option writes through at once to the settings store or its maindata row.
class Options : public QObject {
    Q_OBJECT
public:
    Options(SettingsStore& settings, SharedOptionStore* shared, QObject* parent = nullptr);

    static std::span<const OptionDef> table();
    static const OptionDef& def(Opt key);
    // The option shown by a control of that name (any letter case); null for other controls.
    static const OptionDef* find(QStringView control);

    // Reads every settings-kept option (defaults where a key is absent).
    void load();
    // Reads the maindata-kept options; false when the rows could not be read (values stay as they were).
    bool loadShared();
    // The maindata-kept options as the last loadShared read them, for a station that starts while its server
    // is away; false when none were ever read.
    bool loadSharedCopy();

    bool isOn(Opt key) const;
    QString text(Opt key) const;
    int number(Opt key, int fallback = 0) const;
    // "Keep records for" in whole years (1 to 99; 3 when it holds no number), and the idle logout in minutes
    // (1 to 240; 10 when it holds no number).
    int keptYears() const;
    int idleMinutes() const;

    // Write-through setters; false when the value could not be stored (the live value still changes).
    bool setOn(Opt key, bool on);
    bool setText(Opt key, const QString& text);
    // Selects one option button of a group and clears the others of the same group.
    bool select(Opt key);

    // The time synchronisation row (Check28, Option1/Option2, Text3).
    bool setTimeSync(int type, const QString& location);

    QString defaultOf(const OptionDef& def) const;

    // Off for the rest of the run without being stored; a later click on the option ends it.
    void switchOffForRun(Opt key);

    // Changes made while a Burst lives end in one settled() signal.
    class Burst {
    public:
        explicit Burst(Options& options) : m_options(options) { ++m_options.m_burstDepth; }
        ~Burst() { m_options.endBurst(); }
        Burst(const Burst&) = delete;
        Burst& operator=(const Burst&) = delete;

    private:
        Options& m_options;
    };

signals:
    // Every change of one option (views of the option follow it).
    void changed(Opt key);
    // Once after a burst of changes (windows lay themselves out again).
    void settled();

private:
    bool store(const OptionDef& def, const QString& value);
    void announce(Opt key);
    void applyTimeSync(bool enabled, int type, const QString& location);
    void endBurst();
    QString value(Opt key) const;

    void applyShared(const QStringList& names, const SharedOptionStore::TimeSync& sync);
    void keepSharedCopy(const QStringList& names, const SharedOptionStore::TimeSync& sync);
    SettingsStore& m_settings;
    SharedOptionStore* m_shared = nullptr;
    std::array<QString, kOptionCount> m_values;  // the stored text form of each option
    QSet<Opt> m_offForRun;
    int m_burstDepth = 0;
    bool m_unsettled = false;
};
