#include "FuzzInput.h"
#include "timerecords/TimeEntry.h"

CHRONIVO_FUZZ_INIT

// Whatever is typed into the time entry editor: an entry the checks accept is in order; else a message.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList f = Fuzz::fields(data, size, 3);
    for (const TimeEntry::Checked& c : {TimeEntry::validate(f[0], f[1], f[2]), TimeEntry::validatePeriod(f[0], f[1], f[2])}) {
        Fuzz::require(c.entry.has_value() != !c.error.isEmpty(), "either an entry or a message");
        if (!c.entry)
            continue;
        Fuzz::require(c.entry->workDate.isValid() && c.entry->clockedIn.isValid(), "an accepted entry has its date and time");
        if (c.entry->clockedOut.isValid())
            Fuzz::require(c.entry->clockedIn <= c.entry->clockedOut, "an accepted entry is in order");
    }
    return 0;
}
