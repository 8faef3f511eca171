#include "data/MainDataRows.h"

#include "data/Database.h"

std::optional<QStringList> MainDataRows::enabledOptionNames()
{
    QSqlQuery* q = m_db.exec(QStringLiteral("SELECT Location FROM maindata WHERE ID > 1 AND Enabled = 1"));
    if (!q)
        return std::nullopt;
    QStringList names;
    while (q->next())
        names << q->value(0).toString();
    q->finish();
    return names;
}

bool MainDataRows::setEnabled(int rowId, bool on)
{
    return m_db.run(QStringLiteral("UPDATE maindata SET Enabled = ? WHERE ID = ?"), {on ? 1 : 0, rowId});
}

std::optional<SharedOptionStore::TimeSync> MainDataRows::timeSync()
{
    QSqlQuery* q = m_db.exec(QStringLiteral("SELECT Enabled, Type, Location FROM maindata WHERE ID = 1"));
    if (!q)
        return std::nullopt;
    TimeSync sync;
    if (q->next()) {
        sync.enabled = q->value(0).toInt() == 1;
        sync.type = q->value(1).toString().trimmed().toInt();
        sync.location = q->value(2).toString();
    }
    q->finish();
    return sync;
}

bool MainDataRows::setTimeSync(int type, const QString& location)
{
    return m_db.run(QStringLiteral("UPDATE maindata SET Location = ?, Enabled = 1, Type = ? WHERE ID = 1"),
                    {location, QString::number(type)});
}

bool MainDataRows::disableAll()
{
    return m_db.run(QStringLiteral("UPDATE maindata SET Enabled = 0"));
}
