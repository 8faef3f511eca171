#pragma once
#include "core/WindowLinks.h"

#include <memory>

class MessageWindow;
class Options;
class Prompter;

// The notification dispatcher: every window shows its ordinary messages through it, in the message mode
// chosen on the main menu (standard box, soft or hard message window, or a line on the station window).
class NotifyUser final : public Notifier {
public:
    NotifyUser(Options& options, Prompter& prompter);
    ~NotifyUser() override;

    // The station window, for the on-screen mode and as owner of the hard message window.
    void setStation(MessageLineLink* station);
    void notifyUser(const QString& message) override;

    MessageWindow& messageForm();

private:
    void show(const QString& message);
    void standardBox(const QString& message);
    void onScreen(const QString& message);

    Options& m_options;
    Prompter& m_prompter;
    MessageLineLink* m_station = nullptr;
    std::unique_ptr<MessageWindow> m_form;
};
