#pragma once
#include "DatabaseTest.h"
#include "TestServices.h"
#include "core/DateText.h"
#include "timerecords/StatusList.h"

#include <QTimeZone>

// Employees and their records on the engine under test, on 12/4/2026 at 1:05:09 PM.
class StatusTest : public DatabaseTest, protected TestServices {
protected:
    StatusTest() : TestServices(db, QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9), QTimeZone::systemTimeZone())) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
    }
    void employee(const QString& id, const QString& first = "F", const QString& last = "L")
    {
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName) VALUES (?, ?, ?)", {id, first, last});
    }
    // A record `hoursAgo` long ago, closed `hoursOpen` later (open when negative).
    void record(const char* table, const QString& id, int hoursAgo, int hoursOpen)
    {
        const QDateTime in = clock.now().addSecs(-hoursAgo * 3600);
        span(table, id, in, hoursOpen < 0 ? QDateTime() : in.addSecs(hoursOpen * 3600));
    }
    // A record between two instants (open without `out`).
    void span(const char* table, const QString& id, const QDateTime& in, const QDateTime& out = {},
              const QString& kind = QString())
    {
        exec(QStringLiteral("INSERT INTO %1 (UserIDLogin, ClockedIn, ClockedOut, RowDate, MiscData) VALUES (?, ?, ?, ?, ?)")
                 .arg(table),
             {id, db.instant(in), db.instant(out), db.day(in.date()), kind.isNull() ? QVariant() : QVariant(kind)});
    }
    // A local time of today, or of a day `days` away.
    QDateTime today(int h, int m, int s = 0, int days = 0) const
    {
        return QDateTime(clock.now().date().addDays(days), QTime(h, m, s), QTimeZone::systemTimeZone());
    }
    QStringList lines(const StatusList::Filter& filter, int limit = 12)
    {
        const auto out = StatusList(db).lines(filter, clock.now(), limit);
        EXPECT_TRUE(out.has_value()) << db.lastError().toStdString();
        return out.value_or(QStringList());
    }
    QString at(int hoursAgo) const { return DateText::general(clock.now().addSecs(-hoursAgo * 3600)); }
};
