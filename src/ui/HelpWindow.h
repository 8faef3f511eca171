#pragma once
#include "core/Help.h"

#include <QPointer>
#include <QWidget>

class Launcher;
class QLabel;
class QPushButton;
class QTextBrowser;

// The user manual in a window of Chronivo's own. Pages of the manual open inside it; the web page and any
// other outside link go through the Launcher.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    HelpWindow(Launcher& launcher, QWidget* owner);
    QSize sizeHint() const override;

    // Shows a page of the manual (a local file, with or without a section).
    void showPage(const QUrl& page);
    // Says that the manual is not there and where it was looked for.
    void showMissing(const QStringList& searched);

    QTextBrowser* HelpText;
    QLabel* m_webLink;
    QLabel* m_status;
    QPushButton* m_showContents;
    QPushButton* m_back;
    QPushButton* m_close;

private:
    void follow(const QUrl& link);
    void openWeb(const QUrl& address);

    Launcher& m_launcher;
    QUrl m_contents;
};

// Help as the windows ask for it: one help window per window that asks, found again on the next call.
// The manual is looked for at every call, so one installed meanwhile is found.
class HelpWindows final : public Help {
public:
    HelpWindows(Launcher& launcher, QStringList candidates);
    ~HelpWindows() override;
    void show(HelpTopic topic, QWidget* from) override;

private:
    Launcher& m_launcher;
    QStringList m_candidates;
    QPointer<HelpWindow> m_unowned;  // asked for without a window
};
