#pragma once
#include <QString>

// Where an open that brings the database up to date says what it does: a start on a large database of an
// earlier version takes a while, and a station that meets another's upgrade waits for it. Called on the
// thread that opens, between statements (none is open then).
class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;
    // What the upgrade does now, or what the station waits for.
    virtual void report(const QString& what) = 0;
    // The opening thread waits for an open running on another thread: keep showing its last report.
    virtual void keepShowing() = 0;
    // The upgrade is over (done or failed).
    virtual void finished() = 0;
};
