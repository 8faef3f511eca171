/*
 * Reads and writes the settings text as ordered sections of ordered key and value pairs. parse()
 * merges repeated sections and keys case-insensitively, and the last value wins. serialize()
 * writes everything back with values escaped, and find() and set() work by name without regard to
 * case.
 */
#include "core/IniFile.h"

namespace {
QString escape(const QString& value)
{
    // Backslash gets its own escape, so a literal backslash followed by n cannot be read back as a
    // line break.
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        // Only n and r stand for line breaks; any other escaped character stands for itself, so a
        // doubled backslash gives one. A lone backslash at the very end is kept as it is.
        out += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('r') ? QChar(u'\r') : next;
    }
    return out;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
}  // namespace

IniFile IniFile::parse(const QByteArray& text)
{
    IniFile ini;
    Section* current = nullptr;
    const QString all = QString::fromUtf8(text);
    // Splitting at LF and dropping a CR at each line end reads files written with either line
    // ending.
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).toString();
            current = nullptr;
            // A header whose name matches an earlier section, ignoring case, reopens that section,
            // so its lines are merged there.
            for (Section& s : ini.m_sections)
                if (same(s.name, name))
                    current = &s;
            if (!current) {
                ini.m_sections.append(Section{name, {}});
                current = &ini.m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A key line before any section, or with nothing before '=', is skipped. Everything after
        // the first '=' is the value, including any further '='.
        if (!current || eq <= 0)
            continue;  // lines we cannot place are dropped, never fatal
        const QString key = line.left(eq).toString();
        const QString value = unescape(line.mid(eq + 1));
        bool replaced = false;
        // A repeated key overwrites the value in place, so the last one in the file wins and the
        // first spelling of the key stays.
        for (Entry& e : current->entries)
            if (same(e.key, key)) {
                e.value = value;
                replaced = true;
            }
        if (!replaced)
            current->entries.append(Entry{key, value});
    }
    return ini;
}

QByteArray IniFile::serialize() const
{
    QString out;
    for (const Section& s : m_sections) {
        out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Entry& e : s.entries)
            out += e.key + QLatin1Char('=') + escape(e.value) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

const QString* IniFile::find(const QString& section, const QString& key) const
{
    for (const Section& s : m_sections) {
        if (!same(s.name, section))
            continue;
        for (const Entry& e : s.entries)
            if (same(e.key, key))
                return &e.value;
    }
    return nullptr;
}

void IniFile::set(const QString& section, const QString& key, const QString& value)
{
    for (Section& s : m_sections) {
        if (!same(s.name, section))
            continue;
        for (Entry& e : s.entries)
            if (same(e.key, key)) {
                e.value = value;
                return;
            }
        s.entries.append(Entry{key, value});
        return;
    }
    m_sections.append(Section{section, {Entry{key, value}}});
}
