/*
 * Builds the station's texts from a punch kind, a result, the typed ID and the Spanish option.
 * Bilingual texts go through twoLines, which appends the Spanish after a blank line, two CR LF,
 * only when Spanish is on. Some refusals and the administrator notices stay English only. notFound
 * serves both on its own and as refusal's NotFound case, while confirmation and banner give two
 * forms of the same success, the banner split by '\n'.
 */
#include "station/StationMessages.h"

#include <QLocale>
#include <QStringList>

namespace StationMessages {
namespace {
QString twoLines(const QString& english, const QString& spanish, bool withSpanish)
{
    // With Spanish off the English text stands alone.
    return withSpanish ? english + crLf + crLf + spanish : english;
}
}  // namespace

QString passwordMissing()
{
    return QStringLiteral("Enter your password and try again.");
}

namespace {
// How a message names the employee: by the ID as typed, so a slip of the finger shows at once.
QString idNamed(const QString& userId)
{
    // Trimmed, so blanks around a scanned ID do not show; the letters are otherwise shown exactly
    // as typed.
    return QStringLiteral("User ID ") + userId.trimmed();
}

QString idNamedInSpanish(const QString& userId)
{
    return QStringLiteral("El número de empleado ") + userId.trimmed();
}
}  // namespace

QString notFound(const QString& userId, bool spanish, bool passwordRequired)
{
    // A blank or whitespace-only ID asks for the ID instead of naming it, whatever the password
    // setting.
    if (userId.trimmed().isEmpty())
        return twoLines(QStringLiteral("Enter your User ID and try again."),
                        QStringLiteral("Escriba su número de empleado e intente de nuevo."), spanish);
    // With a password the text never tells which of the two was wrong.
    if (passwordRequired)
        return twoLines(idNamed(userId) + QStringLiteral(" or the password is not correct. Check both and try again."),
                        idNamedInSpanish(userId)
                            + QStringLiteral(" o la contraseña no es correcta. Verifique ambos e intente de nuevo."),
                        spanish);
    // The Spanish text puts the ID at the end of its phrase, so it builds its own wording instead
    // of using idNamedInSpanish.
    return twoLines(idNamed(userId) + QStringLiteral(" was not found. Check the number and try again."),
                    QStringLiteral("No se encontró el número de empleado ") + userId.trimmed()
                        + QStringLiteral(". Verifique el número e intente de nuevo."),
                    spanish);
}

QString refusal(PunchKind kind, PunchResult result, const QString& userId, bool spanish, bool passwordRequired)
{
    switch (result) {
    case PunchResult::NotFound:
        return notFound(userId, spanish, passwordRequired);
    case PunchResult::AlreadyIn:
        return twoLines(idNamed(userId) + QStringLiteral(" is already clocked in. Use Clock Out at the end of the shift."),
                        idNamedInSpanish(userId)
                            + QStringLiteral(" ya tiene registrada su entrada. Use Salida al terminar el turno."),
                        spanish);
    case PunchResult::NotIn:
        // Only BreakOut gets the English-only break text here; every other kind that reaches NotIn
        // gets the clock-out text.
        if (kind == PunchKind::BreakOut)
            return idNamed(userId) + QStringLiteral(" is not clocked in, so a break cannot start. Clock in first.");
        return twoLines(idNamed(userId) + QStringLiteral(" is not clocked in, so there is nothing to clock out. "
                                                         "Use Clock In to start a shift."),
                        idNamedInSpanish(userId)
                            + QStringLiteral(" no tiene registrada su entrada, así que no hay salida que registrar. "
                                             "Use Entrada para empezar el turno."),
                        spanish);
    case PunchResult::AlreadyOnBreak:
        // This refusal and the ones that follow have no Spanish part, even with Spanish on.
        return idNamed(userId) + QStringLiteral(" is already on a break. Use Clock In From a Break when it ends.");
    case PunchResult::NotOnBreak:
        return idNamed(userId) + QStringLiteral(" is not on a break, so there is no break to end. "
                                                 "Use Clock Out For a Break to start one.");
    case PunchResult::FingerprintFailed:
        return QStringLiteral("The fingerprint scan did not confirm ") + idNamed(userId)
               + QStringLiteral(". Place your finger on the scanner and try again.");
    // These results have no refusal text; both fall out of the switch to an empty string.
    case PunchResult::Done:
    case PunchResult::Failed:
        break;
    }
    return {};
}

QString confirmation(PunchKind kind, const QString& displayText, const QString& now, bool spanish)
{
    QString english;
    QString spanishPart;
    switch (kind) {
    case PunchKind::ClockIn:
        english = QStringLiteral("You have been Clocked in at ");
        spanishPart = QStringLiteral(" Entrada Confirmada ");
        break;
    case PunchKind::ClockOut:
        english = QStringLiteral("You have been Clocked Out at ");
        spanishPart = QStringLiteral(", Salida Confirmada ");
        break;
    case PunchKind::BreakOut:
        english = QStringLiteral("You have been Clocked out for a Break at ");
        spanishPart = QStringLiteral(" Entrada Confirmada ");
        break;
    case PunchKind::BreakIn:
        english = QStringLiteral("You have been Clocked in from a Break at ");
        spanishPart = QStringLiteral(", Salida Confirmada ");
        break;
    }
    const bool named = !displayText.isEmpty();
    // Example: display text "Ana Diaz", ClockIn and now "2:31 PM" give "Ana Diaz, You have been
    // Clocked in at 2:31 PM"; an empty display text starts the line at "You have been".
    QString text = (named ? displayText + QStringLiteral(", ") : QString()) + english + now;
    if (spanish) {
        // Without a display text the phrase loses its first character: "Entrada Confirmada ..." and
        // " Salida Confirmada ..." (leading blank kept).
        const QString line = named ? displayText + spanishPart : spanishPart.mid(1);
        // Example: ClockOut with "Ana Diaz" adds "Ana Diaz, Salida Confirmada 2:31 PM" after a
        // blank line.
        text += crLf + crLf + line + now;
    }
    return text;
}

QString banner(PunchKind kind, const QString& name, const QString& displayText, const QTime& at, bool spanish)
{
    QString done;
    switch (kind) {
    case PunchKind::ClockIn:
        done = QStringLiteral("clocked in");
        break;
    case PunchKind::ClockOut:
        done = QStringLiteral("clocked out");
        break;
    case PunchKind::BreakOut:
        done = QStringLiteral("break started");
        break;
    case PunchKind::BreakIn:
        done = QStringLiteral("break ended");
        break;
    }
    // The name is preferred over the display text, both trimmed; when both are empty the line
    // starts with what was done, e.g. "clocked in at 2:31 PM".
    const QString who = name.trimmed().isEmpty() ? displayText.trimmed() : name.trimmed();
    QStringList lines{(who.isEmpty() ? QString() : who + QStringLiteral(" - ")) + done + QStringLiteral(" at ")
                      + QLocale().toString(at, QLocale::ShortFormat)};
    // When the name is empty, who is the display text itself, so this check keeps it from being
    // shown twice.
    if (!displayText.trimmed().isEmpty() && displayText.trimmed() != who)
        lines << displayText.trimmed();
    if (spanish)
        lines << (PunchStatements::opens(kind) ? QStringLiteral("Entrada Confirmada") : QStringLiteral("Salida Confirmada"));
    return lines.join(QLatin1Char('\n'));
}

QString keptOffline(bool spanish)
{
    // The Spanish line follows on a new line ('\n'), not after the CR LF blank line that twoLines
    // uses.
    QString text = QStringLiteral("Saved on this station; it will reach the server when the connection is back.");
    if (spanish)
        text += QStringLiteral("\nGuardado en esta estación; llegará al servidor cuando vuelva la conexión.");
    return text;
}

QString waitingMark(int waiting, bool spanish)
{
    // Zero or a negative count gives an empty text, which the caller can use to hide the mark.
    if (waiting <= 0)
        return {};
    // Exactly one takes the singular; with Spanish the count is repeated after " / " on the same
    // line.
    QString text = waiting == 1 ? QStringLiteral("1 punch waiting for the server")
                                : QStringLiteral("%1 punches waiting for the server").arg(waiting);
    if (spanish)
        text += QStringLiteral(" / %1 en espera").arg(waiting);
    return text;
}

QString hoursUpToContact(const QDateTime& contact)
{
    // The contact time is converted to local time and shown in the default locale's short format.
    return QStringLiteral("The server cannot be reached: these are the hours up to its last contact with this station, "
                          "%1.")
        .arg(QLocale().toString(contact.toLocalTime(), QLocale::ShortFormat));
}

QString hoursNeedServer()
{
    return QStringLiteral("The server cannot be reached, and this station has not checked your password before. Your "
                          "hours can be shown when the connection is back.");
}

QString closeNotEnabled()
{
    // The note follows after a blank line, built from the same CR LF pair as twoLines.
    return QStringLiteral("This option is not currently enabled, it can be enabled on the main menu by the "
                          "Administrator")
           + crLf + crLf
           + QStringLiteral("NOTE: To exit the application then click main menu and login as the administrator.");
}

QString notesNotEnabled()
{
    return QStringLiteral("This option is not enabled, it can be enabled on the main menu by the Administrator");
}

QString barcodeOnly()
{
    return QStringLiteral("You can only login with a Barcode Scanner");
}

QString pasteRefused()
{
    return QStringLiteral("You should not paste passwords into the password box");
}
}  // namespace StationMessages
