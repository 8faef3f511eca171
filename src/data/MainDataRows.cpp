/*
 * Serves SharedOptionStore from the maindata table. The row with ID 1 holds the time sync
 * (Enabled, Type, Location), and rows above ID 1 are options named by their Location.
 */
#include "data/MainDataRows.h"

#include "data/Database.h"

std::optional<QStringList> MainDataRows::enabledOptionNames()
{
    // Option names are the Location of each enabled row above ID 1.
    const auto rows = m_db.rows(QStringLiteral("SELECT Location FROM maindata WHERE ID > 1 AND Enabled = 1"));
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (const QSqlRecord& r : *rows)
        names << r.value(0).toString();
    return names;
}

bool MainDataRows::setEnabled(int rowId, bool on)
{
    return m_db.run(QStringLiteral("UPDATE maindata SET Enabled = ? WHERE ID = ?"), {on ? 1 : 0, rowId});
}

std::optional<SharedOptionStore::TimeSync> MainDataRows::timeSync()
{
    const auto rows = m_db.rows(QStringLiteral("SELECT Enabled, Type, Location FROM maindata WHERE ID = 1"));
    if (!rows)
        return std::nullopt;
    TimeSync sync;
    // With no row 1 the default TimeSync is returned. Type is kept as text, so it is trimmed
    // before toInt, and non-digits give 0.
    if (!rows->isEmpty()) {
        const QSqlRecord& r = rows->first();
        sync.enabled = r.value(0).toInt() == 1;
        sync.type = r.value(1).toString().trimmed().toInt();
        sync.location = r.value(2).toString();
    }
    return sync;
}

bool MainDataRows::setTimeSync(int type, const QString& location)
{
    // Saving a time sync also enables it; the type is stored as its digits.
    return m_db.run(QStringLiteral("UPDATE maindata SET Location = ?, Enabled = 1, Type = ? WHERE ID = 1"),
                    {location, QString::number(type)});
}

