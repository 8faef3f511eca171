#pragma once
#include <QList>
#include <QString>

// The text form of the settings file: "[Section]" lines and "Key=value" lines. Names keep the case they
// were first written in and are looked up without regard to case. Backslash, CR and LF in values are
// escaped so that every value stays on one line.
class IniFile {
public:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    static IniFile parse(const QByteArray& text);
    QByteArray serialize() const;

    const QString* find(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);

private:
    QList<Section> m_sections;
};
