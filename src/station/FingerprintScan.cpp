/*
 * Runs the outside fingerprint scanner and learns its answer through one shared settings value.
 * scan() marks that value pending, starts the scanner, waits while the value stays pending, then
 * reads the final value. value() reads the setting with 0 as the default, so a missing key counts
 * as no match.
 */
#include "station/FingerprintScan.h"

#include "core/Launcher.h"
#include "core/SettingsStore.h"
#include "core/Waiting.h"

#include "core/Clock.h"

#include <QCoreApplication>
#include <cstdlib>

namespace {
const QString kSection = QStringLiteral("Scan");
const QString kKey = QStringLiteral("Data");
constexpr int kPending = 1;
constexpr int kMatched = 2;
// A scanner may hand its work to another process and exit before the answer comes.
constexpr int kAnswerGraceSeconds = 10;
}  // namespace

FingerprintScan::FingerprintScan(SettingsStore& settings, Launcher& launcher, Waiting& waiting)
    : m_settings(settings), m_launcher(launcher), m_waiting(waiting)
{
}

int FingerprintScan::value() const
{
    return m_settings.readInt(kSection, kKey, 0);
}

ScanResult FingerprintScan::scan(const QString& scannerPath, const QString& userId)
{
    // Reading the value back proves the pending mark was stored, so an earlier scan's match cannot
    // be taken for this one.
    if (!m_settings.write(kSection, kKey, QString::number(kPending)) || value() != kPending)
        return ScanResult::HandOverFailed;
    QCoreApplication::processEvents();
    const auto program = m_launcher.start(scannerPath, {userId});
    if (!program)
        return ScanResult::NotStarted;
    QDateTime exitedAt;
    m_waiting.until([&] {
        if (value() != kPending)
            return true;
        if (!program->hasExited())
            return false;
        const QDateTime now = m_waiting.clock().now();
        if (!exitedAt.isValid())
            exitedAt = now;
        // The grace time starts at the first check that sees the program has exited; abs keeps a
        // clock set backward from stretching the wait.
        return std::abs(exitedAt.secsTo(now)) >= kAnswerGraceSeconds;
    });
    // Read once more: a scanner may answer just before it exits.
    return value() == kMatched ? ScanResult::Matched : ScanResult::NoMatch;
}
