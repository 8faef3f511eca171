/*
 * StationLoginTest seeds Ann with a password, SSNumber and HourlyRate, and prepares the server's
 * roles on a separate connection. It then reopens the fixture's db as the station login that
 * ServerRoles returned. An owner connection stays open for the checks and inserts the station
 * login may not make.
 */
#pragma once
#include "StationFakes.h"
#include "data/ServerRoles.h"

// A prepared server: the station works under the station login, which punches and reads what a station
// shows but holds no key to the records.
class StationLoginTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addEmployee(QStringLiteral("Ann"), QStringLiteral("Ann D"), 0, QStringLiteral("pw"));
        // No WHERE clause, so every usertable row (here only Ann's) gets these values, which the
        // refusal test then tries to read.
        exec(QStringLiteral("UPDATE usertable SET SSNumber = '123-45-6789', HourlyRate = '31.50'"));
        Database setup(QStringLiteral("prepare"));
        setup.setOnlyReads(true);
        ASSERT_EQ(setup.open(config()), OpenStatus::Ok) << setup.lastError().toStdString();
        const auto prepared = ServerRoles::prepare(setup, false);
        ASSERT_TRUE(prepared) << setup.lastError().toStdString();
        EXPECT_EQ(prepared->stationLogin, config().server.database + QStringLiteral("_station"));
        ASSERT_FALSE(prepared->stationPassword.isEmpty());
        stationConfig = config();
        stationConfig.server.user = prepared->stationLogin;
        stationConfig.server.password = prepared->stationPassword;
        // The owner opens with the original config, before db is reopened as the station login.
        ASSERT_EQ(owner.open(config()), OpenStatus::Ok);
        ASSERT_EQ(db.open(stationConfig), OpenStatus::Ok) << db.lastError().toStdString();
        // Station services built from the fixture now connect as the station login as well.
        connection = stationConfig;
    }
    void TearDown() override
    {
        owner.close();
        StationTest::TearDown();
    }
    void addEmployeeAsOwner(const QString& login)
    {
        ASSERT_TRUE(owner.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, Disabled) VALUES (?, 0)"), {login}));
    }
    // Gives -1 when the query yields no value, which no count can equal.
    int ownerCount(const QString& sql) { return owner.scalar(sql).value_or(-1).toInt(); }
    QDateTime serverNow() { return Database::toInstant(owner.scalar(QStringLiteral("SELECT now()")).value()); }

    ConnectionConfig stationConfig;
    Database owner{QStringLiteral("owner")};
};

