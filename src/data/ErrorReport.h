#pragma once
#include <QString>
#include <QUrl>

class AuditLog;
class DefaultsRestorer;
class Launcher;
class Prompter;
struct AdminSession;

// Unexpected failures: shows the error and how to reach support. Inside an administrator's session it
// offers to mail support and to restore this station's default settings (No by default, audited); before
// one, whoever stands at the station gets the support address as text and nothing to start or reset.
class ErrorReport {
public:
    enum class Outcome { Continue, EndProgram };

    // `audit` records a restore; none when null.
    ErrorReport(Prompter& prompter, Launcher& launcher, DefaultsRestorer& restorer, const AdminSession& session,
                AuditLog* audit = nullptr);

    // The station's report (number, place code, description); EndProgram when the defaults were restored.
    Outcome reportError(int number, const QString& code, const QString& description);
    // The main menu's inline report: the description, the mail offer and the restore offer.
    Outcome reportInline(int number, const QString& description);
    // A failure while starting (nobody is logged in yet): the inline report and a note on a missing
    // database driver. The program always ends afterwards.
    void reportStartFailure(int number, const QString& description, const QString& missingDriverPackage);

    // "mailto:" support with the subject "Chronivo Support" and the body, both URL-encoded.
    static QUrl mailLink(const QString& body);
    static QString mailOffer();
    // The address alone, for a station where nobody is logged in.
    static QString mailAddress();

private:
    bool inSession() const;
    void offerMail(const QString& text, const QString& body);
    Outcome offerRestore();

    Prompter& m_prompter;
    Launcher& m_launcher;
    DefaultsRestorer& m_restorer;
    const AdminSession& m_session;
    AuditLog* m_audit;
};
