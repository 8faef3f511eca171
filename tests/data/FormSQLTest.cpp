/*
 * Tests FormSQL, the modal login window. answerWhenShown queues a zero-delay timer that fires
 * inside the event loop ask() runs; it types a user and a password and clicks OK or Cancel. OK
 * must hand back the typed login and empty the password field, and Cancel must give no login.
 */
#include "data/FormSQL.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Types into the modal window once it shows, then presses a button.
void answerWhenShown(FormSQL& form, const QString& user, const QString& password, QPushButton* button)
{
    // A zero timeout fires at the next event loop pass, which is the modal loop inside ask(). The
    // form is captured by reference and must outlive the call; the strings are copied.
    QTimer::singleShot(0, &form, [&form, user, password, button] {
        ASSERT_TRUE(form.isVisible());
        // The field is cleared first so the typed user replaces whatever Text1 already holds.
        form.Text1->clear();
        QTest::keyClicks(form.Text1, user);
        QTest::keyClicks(form.Text2, password);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}
}  // namespace

TEST(FormSQL, OkHandsOverTheTypedLoginAndCancelGivesNone)
{
    FormSQL form;
    EXPECT_EQ(form.windowTitle(), "SQL Authentication - Chronivo");
    EXPECT_EQ(form.Text2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.Command2->text(), "Cancel It");

    answerWhenShown(form, "clerk", "p;w'd", form.Command1);
    const auto login = form.ask("sa");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->user, "clerk");
    EXPECT_EQ(login->password, "p;w'd");
    EXPECT_TRUE(form.Text2->text().isEmpty()) << "the password does not stay in the window";

    answerWhenShown(form, "clerk", "x", form.Command2);
    EXPECT_FALSE(form.ask("sa").has_value());
}
