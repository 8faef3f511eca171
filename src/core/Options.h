#pragma once
#include <QHash>
#include <array>
#include <QObject>
#include <QSet>
#include <QString>
#include <span>

class SettingsStore;
class SharedOptionStore;

// Every option's key, named after its control; the table in Options.cpp lists them in this order.
#define CHRONIVO_OPTION_KEYS(X) \
    X(Check1577) \
    X(Check2) \
    X(Check22) \
    X(Check21) \
    X(CheckOnTop) \
    X(CheckStart) \
    X(Check11) \
    X(Check17) \
    X(Check3) \
    X(Check97) \
    X(CheckPrint) \
    X(CheckHelp) \
    X(CheckData) \
    X(Check10) \
    X(Check19) \
    X(Check20) \
    X(Check127) \
    X(Check9727) \
    X(CheckAutostart) \
    X(Text8) \
    X(TextFontName) \
    X(TextFontSize) \
    X(TextDisplayCount) \
    X(TextWait) \
    X(TextPrint) \
    X(Text9) \
    X(TextLocation) \
    X(OptMessages1) \
    X(OptMessages2) \
    X(OptMessages3) \
    X(OptMessages4) \
    X(OptMessages5) \
    X(OptMessages7) \
    X(OptMessages8) \
    X(CheckHide) \
    X(CHourMin) \
    X(Textq10) \
    X(Textq14) \
    X(Textq15) \
    X(Check30) \
    X(Check27) \
    X(Check29) \
    X(Check28) \
    X(Option1) \
    X(Option2) \
    X(Text3)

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

    bool isOn(Opt key) const;
    QString text(Opt key) const;
    int number(Opt key, int fallback = 0) const;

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

    SettingsStore& m_settings;
    SharedOptionStore* m_shared = nullptr;
    std::array<QString, kOptionCount> m_values;  // the stored text form of each option
    QSet<Opt> m_offForRun;
    int m_burstDepth = 0;
    bool m_unsettled = false;
};
