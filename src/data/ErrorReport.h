#pragma once
#include <QString>
#include <QUrl>

class DefaultsRestorer;
class Launcher;
class Prompter;

// Unexpected failures: shows the error, offers a mail to support, offers to restore the defaults.
class ErrorReport {
public:
    enum class Outcome { Continue, EndProgram };

    ErrorReport(Prompter& prompter, Launcher& launcher, DefaultsRestorer& restorer);

    // The station's report (number, place code, description); EndProgram when the defaults were restored.
    Outcome reportError(int number, const QString& code, const QString& description);
    // The main menu's inline report: the description and the mail offer.
    void reportInline(int number, const QString& description);
    // A failure while starting: the inline report, a note on a missing database driver, the restore
    // offer. The program always ends afterwards.
    void reportStartFailure(int number, const QString& description, const QString& missingDriverPackage);

    // "mailto:" support with the subject "Chronivo Support" and the body, both URL-encoded.
    static QUrl mailLink(const QString& body);
    static QString mailOffer();

private:
    Prompter& m_prompter;
    Launcher& m_launcher;
    DefaultsRestorer& m_restorer;
};
