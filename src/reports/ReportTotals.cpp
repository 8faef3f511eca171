#include "reports/ReportTotals.h"

namespace ReportTotals {
namespace {
// The fraction of an hour of a record: a single digit, cut after the first decimal.
QString fraction(qint64 minutes)
{
    const qint64 h = minutes / 60;
    const qint64 r = minutes % 60;
    if (minutes == 0)
        return QStringLiteral("0");
    if (r == 0)
        return QString::number(h);
    return QString::number(h) + QLatin1Char('.') + QString::number(r / 6);
}

// The digits after the point of a running total; a few minute counts read two digits.
QString totalDigits(qint64 r)
{
    switch (r) {
    case 0: return QStringLiteral("00");
    case 1: return QStringLiteral("01");
    case 2: return QStringLiteral("03");
    case 3: return QStringLiteral("05");  // between 2 and 4 minutes, so a total never goes down
    case 4: return QStringLiteral("06");
    case 5: return QStringLiteral("08");
    default: return QString::number(r / 6);
    }
}
}  // namespace

QString hoursMinutesWorked(qint64 minutes)
{
    return QStringLiteral("H:%1 M:%2 or Fractional H:%3").arg(minutes / 60).arg(minutes % 60).arg(fraction(minutes));
}

QString totalFraction(qint64 minutes)
{
    // The number H.D written in its shortest form: trailing zeros and a bare point go.
    QString text = QString::number(minutes / 60) + QLatin1Char('.') + totalDigits(minutes % 60);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString totalHourMinute(qint64 minutes)
{
    // Minutes in two digits: 485 minutes read 8:05, never 8:5, which reads as eight fifty.
    return QString::number(minutes / 60) + QLatin1Char(':') + QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
}
}  // namespace ReportTotals
