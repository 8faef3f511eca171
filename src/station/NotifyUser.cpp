/*
 * Sends each notification to the mode the options choose: the soft or hard message window, a
 * standard box through the Prompter, or the station's message line. The message window is made on
 * first use and gets the station's line window both then and on any later setStation.
 */
#include "station/NotifyUser.h"

#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "station/MessageWindow.h"
#include "station/MessageText.h"

#include <QWidget>
#include <exception>

NotifyUser::NotifyUser(Options& options, Prompter& prompter) : m_options(options), m_prompter(prompter) {}

NotifyUser::~NotifyUser() = default;

void NotifyUser::setStation(MessageLineLink* station)
{
    m_station = station;
    // Without a window yet, messageForm hands the station over when it creates one.
    if (m_form)
        m_form->setStation(station ? station->lineWindow() : nullptr);
}

MessageWindow& NotifyUser::messageForm()
{
    if (!m_form) {
        m_form = std::make_unique<MessageWindow>(m_options);
        m_form->setStation(m_station ? m_station->lineWindow() : nullptr);
    }
    return *m_form;
}

void NotifyUser::notifyUser(const QString& message)
{
    try {
        show(message);
    } catch (const std::exception& e) {
        // Any failure to show falls back to a plain box with the message, a blank line and the
        // error text.
        m_prompter.ok(Product::title(), message + QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(e.what()));
    }
}

void NotifyUser::standardBox(const QString& message)
{
    m_prompter.ok(Product::title(), message);
}

void NotifyUser::show(const QString& message)
{
    const bool soft = m_options.isOn(Opt::SoftMessageWindow);
    // Soft is tested first, so with both options on the window is modeless.
    if (soft || m_options.isOn(Opt::HardMessageWindow)) {
        MessageWindow& form = messageForm();
        form.setMessage(message);
        if (soft) {
            form.setModal(false);
            form.show();
            form.raise();
        } else {
            // Modal over the station: the call returns after OK.
            form.exec();
        }
        return;
    }
    if (!m_options.isOn(Opt::OnScreenMessagesOnly)) {
        standardBox(message);
        return;
    }
    onScreen(message);
}

void NotifyUser::onScreen(const QString& message)
{
    // With no station, or with its line window hidden, the message goes to a standard box instead.
    if (!m_station || !m_station->lineWindow()->isVisible()) {
        standardBox(message);
    } else {
        // An earlier message stays readable for a moment before it is replaced.
        if (!m_station->messageLine().isEmpty())
            m_station->pauseSeconds(2);
        m_station->showMessageLine(MessageText::oneLine(message));
    }
    // Armed whenever a station is set, also after the standard-box fallback.
    if (m_options.isOn(Opt::HideMessageFrame) && m_station)
        m_station->armMessageCountdown();
}
