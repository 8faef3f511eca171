#include "station/StationMessages.h"

#include <QLocale>
#include <QStringList>

namespace StationMessages {
namespace {
QString twoLines(const QString& english, const QString& spanish, bool withSpanish)
{
    return withSpanish ? english + crLf + crLf + spanish : english;
}
}  // namespace

QString passwordMissing()
{
    return QStringLiteral("Could you please enter a Password and Try Again");
}

QString notFound(NotFoundForm form, bool spanish, bool passwordRequired)
{
    if (spanish)
        return (form == NotFoundForm::UserIdSpaced ? QStringLiteral("User ID was not found.")
                                                   : QStringLiteral("UserID was not found."))
               + crLf + crLf + QStringLiteral("No existe este numero de empleado, favor de verificarlo");
    if (passwordRequired)
        return QStringLiteral("User ID or Password is Incorrect");
    return QStringLiteral("User ID was not found, Could you please enter a valid user id in the Text Box and try again");
}

QString refusal(PunchKind kind, PunchResult result, NotFoundForm form, bool spanish, bool passwordRequired)
{
    switch (result) {
    case PunchResult::NotFound:
        return notFound(form, spanish, passwordRequired);
    case PunchResult::AlreadyIn:
        return twoLines(QStringLiteral("You are already logged in, You can not login twice"),
                        QStringLiteral("Ya esta registrado de entrada y no se puede registrar de nuevo"), spanish);
    case PunchResult::NotIn:
        if (kind == PunchKind::BreakOut)
            return QStringLiteral("You are not Clocked in and can not be Clocked out for a Break");
        return twoLines(QStringLiteral("You are not Clocked in, and can not be clocked out."),
                        QStringLiteral("No esta registrada su entrada y no se puede registrar de salida"), spanish);
    case PunchResult::AlreadyOnBreak:
        return QStringLiteral("You are already clocked out for a break");
    case PunchResult::NotOnBreak:
        return spanish ? QStringLiteral("You are not Clocked out for a break")
                       : QStringLiteral("You are not Clocked out for a break, and can not be clocked in form a break");
    case PunchResult::FingerprintFailed:
        return QStringLiteral("Finger Print Scan Failed, Could you please try Again");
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
    QString text = (named ? displayText + QStringLiteral(", ") : QString()) + english + now;
    if (spanish) {
        // Without a display text the phrase loses its first character: "Entrada Confirmada ..." and
        // " Salida Confirmada ..." (leading blank kept).
        const QString line = named ? displayText + spanishPart : spanishPart.mid(1);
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
    const QString who = name.trimmed().isEmpty() ? displayText.trimmed() : name.trimmed();
    QStringList lines{(who.isEmpty() ? QString() : who + QStringLiteral(" - ")) + done + QStringLiteral(" at ")
                      + QLocale().toString(at, QLocale::ShortFormat)};
    if (!displayText.trimmed().isEmpty() && displayText.trimmed() != who)
        lines << displayText.trimmed();
    if (spanish)
        lines << (PunchStatements::opens(kind) ? QStringLiteral("Entrada Confirmada") : QStringLiteral("Salida Confirmada"));
    return lines.join(QLatin1Char('\n'));
}

QString closeNotEnabled()
{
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
