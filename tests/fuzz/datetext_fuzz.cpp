#include "FuzzInput.h"
#include "core/DateText.h"
#include "timerecords/LocalTime.h"

CHRONIVO_FUZZ_INIT

// Whatever is typed into a date box: a date that parses prints back as a date that parses to itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::fields(data, size, 1).join(QChar(u' '));
    if (const auto date = DateText::parseDate(text)) {
        Fuzz::require(date->isValid(), "a parsed date is valid");
        Fuzz::require(DateText::parseDate(DateText::shortDate(*date)) == date, "a date's text reads back as it");
    }
    if (const auto when = DateText::parseDateTime(text)) {
        Fuzz::require(when->isValid(), "a parsed time is valid");
        // The time editor reads the general form back, the zone of a repeated hour included.
        const auto back = LocalTime::parse(DateText::general(*when));
        Fuzz::require(back && *back == *when, "a time's text reads back as the same instant");
    }
    return 0;
}
