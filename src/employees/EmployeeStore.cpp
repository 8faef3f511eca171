/*
 * Reads and writes employees in usertable and keeps the data tied to a User ID in step with them.
 * save works in one write transaction: it hashes a new password first, takes the lock, checks the
 * row and the User ID, writes the row, moves clock and break records on a rename, updates the
 * server login and logs the change, then commits. Any failing step goes through abandon, which
 * rolls back and keeps the error. remove deletes a row the same way with its own log entry.
 */
#include "employees/EmployeeStore.h"

#include "employees/EmployeeChanges.h"

#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/ServerRoles.h"
#include "data/UserIds.h"

#include <QSqlRecord>

namespace {
// Empty boxes are stored as empty texts, not as nulls.
QString nonNull(const QString& text)
{
    // A null QString would bind as SQL NULL; the empty literal makes an empty box an empty text.
    return text.isNull() ? QStringLiteral("") : text;
}

QStringList textColumns()
{
    QStringList columns;
    for (const EmployeeField& f : Employee::textFields())
        columns << QLatin1String(f.column);
    return columns;
}

// Every written column but Passwordf, and the values of one employee in the same order.
QStringList writtenColumns()
{
    // The fixed columns after the text fields must follow the order of the values appended in
    // writtenValues; insert and update pair them by position.
    return textColumns()
        << QStringLiteral("UserKey") << QStringLiteral("AdminLevel") << QStringLiteral("Disabled") << QStringLiteral("PhotoEnabled")
        << QStringLiteral("PhotoDisplay") << QStringLiteral("SoundEnabled") << QStringLiteral("PhotoOnOff")
        << QStringLiteral("PhotoType");
}

QVariantList writtenValues(const Employee& e)
{
    QVariantList values;
    for (const EmployeeField& f : Employee::textFields())
        values << nonNull(e.text(f.column));
    bool whole = false;
    // A PhotoDisplay that is not a whole number, an empty one included, is written as a null
    // integer rather than 0.
    const int seconds = e.photoSeconds.trimmed().toInt(&whole);
    // UserKey is derived from the User ID on every write, so it stays in step with UserIDLogin; a
    // photo type left unset is saved as "True".
    values << UserIds::key(e.text("UserIDLogin")) << nonNull(e.adminLevel) << int(e.disabled) << int(e.photoEnabled)
           << (whole ? QVariant(seconds) : QVariant(QMetaType(QMetaType::Int))) << int(e.soundEnabled)
           << int(e.snapShots)
           << (e.jpeg.value_or(true) ? QStringLiteral("True") : QStringLiteral("False"));
    return values;
}

QString orEmpty(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

std::optional<QList<EmployeeStore::Entry>> EmployeeStore::list()
{
    // Each entry shows "LastName, FirstName", with null parts as empty texts; a failed query gives
    // nullopt rather than an empty list.
    const auto rows = m_db.rows(QStringLiteral("SELECT ID, FirstName, LastName FROM usertable ORDER BY LastName"));
    if (!rows)
        return std::nullopt;
    QList<Entry> entries;
    entries.reserve(rows->size());
    for (const QSqlRecord& r : *rows)
        entries.append({r.value(0).toInt(), orEmpty(r.value(2)) + QStringLiteral(", ") + orEmpty(r.value(1))});
    return entries;
}

std::optional<int> EmployeeStore::administratorCount()
{
    const auto n = m_db.scalar(QStringLiteral("SELECT count(*) FROM usertable WHERE AdminLevel = ?"),
                               {Employee::administratorLevel()});
    if (!n)
        return std::nullopt;
    return n->toInt();
}

std::optional<Employee> EmployeeStore::load(int id)
{
    // Values are read back by column name, so the order of this SELECT does not matter.
    const QString sql = QStringLiteral("SELECT ") + writtenColumns().join(QStringLiteral(", "))
        + QStringLiteral(", Passwordf FROM usertable WHERE ID = ?");
    const auto rows = m_db.rows(sql, {id});
    if (!rows)
        return std::nullopt;
    Employee e;
    // A missing row is not an error: it yields a default Employee whose id is not set, which
    // remove uses to tell that nothing was deleted.
    if (rows->isEmpty())
        return e;
    const QSqlRecord& r = rows->first();
    e.id = id;
    for (const EmployeeField& f : Employee::textFields())
        e.setText(f.column, orEmpty(r.value(QLatin1String(f.column))));
    e.adminLevel = orEmpty(r.value(QStringLiteral("AdminLevel")));
    // Disabled counts any nonzero value, while the other flags are set only by exactly 1.
    e.disabled = r.value(QStringLiteral("Disabled")).toInt() != 0;
    e.photoEnabled = r.value(QStringLiteral("PhotoEnabled")).toInt() == 1;
    e.photoSeconds = orEmpty(r.value(QStringLiteral("PhotoDisplay")));
    e.soundEnabled = r.value(QStringLiteral("SoundEnabled")).toInt() == 1;
    e.snapShots = r.value(QStringLiteral("PhotoOnOff")).toInt() == 1;
    const QString type = orEmpty(r.value(QStringLiteral("PhotoType")));
    // Any other stored type leaves jpeg unset, which writtenValues later saves as "True".
    if (type == QStringLiteral("True") || type == QStringLiteral("False"))
        e.jpeg = type == QStringLiteral("True");
    e.storedPassword = orEmpty(r.value(QStringLiteral("Passwordf")));
    return e;
}

std::optional<QStringList> EmployeeStore::userIds()
{
    QStringList ids;
    if (!m_db.forEachRow(QStringLiteral("SELECT UserIDLogin FROM usertable WHERE UserIDLogin IS NOT NULL"), {},
                         [&ids](const QSqlRecord& r) { ids << r.value(0).toString(); }))
        return std::nullopt;
    return ids;
}

EmployeeStore::Saved EmployeeStore::save(const Employee& e, const std::optional<QString>& password, const Editor& editor)
{
    // Hashed before the write lock is taken: hashing is slow on purpose.
    std::optional<QString> passwordf;
    // nullopt means keep the stored hash and leave Passwordf out of an update; an empty password
    // stores an empty Passwordf; anything else is hashed, and a failed hash ends the save before
    // the transaction begins.
    if (password) {
        passwordf = password->isEmpty() ? std::optional<QString>(QStringLiteral("")) : PasswordHash::hash(*password);
        if (!passwordf) {
            m_db.fail(QStringLiteral("The password could not be stored: there is not enough memory to hash it."));
            return Saved::Failed;
        }
    }
    if (!lockForSave())
        return abandon();
    const QString userId = e.text("UserIDLogin");
    QString storedId;
    std::optional<Employee> before;
    if (e.id != 0) {
        // Compared with the row as stored now, under the lock: another station may have changed it since
        // this form was loaded.
        const auto current = m_db.scalar(QStringLiteral("SELECT UserIDLogin FROM usertable WHERE ID = ?"), {e.id});
        if (!current)
            return abandon();
        // An invalid value means the query found no row with this ID.
        if (!current->isValid()) {
            m_db.fail(QStringLiteral("This User no longer exists: another station deleted it."));
            return abandon();
        }
        storedId = orEmpty(*current);
        before = load(e.id);
        if (!before)
            return abandon();
    }
    // The taken check runs for a new employee or whenever the ID text changes at all; it compares
    // by UserKey and skips this employee's own row.
    if (e.id == 0 || userId != storedId) {
        const auto taken = userIdTaken(userId, e.id);
        if (!taken)
            return abandon();
        if (*taken) {
            m_db.rollback();
            return Saved::IdInUse;
        }
    }
    // Leftover records are checked only when the key changes, so a change the key does not
    // register keeps this employee's own records without a check.
    if (e.id == 0 || UserIds::key(userId) != UserIds::key(storedId)) {
        // Records left by a deleted employee stay theirs: a new owner of the ID would inherit their hours
        // and their open record.
        const auto left = recordCounts(userId);
        if (!left)
            return abandon();
        // IdInUse and IdHasRecords roll back directly rather than through abandon; only the second
        // sets a message, giving both counts.
        if (left->clock + left->breaks > 0) {
            m_db.rollback();
            m_db.fail(QStringLiteral("This User ID still has %1 clock records and %2 break records of a deleted "
                                     "employee. Please choose another User ID.")
                          .arg(left->clock)
                          .arg(left->breaks));
            return Saved::IdHasRecords;
        }
    }
    // A new row gets the hash or an empty Passwordf; an update writes Passwordf only when a
    // password was given.
    const bool written = e.id == 0 ? insert(e, passwordf.value_or(QStringLiteral(""))) : update(e, passwordf);
    // The steps stop at the first failure: records move only for an existing employee whose ID
    // text changed, and the server login and log entry follow in the same transaction, with an
    // empty password text when the stored one is kept.
    if (!written || (e.id != 0 && storedId != userId && !moveRecords(e.id, storedId, userId, editor))
        || !updateServerLogin(e.id, userId, password.value_or(QString()))
        || !logChange(before ? &*before : nullptr, e, password, editor))
        return abandon();
    // A failed commit also goes through abandon, so the caller gets Failed with the commit's
    // error.
    return m_db.commit() ? Saved::Ok : abandon();
}

std::optional<EmployeeStore::RecordCounts> EmployeeStore::recordCounts(const QString& userId)
{
    // One row holds both counts, with the key bound once for each subquery; a failed or empty
    // result gives nullopt.
    const auto counts = m_db.rows(QStringLiteral("SELECT (SELECT count(*) FROM clocktable WHERE UserKey = ?), "
                                                 "(SELECT count(*) FROM BreakTable WHERE UserKey = ?)"),
                                  {UserIds::key(userId), UserIds::key(userId)});
    if (!counts || counts->isEmpty())
        return std::nullopt;
    return RecordCounts{counts->first().value(0).toInt(), counts->first().value(1).toInt()};
}

std::optional<EmployeeStore::RecordCounts> EmployeeStore::recordCountsOf(int id)
{
    const auto userId = m_db.scalar(QStringLiteral("SELECT UserIDLogin FROM usertable WHERE ID = ?"), {id});
    if (!userId)
        return std::nullopt;
    // An ID with no row gives zero counts rather than nullopt.
    return userId->isValid() ? recordCounts(userId->toString()) : RecordCounts{};
}

bool EmployeeStore::remove(int id, const Editor& editor)
{
    if (!m_db.beginWrite())
        return false;
    const auto gone = load(id);
    // Each step runs only if the one before succeeded; deleting a row that is already gone still
    // succeeds and logs nothing, since load left its id unset.
    bool ok = gone && m_db.run(QStringLiteral("DELETE FROM usertable WHERE ID = ?"), {id}) && updateServerLogin(id, {}, {});
    if (ok && gone->id != 0) {
        CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::DeleteEmployee, gone->text("UserIDLogin"), editor);
        log.detail = EmployeeChanges::name(*gone);
        ok = CorrectionsLog(m_db).write(log);
    }
    // abandon's result is dropped here; it serves only to roll back while keeping the error.
    if (!ok || !m_db.commit()) {
        abandon();
        return false;
    }
    return true;
}

CorrectionsLog::Entry EmployeeStore::logEntry(CorrectionsLog::Action action, const QString& userId, const Editor& editor)
{
    CorrectionsLog::Entry log;
    log.when = editor.when;
    log.admin = editor.admin;
    log.action = action;
    log.userId = userId;
    return log;
}

bool EmployeeStore::logChange(const Employee* before, const Employee& after, const std::optional<QString>& password,
                              const Editor& editor)
{
    const QString changes = EmployeeChanges::describe(before, after, password);
    // An edit that changed nothing writes no log entry, while an addition is always logged; the
    // detail reads "name added", then ": changes" when there are any.
    if (before && changes.isEmpty())
        return true;
    CorrectionsLog::Entry log = logEntry(before ? CorrectionsLog::Action::ChangeEmployee : CorrectionsLog::Action::AddEmployee,
                                         after.text("UserIDLogin"), editor);
    log.detail = EmployeeChanges::name(after) + (before ? QString() : QStringLiteral(" added"))
                 + (changes.isEmpty() ? QString() : QStringLiteral(": ") + changes);
    return CorrectionsLog(m_db).write(log);
}

bool EmployeeStore::updateServerLogin(int id, const QString& userId, const QString& password)
{
    // On a prepared server an administrator works under a login of their own, which follows the row in the
    // same transaction: made or changed with a new password, dropped with the level or the row.
    if (!m_db.preparedServer())
        return true;
    // A new row has no ID in the caller yet, so it is looked up by UserKey; this call must come
    // after the insert.
    QVariant rowId = id;
    if (id == 0) {
        const auto added =
            m_db.scalar(QStringLiteral("SELECT ID FROM usertable WHERE UserKey = ?"), {UserIds::key(userId)});
        if (!added)
            return false;
        rowId = *added;
    }
    return ServerRoles::updateAdminLogin(m_db, rowId, password);
}

bool EmployeeStore::lockForSave()
{
    if (!m_db.beginWrite())
        return false;
    // Two editors checking one new User ID must not both find it free: there is no row yet to lock.
    return m_db.engine() == Engine::Sqlite
        || m_db.direct(QStringLiteral("LOCK TABLE usertable IN SHARE ROW EXCLUSIVE MODE"));
}

std::optional<bool> EmployeeStore::userIdTaken(const QString& userId, int exceptId)
{
    // A new employee passes 0 as exceptId, so every other row with this key counts.
    const auto n = m_db.scalar(
        QStringLiteral("SELECT count(*) FROM usertable WHERE UserKey = ? AND ID <> ?"), {UserIds::key(userId), exceptId});
    if (!n)
        return std::nullopt;
    return n->toInt() > 0;
}

bool EmployeeStore::insert(const Employee& e, const QString& passwordf)
{
    const QStringList columns = writtenColumns() << QStringLiteral("Passwordf");
    QStringList marks;
    // One placeholder per column, Passwordf included last to match the value appended last.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return m_db.run(QStringLiteral("INSERT INTO usertable (") + columns.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    writtenValues(e) << passwordf);
}

bool EmployeeStore::update(const Employee& e, const std::optional<QString>& passwordf)
{
    QStringList columns = writtenColumns();
    QVariantList values = writtenValues(e);
    if (passwordf) {
        columns << QStringLiteral("Passwordf");
        values << *passwordf;
    }
    values << e.id;
    // Builds "SET a = ?, b = ? WHERE ID = ?", with the ID bound after all column values.
    if (!m_db.run(QStringLiteral("UPDATE usertable SET ") + columns.join(QStringLiteral(" = ?, "))
                      + QStringLiteral(" = ? WHERE ID = ?"),
                  values))
        return false;
    // No affected row means the row vanished after the checks; the message is set through
    // m_db.fail, whose result is returned.
    return m_db.rowsAffected() == 1
        || m_db.fail(QStringLiteral("This User no longer exists: another station deleted it."));
}

bool EmployeeStore::moveRecords(int id, const QString& from, const QString& to, const Editor& editor)
{
    // Records are matched like logins, without regard to case, unless an older database holds another
    // employee under the same User ID in another case: then only this employee's own form moves.
    const auto shared = userIdTaken(from, id);
    if (!shared)
        return false;
    // When another row shares the old ID in another case, rows match the old text exactly and bind
    // it; otherwise UserIds::match() is used with the old key bound.
    const QString match = *shared ? QStringLiteral("UserIDLogin = ?") : UserIds::match();
    int moved = 0;
    for (const char* table : {"clocktable", "BreakTable"}) {
        if (!m_db.run(QStringLiteral("UPDATE %1 SET UserIDLogin = ?, UserKey = ? WHERE ").arg(QLatin1String(table)) + match,
                      {to, UserIds::key(to), *shared ? from : UserIds::key(from)}))
            return false;
        // The total moved in both tables is logged as rowsRemoved on the Rename entry.
        moved += m_db.rowsAffected();
    }
    // The figures kept at a close follow the employee, or the close would no longer show them.
    if (!m_db.run(QStringLiteral("UPDATE payfigures SET UserIDLogin = ? WHERE UserIDLogin = ?"), {to, from}))
        return false;
    CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::Rename, from, editor);
    log.renamedTo = to;
    log.rowsRemoved = moved;
    return CorrectionsLog(m_db).write(log);
}

EmployeeStore::Saved EmployeeStore::abandon()
{
    // The error is read before the rollback and set again after it, so the reported reason is the
    // step that stopped the save.
    const QString reason = m_db.lastError();
    m_db.rollback();
    m_db.fail(reason);
    return Saved::Failed;
}
