// A clock in followed by a clock out through the station's own path (no window, no password), next to
// the same statements run raw on the same engine in the same run.
#include "BenchDatabase.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "station/PunchClock.h"

#include <QSqlQuery>

#include <chrono>
#include <benchmark/benchmark.h>

namespace {
// The number of employees that addBenchEmployees creates, and the number of logins the iterations
// cycle through.
constexpr int kEmployees = 200;

QString login(int i)
{
    // The login wraps every 200 iterations: i = 205 gives emp5, the same employee as i = 5.
    return QStringLiteral("emp%1").arg(i % kEmployees);
}

// Each iteration clocks one employee in and then out again, so when the login comes round again
// 200 iterations later, that employee has no open record left.
void PunchInOut(benchmark::State& state, Engine engine)
{
    BenchDatabase bench(engine);
    if (!bench.ok() || !addBenchEmployees(bench.db(), kEmployees)) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    SystemClock clock;
    // The punch path under test, on the same connection the employees were added to.
    PunchClock punches(bench.db(), clock);
    std::int64_t i = 0;
    for (auto _ : state) {
        const QString id = login(static_cast<int>(i++));
        // Short-circuits: the clock out is not tried when the clock in is not Done, and either
        // refusal ends the run with the punch clock's own error.
        if (punches.run(PunchKind::ClockIn, id, std::nullopt, QString()).result != PunchResult::Done
            || punches.run(PunchKind::ClockOut, id, std::nullopt, QString()).result != PunchResult::Done) {
            state.SkipWithError(punches.lastError().toUtf8().constData());
            break;
        }
    }
}

// The statements of one clock in and one clock out, prepared once and run directly on the connection: on
// the embedded file the transaction's statements, on a server the one statement a punch is there.
class RawStatements {
public:
    // On PostgreSQL only the two server statements are prepared before returning, and the six
    // embedded statements stay unprepared; on the embedded file it is the other way round.
    explicit RawStatements(Database& db) : m_db(db)
    {
        const bool pg = db.engine() == Engine::Postgres;
        if (pg) {
            // The same statement text the punch path sends, so the raw side differs only in
            // skipping the rest of the punch path.
            prepare(m_serverIn, PunchStatements::statement(PunchKind::ClockIn));
            prepare(m_serverOut, PunchStatements::statement(PunchKind::ClockOut));
            return;
        }
        // First step of the embedded transaction: the employee's display text, only for an account
        // that is not disabled.
        prepare(m_employee, pg ? "SELECT DisplayText FROM usertable WHERE UserKey = ? AND Disabled = 0 FOR UPDATE"
                               : "SELECT DisplayText FROM usertable WHERE UserKey = ? AND Disabled = 0");
        // The open-record count is read and thrown away: only the cost of the read is measured,
        // not its answer.
        prepare(m_open, "SELECT count(*) FROM clocktable WHERE UserKey = ? AND ClockedOut IS NULL");
        prepare(m_insert, "INSERT INTO clocktable (ClockedIn, RowDate, UserIDLogin, UserKey, NoteData) VALUES (?, ?, ?, ?, ?)");
        // Closes every open record of the user at once, with an empty note.
        prepare(m_close, "UPDATE clocktable SET ClockedOut = ?, NoteDataOut = ? WHERE UserKey = ? AND ClockedOut IS NULL");
        // Rows already closed but not yet given a total, which includes the one just closed.
        prepare(m_untotalled, "SELECT ID, ClockedIn, ClockedOut FROM clocktable WHERE UserKey = ? AND ClockedOut "
                              "IS NOT NULL AND TotalClock IS NULL");
        prepare(m_total, "UPDATE clocktable SET TotalClock = ? WHERE ID = ?");
    }

