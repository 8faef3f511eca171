#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

// The places Help is asked from; each has its own page and section of the user manual.
enum class HelpTopic { Contents, AdminLogin, AuditLog, Reports, TimeEdit, MainMenu };

// Chronivo's own help: the user manual shown in a window of the program, with no browser or network.
class Help {
public:
    virtual ~Help() = default;
    // Shows the manual at the topic's section, in a help window that belongs to the window of `from`.
    virtual void show(HelpTopic topic, QWidget* from) = 0;
};

// Where the manual is and which page answers a topic. Pure file logic, no widgets.
namespace HelpManual {
QList<HelpTopic> topics();
// "reports.html" or "main-menu.html#administrator-login".
QString page(HelpTopic topic);
// The folders the manual may be in, in the order they are tried: the build tree's, the installed one's
// (both relative to the running program), then the system's data folders.
QStringList candidates(const QString& programDirectory);
// The first of the folders that holds the manual; empty when none does.
QString locate(const QStringList& candidates);
// The topic's page and section in the manual folder.
QUrl url(const QString& directory, HelpTopic topic);
}  // namespace HelpManual
