#include "core/Options.h"

#include "core/AppPaths.h"
#include "core/SettingsStore.h"
#include "core/SharedOptionStore.h"

#include <array>

namespace {
using K = OptionKind;

// Every option once: control, caption, section, key, default. A null default is computed at run time.
const std::array kOptions{
    // Station options kept in "Main".
    OptionDef{"Check1577", "Keep Time Clock Maximized", K::Check, "Main", "Checkbox1577", "0"},
    OptionDef{"Check2", "Disable Ctrl Alt Delete", K::Check, "Main", "checkbox2", "0"},
    OptionDef{"Check22", "Spanish Text", K::Check, "Main", "checkbox22", "0"},
    OptionDef{"Check21", "Turn on Camera", K::Check, "Main", "checkbox21", "0"},
    OptionDef{"CheckOnTop", "Force Punch Clock to Stay on Top", K::Check, "Main", "checkbox4", "0"},
    OptionDef{"CheckStart", "Automatically Launch Punch Clock at Start Up", K::Check, "Main", "checkboxstart", "1"},
    OptionDef{"Check11", "Allow Users to Print Time Card", K::Check, "Main", "checkbox11", "0"},
    OptionDef{"Check17", "Allow Employees to Check Total hours Worked", K::Check, "Main", "checkbox17", "0"},
    OptionDef{"Check3", "Show One Icon for Clock In / Out", K::Check, "Main", "checkbox3", "0"},
    OptionDef{"Check97", "Block Users from moving the Clock", K::Check, "Main", "checkbox97", "1"},
    OptionDef{"CheckPrint", "Require a Finger Print to Clock In && Out", K::Check, "Main", "CheckboxPrint", "0"},
    OptionDef{"CheckHelp", "Hide Help Icon", K::Check, "Main", "checkboxhelp", "0"},
    OptionDef{"CheckData", "Enable Notes", K::Check, "Main", "CheckData", "0"},
    OptionDef{"Check10", "Allow all users to exit the Application", K::Check, "Main", "checkbox10", "0"},
    OptionDef{"Check19", "Company Name or other Text to display on Screen", K::Check, "Main", "checkbox19", "0"},
    OptionDef{"Check20", "Use SQL DB", K::Check, "Main", "checkbox20", "0"},
    OptionDef{"Check127", "Require a Barcode to Clock In && Out", K::Check, "Main", "checkbox127", "0"},
    OptionDef{"Check9727", "Enable Break Tracking", K::Check, "Main", "Check9727", "0"},
    // Text boxes kept in "Main".
    OptionDef{"Text8", "Company Name or other Text to display on Screen", K::Text, "Main", "form5text8", ""},
    OptionDef{"TextFontName", "Font Name", K::Text, "Main", "textfontname", "Verdana"},
    OptionDef{"TextFontSize", "Font Size", K::Text, "Main", "textfontsize", "12"},
    OptionDef{"TextDisplayCount",
              "EnterThe Number of Seconds to wait before automattically clearing the message. (Enter 0 to never "
              "clear messages)",
              K::Text, "Main", "TextDisplayCount", "15"},
    OptionDef{"TextWait", "Number of seconds to display scanner:", K::Text, "Main", "form5textwait", "5"},
    OptionDef{"TextPrint", "Location of Finger Print Scanner Plug install location:", K::Text, "Main",
              "form5textPrint", nullptr},
    OptionDef{"Text9", "Ip Address:", K::Text, "Main", "Text9", ""},
    OptionDef{"TextLocation", "ZKRV Plug in Software Location", K::Text, "Main", "TextLocation", nullptr},
    // Message mode (two groups of option buttons) and the layout switch, kept in "Options".
    OptionDef{"OptMessages1", "Display Standard Message Box", K::Choice, "Options", "OptMessages1", "True"},
    OptionDef{"OptMessages2", "Display Soft Message Form", K::Choice, "Options", "OptMessages2", "False"},
    OptionDef{"OptMessages3", "Display Hard Message Form", K::Choice, "Options", "OptMessages3", "False"},
    OptionDef{"OptMessages4", "Disply Messages on Screen Only and Do Not Display Message Boxes", K::Choice,
              "Options", "OptMessages4", "False"},
    OptionDef{"OptMessages5", "Keep Display Frame on Screen", K::Choice, "Options", "OptMessages5", "True"},
    OptionDef{"OptMessages7", "Hide Display Frame  after Message is Cleared", K::Choice, "Options", "OptMessages7",
              "False"},
    OptionDef{"OptMessages8", "Help", K::Choice, "Options", "OptMessages8", "False"},
    OptionDef{"CheckHide", "Put Clock back to oringirall Size after message is cleared", K::Check, "Options",
              "CheckHide", "0"},
    // The station's own switch.
    OptionDef{"CHourMin", "Display Totals in Hours and Minutes", K::Check, "Options", "CHourMin", "0"},
    // SQL server settings; the password is kept scrambled and handled by the connection code.
    OptionDef{"Textq10", "User Name", K::Text, "Data", "L1", ""},
    OptionDef{"Textq14", "DB Name", K::Text, "Data", "L3", ""},
    OptionDef{"Textq15", "IP Address", K::Text, "Data", "L4", ""},
    // Shared by all stations: maindata rows.
    OptionDef{"Check30", "Enable Clock Audit", K::Shared, nullptr, nullptr, "0", 2, "Enable Audit"},
    OptionDef{"Check27", "Require a Password to Clock In && Out", K::Shared, nullptr, nullptr, "0", 4,
              "Password Clock In / Out"},
    OptionDef{"Check29", "Require a Password to Start Punch Clock", K::Shared, nullptr, nullptr, "0", 5,
              "Password to Start"},
    // Time synchronisation: row 1 of maindata; "checkbox28" is written but never read back.
    OptionDef{"Check28", "Enable Set Time on launch from Remote Location", K::Shared, "Main", "checkbox28", "0", 1},
    OptionDef{"Option1", "Set Time from Remote Computer", K::Choice, nullptr, nullptr, "False", 1},
    OptionDef{"Option2", "Set Time From Internet", K::Choice, nullptr, nullptr, "True", 1},
    OptionDef{"Text3", "Enter Time Zone Off Set #, Example: -8 Would be for Pacific Time Zone", K::Text, nullptr,
              nullptr, "", 1},
};

// Option buttons that exclude each other.
const std::array<std::array<const char*, 4>, 3> kGroups{{
    {"OptMessages1", "OptMessages2", "OptMessages3", "OptMessages4"},
    {"OptMessages5", "OptMessages7", nullptr, nullptr},
    {"Option1", "Option2", nullptr, nullptr},
}};

QString lower(QStringView s)
{
    return s.toString().toLower();
}

QString key(const OptionDef& def)
{
    return QString::fromLatin1(def.control).toLower();
}

QString onText(const OptionDef& def, bool on)
{
    if (def.kind == OptionKind::Choice)
        return on ? QStringLiteral("True") : QStringLiteral("False");
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

Options::Options(SettingsStore& settings, SharedOptionStore* shared, QObject* parent)
    : QObject(parent), m_settings(settings), m_shared(shared)
{
    for (const OptionDef& def : kOptions)
        m_values.insert(key(def), defaultOf(def));
}

std::span<const OptionDef> Options::table()
{
    return kOptions;
}

const OptionDef* Options::find(QStringView control)
{
    for (const OptionDef& def : kOptions)
        if (control.compare(QLatin1String(def.control), Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

QString Options::defaultOf(const OptionDef& def) const
{
    if (def.defaultValue)
        return QString::fromLatin1(def.defaultValue);
    if (qstrcmp(def.control, "TextPrint") == 0)
        return AppPaths::programPath(QStringLiteral("ZKRVScan"));
    return AppPaths::programDirectory() + QLatin1Char('/');  // TextLocation: the camera plug-in's directory
}

void Options::load()
{
    const Burst burst(*this);
    for (const OptionDef& def : kOptions) {
        if (!def.section || def.kind == OptionKind::Shared)
            continue;
        const QString section = QString::fromLatin1(def.section);
        QString value = m_settings.read(section, QString::fromLatin1(def.key), defaultOf(def));
        if (def.kind == OptionKind::Check) {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            value = onText(def, ok ? n != 0 : defaultOf(def) == QLatin1String("1"));
        } else if (def.kind == OptionKind::Choice) {
            value = onText(def, value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        }
        if (m_offForRun.contains(key(def)))
            value = onText(def, false);
        m_values.insert(key(def), value);
        announce(def.control);
    }
}

bool Options::loadShared()
{
    const Burst burst(*this);
    if (!m_shared)
        return false;
    const auto names = m_shared->enabledOptionNames();
    const auto sync = m_shared->timeSync();
    if (!names || !sync)
        return false;
    for (const OptionDef& def : kOptions) {
        if (def.kind != OptionKind::Shared || def.mainDataId <= 1)
            continue;
        const bool on = names->contains(QLatin1String(def.mainDataLocation), Qt::CaseInsensitive);
        m_values.insert(key(def), onText(def, on));
        announce(def.control);
    }
    m_values.insert(QStringLiteral("check28"), onText(*find(u"Check28"), sync->enabled));
    if (sync->enabled) {
        m_values.insert(QStringLiteral("option1"), onText(*find(u"Option1"), sync->type == 1));
        m_values.insert(QStringLiteral("option2"), onText(*find(u"Option2"), sync->type != 1));
        m_values.insert(QStringLiteral("text3"), sync->location);
    }
    for (const char* control : {"Check28", "Option1", "Option2", "Text3"})
        announce(control);
    return true;
}

QString Options::value(QStringView control) const
{
    return m_values.value(lower(control));
}

bool Options::isOn(QStringView control) const
{
    const QString v = value(control);
    return v == QLatin1String("1") || v == QLatin1String("True");
}

QString Options::text(QStringView control) const
{
    return value(control);
}

int Options::number(QStringView control, int fallback) const
{
    bool ok = false;
    const int n = value(control).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

void Options::announce(const char* control)
{
    emit changed(QString::fromLatin1(control));
    m_unsettled = true;
    if (m_burstDepth == 0)
        endBurst();
}

void Options::endBurst()
{
    if (m_burstDepth > 0)
        --m_burstDepth;
    if (m_burstDepth > 0 || !m_unsettled)
        return;
    m_unsettled = false;
    emit settled();
}

void Options::switchOffForRun(QStringView control)
{
    const OptionDef* def = find(control);
    if (!def || def->kind == OptionKind::Text)
        return;
    m_offForRun.insert(key(*def));
    m_values.insert(key(*def), onText(*def, false));
    announce(def->control);
}

bool Options::store(const OptionDef& def, const QString& value)
{
    m_offForRun.remove(key(def));
    m_values.insert(key(def), value);
    bool stored = true;
    if (def.kind == OptionKind::Shared && m_shared) {
        const bool on = value == QLatin1String("1");
        // Row 1 is switched on only together with its location (setTimeSync).
        if (def.mainDataId > 1 || !on)
            stored = m_shared->setEnabled(def.mainDataId, on);
    }
    if (def.section)
        stored = m_settings.write(QString::fromLatin1(def.section), QString::fromLatin1(def.key), value) && stored;
    announce(def.control);
    return stored;
}

bool Options::setOn(QStringView control, bool on)
{
    const OptionDef* def = find(control);
    if (!def || def->kind == OptionKind::Text)
        return false;
    if (def->kind == OptionKind::Choice && on)
        return select(control);
    return store(*def, onText(*def, on));
}

bool Options::setText(QStringView control, const QString& text)
{
    const OptionDef* def = find(control);
    if (!def || def->kind != OptionKind::Text)
        return false;
    return store(*def, text);
}

bool Options::select(QStringView control)
{
    const OptionDef* chosen = find(control);
    if (!chosen || chosen->kind != OptionKind::Choice)
        return false;
    const Burst burst(*this);
    bool stored = true;
    for (const auto& group : kGroups) {
        const bool inGroup = std::any_of(group.begin(), group.end(), [&](const char* name) {
            return name && qstrcmp(name, chosen->control) == 0;
        });
        if (!inGroup)
            continue;
        for (const char* name : group)
            if (name && qstrcmp(name, chosen->control) != 0)
                stored = store(*find(QString::fromLatin1(name)), QStringLiteral("False")) && stored;
    }
    return store(*chosen, QStringLiteral("True")) && stored;
}

bool Options::setTimeSync(int type, const QString& location)
{
    const Burst burst(*this);
    const bool stored = m_shared && m_shared->setTimeSync(type, location);
    m_values.insert(QStringLiteral("check28"), QStringLiteral("1"));
    m_values.insert(QStringLiteral("option1"), onText(*find(u"Option1"), type == 1));
    m_values.insert(QStringLiteral("option2"), onText(*find(u"Option2"), type != 1));
    m_values.insert(QStringLiteral("text3"), location);
    for (const char* control : {"Check28", "Option1", "Option2", "Text3"})
        announce(control);
    return stored;
}