    // The server path is a single statement built from PunchStatements::values; the embedded path
    // is BEGIN IMMEDIATE, the two reads, the insert and COMMIT, stopping at the first step that
    // fails.
    bool in(const QString& id, const QDateTime& now)
    {
        if (m_db.engine() == Engine::Postgres)
            return read(m_serverIn, PunchStatements::values(m_db, PunchKind::ClockIn, id, {}, now));
        return begin() && read(m_employee, {id}) && read(m_open, {id})
               && run(m_insert, {m_db.instant(now), m_db.day(now.date()), id, id, QString()}) && commit();
    }

    // Same shape as in, but after closing the open record it computes and writes the total of
    // every closed, untotalled row before committing.
    bool out(const QString& id, const QDateTime& now)
    {
        if (m_db.engine() == Engine::Postgres)
            return read(m_serverOut, PunchStatements::values(m_db, PunchKind::ClockOut, id, {}, now));
        if (!begin() || !read(m_employee, {id}) || !read(m_open, {id})
            || !run(m_close, {m_db.instant(now), QString(), id}))
            return false;
        // Bound and run by hand rather than through read, because the rows have to be kept and not
        // just stepped over.
        bind(m_untotalled, {id});
        if (!m_untotalled.exec())
            return false;
        // The totals are gathered first and the select finished before any update runs, so no
        // update is sent while that select is still being stepped on the same connection.
        QList<std::pair<QVariant, qint64>> totals;
        while (m_untotalled.next())
            totals.append({m_untotalled.value(0), DateText::minuteBoundaries(Database::toInstant(m_untotalled.value(1)),
                                                                              Database::toInstant(m_untotalled.value(2)))});
        m_untotalled.finish();
        for (const auto& [rowId, minutes] : totals)
            if (!run(m_total, {static_cast<int>(minutes), rowId}))
                return false;
        return commit();
    }

private:
    void prepare(QSqlQuery& q, const char* sql) { prepare(q, QString::fromLatin1(sql)); }
    // A fresh query on the benchmark's connection; forward-only, so the driver does not keep read
    // rows for scrolling back.
    void prepare(QSqlQuery& q, const QString& sql)
    {
        q = QSqlQuery(m_db.connection());
        q.setForwardOnly(true);
        q.prepare(sql);
    }
    static void bind(QSqlQuery& q, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
    }
    // finish releases the statement's result before the next exec of the same prepared query.
    static bool run(QSqlQuery& q, const QVariantList& values)
    {
        bind(q, values);
        const bool ok = q.exec();
        q.finish();
        return ok;
    }
    // Every row is stepped through and its first column handed to DoNotOptimize, so the engine
    // does the whole read; returns false only if exec fails.
    static bool read(QSqlQuery& q, const QVariantList& values)
    {
        bind(q, values);
        if (!q.exec())
            return false;
        while (q.next())
            benchmark::DoNotOptimize(q.value(0));
        q.finish();
        return true;
    }
    // On the embedded file BEGIN IMMEDIATE takes the write lock at the start of the transaction
    // and not at its first write; other engines get a plain BEGIN.
    bool begin()
    {
        QSqlQuery q(m_db.connection());
        return q.exec(m_db.engine() == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    }
    bool commit()
    {
        QSqlQuery q(m_db.connection());
        return q.exec(QStringLiteral("COMMIT"));
    }

    // A reference: the Database passed in must outlive this object and every prepared query made
    // on its connection.
    Database& m_db;
    QSqlQuery m_employee, m_open, m_insert, m_close, m_untotalled, m_total, m_serverIn, m_serverOut;
};

// Same loop as PunchInOut, but through RawStatements, so the two benchmarks show the punch path's
// own cost.
void RawInOut(benchmark::State& state, Engine engine)
{
    BenchDatabase bench(engine);
    if (!bench.ok() || !addBenchEmployees(bench.db(), kEmployees)) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    RawStatements raw(bench.db());
    std::int64_t i = 0;
    for (auto _ : state) {
        const QString id = login(static_cast<int>(i++));
        // One instant for both the clock in and the clock out, so the total the raw out computes
        // covers the same clock-in and clock-out time.
        const QDateTime now = QDateTime::currentDateTime();
        if (!raw.in(id, now) || !raw.out(id, now)) {
            state.SkipWithError("raw statements failed");
            break;
        }
    }
}

// Both paths in turn for the same employee on every iteration, so that the disk's flush times, which
// vary from run to run, weigh on both alike: the counters give the mean of each and their ratio.
void PunchVersusRaw(benchmark::State& state, Engine engine)
{
    BenchDatabase bench(engine);
    if (!bench.ok() || !addBenchEmployees(bench.db(), kEmployees)) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    SystemClock clock;
    PunchClock punches(bench.db(), clock);
    RawStatements raw(bench.db());
    using Seconds = std::chrono::duration<double>;
    Seconds rawTime{}, punchTime{};
    std::int64_t i = 0;
    for (auto _ : state) {
        // The login is taken before i is incremented below, so iteration 0 uses emp0.
        const QString id = login(static_cast<int>(i));
        // Each side goes first every other time: neither always meets the pages the other warmed.
        const bool rawFirst = i++ % 2 == 0;
        const QDateTime now = QDateTime::currentDateTime();
        // Filled in on every iteration, but added to the running sums only when both sides
        // succeed.
        Seconds rawTook{}, punchTook{};
        bool rawOk = true, punchOk = true;
        for (int side = 0; side < 2; ++side) {
            const auto t0 = std::chrono::steady_clock::now();
            // With rawFirst true, side 0 is raw and side 1 the punch; with it false, the order is
            // reversed, e.g. i = 1 runs the punch first.
            if ((side == 0) == rawFirst) {
                rawOk = raw.in(id, now) && raw.out(id, now);
                rawTook = std::chrono::steady_clock::now() - t0;
            } else {
                // The punch takes its time from its own SystemClock, not from now.
                punchOk = punches.run(PunchKind::ClockIn, id, std::nullopt, QString()).result == PunchResult::Done
                          && punches.run(PunchKind::ClockOut, id, std::nullopt, QString()).result == PunchResult::Done;
                punchTook = std::chrono::steady_clock::now() - t0;
            }
        }
        if (!rawOk || !punchOk) {
            state.SkipWithError("a clock in or out failed");
            break;
        }
        rawTime += rawTook;
        punchTime += punchTook;
    }
    // The divisor is at least 1, so a run stopped before any iteration does not divide by zero.
    const double n = static_cast<double>(std::max<std::int64_t>(i, 1));
    state.counters["raw_us"] = rawTime.count() * 1e6 / n;
    state.counters["punch_us"] = punchTime.count() * 1e6 / n;
    // A ratio above 1 means the punch path took longer, e.g. 300 µs over 200 µs gives 1.5; it is 0
    // when no raw time was recorded.
    state.counters["ratio"] = rawTime.count() > 0 ? punchTime.count() / rawTime.count() : 0;
}

// Each of the four punches beside the least a write can cost, one raw single-row insert committed on its
// own (of a closed record, which the one-open-record rule leaves alone), in turn on every iteration. The
// counters give each punch's mean time over the insert's and the statements each sends to the database.
void PunchVersusInsert(benchmark::State& state, Engine engine)
{
    BenchDatabase bench(engine);
    if (!bench.ok() || !addBenchEmployees(bench.db(), kEmployees)) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    Database& db = bench.db();
    SystemClock clock;
    PunchClock punches(db, clock);
    // Prepared once outside the loop; each exec commits on its own, since no transaction is opened
    // around it.
    QSqlQuery insert(db.connection());
    insert.prepare(QStringLiteral("INSERT INTO clocktable (ClockedIn, ClockedOut, RowDate, UserIDLogin, UserKey) VALUES "
                                  "(?, ?, ?, ?, ?)"));
    using Seconds = std::chrono::duration<double>;
    // In this order the employee ends each iteration clocked out with the break closed, so the
    // same login can start over 200 iterations later.
    constexpr PunchKind kinds[] = {PunchKind::ClockIn, PunchKind::BreakOut, PunchKind::BreakIn, PunchKind::ClockOut};
    // Counter name prefixes, in the same order as kinds.
    const char* const names[] = {"in", "break_out", "break_in", "out"};
    Seconds insertTime{};
    Seconds punchTime[4]{};
    quint64 statements[4]{};
    std::int64_t i = 0;
    for (auto _ : state) {
        const QString id = login(static_cast<int>(i++));
        const QDateTime now = QDateTime::currentDateTime();
        auto t = std::chrono::steady_clock::now();
        insert.bindValue(0, db.instant(now));
        insert.bindValue(1, db.instant(now));
        insert.bindValue(2, db.day(now.date()));
        insert.bindValue(3, id);
        insert.bindValue(4, id);
        if (!insert.exec()) {
            state.SkipWithError("raw insert failed");
            break;
        }
        // The end of the insert is reused as the start of the first punch, and each punch's end as
        // the next one's start, so the measured intervals follow on without gaps.
        auto next = std::chrono::steady_clock::now();
        insertTime += next - t;
        bool ok = true;
        // The loop stops at the first punch that is not Done, leaving the later kinds unrun for
        // that iteration.
        for (int k = 0; k < 4 && ok; ++k) {
            t = next;
            const quint64 sent = db.statementsSent();
            ok = punches.run(kinds[k], id, std::nullopt, QString()).result == PunchResult::Done;
            // The growth of the database's statementsSent across one punch is the number of
            // statements that punch sent.
            statements[k] += db.statementsSent() - sent;
            next = std::chrono::steady_clock::now();
            punchTime[k] += next - t;
        }
        if (!ok) {
            state.SkipWithError(punches.lastError().toUtf8().constData());
            break;
        }
    }
    const double n = static_cast<double>(std::max<std::int64_t>(i, 1));
    state.counters["insert_us"] = insertTime.count() * 1e6 / n;
    for (int k = 0; k < 4; ++k) {
        // Each punch's total time over the insert's total time, e.g. 450 µs against 150 µs gives
        // in_ratio 3.
        state.counters[std::string(names[k]) + "_ratio"] = insertTime.count() > 0 ? punchTime[k].count() / insertTime.count() : 0;
        // The mean statements per iteration for each kind.
        state.counters[std::string(names[k]) + "_statements"] = statements[k] / n;
    }
}

// The least a clock in and out can cost: one insert and one update, each committed on its own.
void RawInsertUpdate(benchmark::State& state, Engine engine)
{
    // No employees are added: neither statement reads the employee table.
    BenchDatabase bench(engine);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    Database& db = bench.db();
    QSqlQuery insert(db.connection());
    insert.prepare(QStringLiteral("INSERT INTO clocktable (ClockedIn, RowDate, UserIDLogin, UserKey) VALUES (?, ?, ?, ?)"));
    QSqlQuery close(db.connection());
    // Closes by UserKey with a fixed TotalClock of 0, so no total is computed.
    close.prepare(QStringLiteral("UPDATE clocktable SET ClockedOut = ?, TotalClock = 0 WHERE UserKey = ? AND ClockedOut IS NULL"));
    std::int64_t i = 0;
    for (auto _ : state) {
        const QString id = login(static_cast<int>(i++));
        const QDateTime now = QDateTime::currentDateTime();
        insert.bindValue(0, db.instant(now));
        insert.bindValue(1, db.day(now.date()));
        insert.bindValue(2, id);
        insert.bindValue(3, id);
        close.bindValue(0, db.instant(now));
        close.bindValue(1, id);
        // If the insert fails, the update is not run.
        if (!insert.exec() || !close.exec()) {
            state.SkipWithError("raw insert or update failed");
            break;
        }
    }
}
}  // namespace

BENCHMARK_CAPTURE(RawInsertUpdate, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawInOut, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PunchInOut, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PunchVersusRaw, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PunchVersusInsert, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawInsertUpdate, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawInOut, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PunchInOut, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PunchVersusRaw, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PunchVersusInsert, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // runBenchmarks comes from BenchDatabase.h.
    return runBenchmarks(argc, argv);
}
