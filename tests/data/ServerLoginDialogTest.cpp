/*
 * Checks that the login window, run modally through ask, hands back the typed user and password
 * when OK is pressed and nothing when Cancel is pressed. answerWhenShown must be called before
 * ask, because ask blocks until a button is pressed and only its event loop can run the queued
 * typing.
 */
#include "data/ServerLoginDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Types into the modal window once it shows, then presses a button.
void answerWhenShown(ServerLoginDialog& form, const QString& user, const QString& password, QPushButton* button)
{
    // A zero-delay single shot runs only once an event loop turns, here the one inside ask, so the
    // window is already visible; form is captured by reference and must outlive the timer.
    QTimer::singleShot(0, &form, [&form, user, password, button] {
        ASSERT_TRUE(form.isVisible());
        // Cleared first so the typed name replaces whatever the field holds when shown.
        form.m_user->clear();
        QTest::keyClicks(form.m_user, user);
        QTest::keyClicks(form.m_password, password);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}
}  // namespace

TEST(ServerLoginDialog, OkHandsOverTheTypedLoginAndCancelGivesNone)
{
    ServerLoginDialog form;
    EXPECT_EQ(form.windowTitle(), "SQL Authentication - Chronivo");
    EXPECT_EQ(form.m_password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.m_cancel->text(), "Cancel It");

    answerWhenShown(form, "clerk", "p;w'd", form.m_ok);
    const auto login = form.ask("sa");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->user, "clerk");
    EXPECT_EQ(login->password, "p;w'd");
    EXPECT_TRUE(form.m_password->text().isEmpty()) << "the password does not stay in the window";

    // The same window is reused; text is typed but Cancel is pressed, so ask must give no login.
    answerWhenShown(form, "clerk", "x", form.m_cancel);
    EXPECT_FALSE(form.ask("sa").has_value());
}
