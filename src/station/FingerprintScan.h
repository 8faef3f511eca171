#pragma once
#include "station/PunchClock.h"

#include <QString>

class Launcher;
class SettingsStore;
class Waiting;

// The hand-over with the outside fingerprint scanner: "1" under "Scan"/"Data" while a scan is pending,
// "2" written by the scanner for a match, anything else for no match.
class FingerprintScan {
public:
    FingerprintScan(SettingsStore& settings, Launcher& launcher, Waiting& waiting);

    // Starts the scanner with the user ID as its one argument and waits for its answer. A scanner that
    // exits and gives no answer within ten seconds counts as no match, so the station is never stuck
    // waiting. HandOverFailed when the pending mark cannot be written (an old answer must not count).
    ScanResult scan(const QString& scannerPath, const QString& userId);

private:
    int value() const;

    SettingsStore& m_settings;
    Launcher& m_launcher;
    Waiting& m_waiting;
};
