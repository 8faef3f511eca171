#include "FuzzInput.h"
#include "reports/ReportDates.h"

CHRONIVO_FUZZ_INIT

// Whatever is typed into the report's date boxes: a box the checks let stay gives a real date or none.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList f = Fuzz::fields(data, size, 3);
    (void)ReportDates::check(ReportDates::Box::Month, f[0]);
    (void)ReportDates::check(ReportDates::Box::Day, f[1]);
    (void)ReportDates::check(ReportDates::Box::Year, f[2]);
    if (const auto date = ReportDates::date(f[0], f[1], f[2]))
        Fuzz::require(date->isValid(), "a date from the boxes is valid");
    const QStringList parts = ReportDates::split(ReportDates::dateText(f[0], f[1], f[2]));
    Fuzz::require(parts.size() == 3, "a stored range splits into three boxes");
    bool ok = false;
    const int month = f[0].toInt(&ok);
    const int year = f[2].toInt();
    if (ok && month >= 1 && month <= 12 && year >= ReportDates::kFirstYear && year <= ReportDates::kLastYear)
        Fuzz::require(ReportDates::monthLayout(month, year).size() == ReportDates::kDayButtons, "42 day buttons");
    return 0;
}
