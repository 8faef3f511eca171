#pragma once
#include "station/PunchClock.h"

#include <QString>
#include <QTime>

// The station's texts: captions that change with the options, refusals and confirmations of the
// clocking buttons, in English with the Spanish second part when "Spanish Text" is on.
namespace StationMessages {
inline const QString crLf = QStringLiteral("\r\n");

QString passwordMissing();
// Which Spanish not-found text a button uses: clock in and break out say "User ID", the others "UserID".
enum class NotFoundForm { UserIdSpaced, UserIdJoined };
QString notFound(NotFoundForm form, bool spanish, bool passwordRequired);
// The refusal for a result that is neither Done nor Failed.
QString refusal(PunchKind kind, PunchResult result, NotFoundForm form, bool spanish, bool passwordRequired);
// "You have been Clocked in at ..." and its kin; `now` is the time as shown.
QString confirmation(PunchKind kind, const QString& displayText, const QString& now, bool spanish);
// The banner that confirms a punch at a glance: "Ana Diaz - clocked in at 2:31 PM", then the display text
// (when it says more than the name) and, with Spanish, the Spanish confirmation, each on a line of its own.
QString banner(PunchKind kind, const QString& name, const QString& displayText, const QTime& at, bool spanish);

QString closeNotEnabled();
QString notesNotEnabled();
QString barcodeOnly();
QString pasteRefused();
}  // namespace StationMessages
