/*
 * Empties the journal oldest batch first and sends each punch in order until one gets no answer.
 * The entries that were answered are forgotten, and the next batch is read only when this one went
 * through whole and was full. If the journal can't be read or forgotten, the result returns early
 * with waiting left unset.
 */
#include "station/PunchDelivery.h"

#include "data/Database.h"
#include "station/PunchJournal.h"

namespace PunchDelivery {

DeliveryResult deliver(Database& db, PunchJournal& journal, int batch)
{
    DeliveryResult result;
    for (;;) {
        const auto entries = journal.oldest(batch);
        if (!entries)
            return result;
        QList<qint64> sent;
        bool failed = false;
        for (const JournalEntry& entry : *entries) {
            const auto rows = db.changeRows(PunchReceipts::call(), PunchReceipts::values(db, entry.punch));
            if (!rows || rows->isEmpty()) {
                failed = true;
                break;
            }
            result.reached = true;
            ++result.delivered;
            const auto outcome = static_cast<PunchReceipts::Outcome>(rows->first().value(0).toInt());
            // A punch counts for review when the server refused it, or when it was kept without
            // the check having been made.
            if (outcome != PunchReceipts::Outcome::Done || !entry.punch.checked)
                ++result.reviewed;
            sent << entry.seq;
        }
        if (!sent.isEmpty() && !journal.forget(sent))
            return result;
        if (failed || entries->size() < batch)
            break;
    }
    result.waiting = journal.waiting();
    return result;
}

}  // namespace PunchDelivery
