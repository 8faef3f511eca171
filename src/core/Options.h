#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <span>

class SettingsStore;
class SharedOptionStore;

enum class OptionKind {
    Check,   // check box kept as "0"/"1"
    Choice,  // option button kept as "True"/"False"
    Text,    // text box kept as typed
    Shared,  // check box kept in its maindata row
};

// One option of the main menu or the station: its control, caption, where it is kept and its default.
struct OptionDef {
    const char* control;
    const char* caption;
    OptionKind kind;
    const char* section;  // settings section, or null when kept in maindata
    const char* key;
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
    static const OptionDef* find(QStringView control);

    // Reads every settings-kept option (defaults where a key is absent).
    void load();
    // Reads the maindata-kept options; false when the rows could not be read (values stay as they were).
    bool loadShared();

    bool isOn(QStringView control) const;
    QString text(QStringView control) const;
    int number(QStringView control, int fallback = 0) const;

    // Write-through setters; false when the value could not be stored (the live value still changes).
    bool setOn(QStringView control, bool on);
    bool setText(QStringView control, const QString& text);
    // Selects one option button of a group and clears the others of the same group.
    bool select(QStringView control);

    // The time synchronisation row (Check28, Option1/Option2, Text3).
    bool setTimeSync(int type, const QString& location);

    QString defaultOf(const OptionDef& def) const;

    // Off for the rest of the run without being stored; a later click on the option ends it.
    void switchOffForRun(QStringView control);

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
    void changed(const QString& control);
    // Once after a burst of changes (windows lay themselves out again).
    void settled();

private:
    bool store(const OptionDef& def, const QString& value);
    void announce(const char* control);
    void endBurst();
    QString value(QStringView control) const;

    SettingsStore& m_settings;
    SharedOptionStore* m_shared = nullptr;
    QHash<QString, QString> m_values;  // lower-cased control name -> stored text form
    QSet<QString> m_offForRun;
    int m_burstDepth = 0;
    bool m_unsettled = false;
};
