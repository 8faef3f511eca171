#include "station/FingerprintScan.h"

#include "core/Launcher.h"
#include "core/SettingsStore.h"
#include "station/Waiting.h"

#include <QCoreApplication>

namespace {
const QString kSection = QStringLiteral("Scan");
const QString kKey = QStringLiteral("Data");
constexpr int kPending = 1;
constexpr int kMatched = 2;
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
    m_settings.write(kSection, kKey, QString::number(kPending));
    QCoreApplication::processEvents();
    const auto program = m_launcher.start(scannerPath, {userId});
    if (!program)
        return ScanResult::NotStarted;
    m_waiting.until([&] { return value() != kPending || program->hasExited(); });
    // Read once more: a scanner may answer just before it exits.
    return value() == kMatched ? ScanResult::Matched : ScanResult::NoMatch;
}
