#include "data/RecordJournal.h"

#include "data/Database.h"

namespace {
// The journal's columns a trigger fills, and the record's it takes them from.
const QString kColumns = QStringLiteral(
    "WrittenAt, WrittenBy, Action, TableName, RecordID, UserIDLogin, RowDate, ClockedIn, ClockedOut, TotalClock, "
    "MiscData");

QString values(const QString& row)
{
    return QStringLiteral("%1.ID, %1.UserIDLogin, %1.RowDate, %1.ClockedIn, %1.ClockedOut, %1.TotalClock, %1.MiscData")
        .arg(row);
}

// When an entry is written, by the database's own clock.
QString now(Engine engine)
{
    return engine == Engine::Sqlite ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now')")
                                    : QStringLiteral("date_trunc('milliseconds', now())");
}

// What a change touched of the values the journal keeps; a change of a note or a key alone is not journaled.
// Not the ID, which nothing changes: a server could not widen a column a trigger's condition names.
QString changed()
{
    QStringList parts;
    for (const char* c : {"UserIDLogin", "RowDate", "ClockedIn", "ClockedOut", "TotalClock", "MiscData"})
        parts << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(QLatin1String(c));
    return parts.join(QStringLiteral(" OR "));
}

// Three triggers per table on the file, which calls the program's function for the administrator at work.
QStringList fileTriggers(const QString& table)
{
    const QString name = table.toLower();
    const auto trigger = [&](const QString& op, const QString& action, const QString& row, const QString& when) {
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_journal_%2 AFTER %3 ON %4%5 BEGIN INSERT INTO "
                              "recordjournal (%6) VALUES (%9, chronivo_actor(), '%7', '%1', %8); END")
            .arg(name, op.toLower(), op, table, when, kColumns, action, values(row), now(Engine::Sqlite));
    };
    return {trigger(QStringLiteral("INSERT"), QStringLiteral("Insert"), QStringLiteral("NEW"), QString()),
            trigger(QStringLiteral("UPDATE"), QStringLiteral("Update"), QStringLiteral("NEW"),
                    QStringLiteral(" WHEN ") + changed()),
            trigger(QStringLiteral("DELETE"), QStringLiteral("Delete"), QStringLiteral("OLD"), QString())};
}

// One function on the server for both tables; the administrator at work is the session's setting, else its login.
QStringList serverTriggers(const QString& schema)
{
    const auto insert = [](const QString& row) {
        return QStringLiteral("INSERT INTO recordjournal (%1) VALUES (%2, COALESCE(NULLIF(current_setting('chronivo.actor', "
                              "true), ''), session_user), initcap(TG_OP), lower(TG_TABLE_NAME), %3);")
            .arg(kColumns, now(Engine::Postgres), values(row));
    };
    QStringList statements{
        QStringLiteral("CREATE OR REPLACE FUNCTION chronivo_journal() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
                       "SET search_path = %1, pg_temp AS $f$ BEGIN IF TG_OP = 'DELETE' THEN %2 ELSE %3 END IF; RETURN "
                       "NULL; END $f$")
            .arg(schema, insert(QStringLiteral("OLD")), insert(QStringLiteral("NEW")))};
    for (const QString& table : {QStringLiteral("clocktable"), QStringLiteral("BreakTable")}) {
        const QString name = table.toLower();
        statements << QStringLiteral("DROP TRIGGER IF EXISTS %1_journal ON %2").arg(name, table)
                   << QStringLiteral("DROP TRIGGER IF EXISTS %1_journal_update ON %2").arg(name, table)
                   << QStringLiteral("CREATE TRIGGER %1_journal AFTER INSERT OR DELETE ON %2 FOR EACH ROW EXECUTE "
                                     "FUNCTION chronivo_journal()")
                          .arg(name, table)
                   << QStringLiteral("CREATE TRIGGER %1_journal_update AFTER UPDATE ON %2 FOR EACH ROW WHEN (%3) "
                                     "EXECUTE FUNCTION chronivo_journal()")
                          .arg(name, table, changed().replace(QStringLiteral(" IS NOT "),
                                                              QStringLiteral(" IS DISTINCT FROM ")));
    }
    return statements;
}
}  // namespace

namespace RecordJournal {

QString tableName()
{
    return QStringLiteral("recordjournal");
}

QStringList triggerStatements(Engine engine, const QString& schema)
{
    if (engine == Engine::Postgres)
        return serverTriggers(schema);
    return fileTriggers(QStringLiteral("clocktable")) + fileTriggers(QStringLiteral("BreakTable"));
}

bool startWithRecords(Database& db)
{
    const auto any = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM recordjournal LIMIT 1) j"));
    if (!any)
        return false;
    if (any->toInt() > 0)
        return true;
    for (const QString& table : {QStringLiteral("clocktable"), QStringLiteral("BreakTable")})
        if (!db.direct(QStringLiteral("INSERT INTO recordjournal (%1) SELECT %2, '', 'Baseline', '%3', %4 FROM %5 r "
                                      "ORDER BY r.ID")
                           .arg(kColumns, now(db.engine()), table.toLower(), values(QStringLiteral("r")), table)))
            return false;
    return true;
}

}  // namespace RecordJournal
