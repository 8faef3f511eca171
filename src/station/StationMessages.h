#pragma once
#include "station/PunchClock.h"

#include <QString>
#include <QTime>

// The station's texts: captions that change with the options, refusals and confirmations of the
// clocking buttons, in English with the Spanish second part when "Spanish Text" is on.
namespace StationMessages {
inline const QString crLf = QStringLiteral("\r\n");

QString passwordMissing();
// Names the typed user ID (never the password); with a password it does not say which of the two was wrong.
QString notFound(const QString& userId, bool spanish, bool passwordRequired);
// The refusal for a result that is neither Done nor Failed, naming the typed user ID.
QString refusal(PunchKind kind, PunchResult result, const QString& userId, bool spanish, bool passwordRequired);
// "You have been Clocked in at ..." and its kin; `now` is the time as shown.
QString confirmation(PunchKind kind, const QString& displayText, const QString& now, bool spanish);
// The banner that confirms a punch at a glance: "Ana Diaz - clocked in at 2:31 PM", then the display text
// (when it says more than the name) and, with Spanish, the Spanish confirmation, each on a line of its own.
QString banner(PunchKind kind, const QString& name, const QString& displayText, const QTime& at, bool spanish);

// A punch kept on the station while the server is away, and the mark that counts such punches.
QString keptOffline(bool spanish);
QString waitingMark(int waiting, bool spanish);
// Check Hours while the server is away.
QString hoursUpToContact(const QDateTime& contact);
QString hoursNeedServer();

QString closeNotEnabled();
QString notesNotEnabled();
QString barcodeOnly();
QString pasteRefused();
}  // namespace StationMessages
