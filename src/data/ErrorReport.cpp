/*
 * Shows unexpected errors and steers what follows by whether an administrator is logged in. Each
 * report builds the shown text and a mail body and passes them to offerMail, which either shows
 * the support address alone or asks whether to open a prefilled mail link. offerRestore then
 * offers the default restore, only inside a session, and audits it. The AdminSession is held by
 * reference and read at each report, so a login after construction counts.
 */
#include "data/ErrorReport.h"

#include "core/AdminSession.h"
#include "core/Launcher.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "data/AuditLog.h"
#include "data/DefaultsRestorer.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The mail's body of the main menu's reports.
QString inlineBody(int number, const QString& description)
{
    return QStringLiteral("Error Code: ") + QString::number(number) + QStringLiteral(" Error Description: ")
           + description;
}
}

ErrorReport::ErrorReport(Prompter& prompter, Launcher& launcher, DefaultsRestorer& restorer,
                         const AdminSession& session, AuditLog* audit)
    : m_prompter(prompter), m_launcher(launcher), m_restorer(restorer), m_session(session), m_audit(audit)
{
}

bool ErrorReport::inSession() const
{
    // A session counts as open when its user ID is not empty.
    return !m_session.userId.isEmpty();
}

QString ErrorReport::mailAddress()
{
    return QStringLiteral("If you continue to get this error then please email %1.").arg(Product::supportEmail());
}

void ErrorReport::offerMail(const QString& text, const QString& body)
{
    if (!inSession()) {
        m_prompter.ok(Product::title(), text + kCrLf + kCrLf + mailAddress());
        return;
    }
    // The mail opens only on Yes; the launcher's result is not checked.
    if (m_prompter.yesNo(Product::title(), text + kCrLf + kCrLf + mailOffer()))
        m_launcher.openUrl(mailLink(body));
}

ErrorReport::Outcome ErrorReport::offerRestore()
{
    // Outside a session nothing is offered; a declined offer continues as well.
    if (!inSession() || !m_restorer.offer(m_prompter))
        return Outcome::Continue;
    // Recorded only after the restore has run, and only when an audit log was given.
    if (m_audit)
        m_audit->record(AuditLog::defaultsRestored(m_session.userId));
    return Outcome::EndProgram;
}

QString ErrorReport::mailOffer()
{
    return QStringLiteral("If you continue to get this error then please email %1, Would you like to email %1 now?")
        .arg(Product::supportEmail());
}

QUrl ErrorReport::mailLink(const QString& body)
{
    // Only "@" stays unencoded in the address; the subject and body are fully percent-encoded, so
    // the CR LF in a body becomes %0D%0A.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(Product::supportEmail(), "@") + "?subject="
                            + QUrl::toPercentEncoding(QStringLiteral("Chronivo Support")) + "&body="
                            + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

ErrorReport::Outcome ErrorReport::reportError(int number, const QString& code, const QString& description)
{
    // The shown text puts number, code and description on separate lines; the mail body labels
    // them "Error Code:" and "Error Data:".
    offerMail(QString::number(number) + kCrLf + code + kCrLf + description,
              QStringLiteral("Error Code:") + QString::number(number) + kCrLf + QStringLiteral("Error Data:") + code
                  + kCrLf + description);
    return offerRestore();
}

ErrorReport::Outcome ErrorReport::reportInline(int number, const QString& description)
{
    offerMail(description, inlineBody(number, description));
    return offerRestore();
}

void ErrorReport::reportStartFailure(int number, const QString& description, const QString& missingDriverPackage)
{
    // Unlike the other two reports, no restore is offered here.
    offerMail(description, inlineBody(number, description));
    // A missing database driver is named with the package that brings it.
    if (!missingDriverPackage.isEmpty())
        m_prompter.ok(Product::title(),
                      QStringLiteral("The database driver of Chronivo is not installed. Install the package %1 "
                                     "(sudo apt-get install %1), then restart the Chronivo Software and try again.")
                          .arg(missingDriverPackage));
}
