#include "Form5Fixture.h"

#include <QLabel>
#include <QRegularExpression>

// Tests and people find a control by its name: each frame's control is the one the menu's lookup gives.
TEST_P(Form5Test, EveryFrameControlIsFoundByItsNameInAnyLetterCase)
{
    const std::pair<const char*, QWidget*> controls[] = {
        {"Frame7777", form->Frame7777},
        {"Frame77777", form->login().Frame77777},
        {"Text1", form->login().Text1},
        {"Text2", form->login().Text2},
        {"Command9", form->login().Command9},
        {"LabelShowClock", form->login().LabelShowClock},
        {"Frame47", form->firstAdmin().Frame47},
        {"TextPassword2", form->firstAdmin().TextPassword2},
        {"Command41", form->firstAdmin().Command41},
        {"Frame777", form->menuFrame().Frame777},
        {"CommandEdit", form->menuFrame().CommandEdit},
        {"Command34", form->menuFrame().Command34},
        {"CheckMessage", form->menuFrame().CheckMessage},
        {"FrameDisplayOptions", form->optionFrames().FrameDisplayOptions},
        {"CommandPrintOK", form->optionFrames().CommandPrintOK},
        {"Command1", form->optionFrames().CommandPrint1},
        {"Label3", form->optionFrames().Label3},
        {"Frame8", form->optionFrames().Frame8},
        {"Frame3", form->databaseFrames().Frame3},
        {"TextDBLocation", form->databaseFrames().TextDBLocation},
        {"Textq11", form->databaseFrames().Textq11},
        {"Check25", form->databaseFrames().Check25},
        {"Command31", form->databaseFrames().Command31},
    };
    for (const auto& [name, widget] : controls) {
        SCOPED_TRACE(name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), QLatin1String(name));
        EXPECT_EQ(form->control(QLatin1String(name)), widget);
        EXPECT_EQ(form->control(QString::fromLatin1(name).toUpper()), widget);
        EXPECT_TRUE(form->isAncestorOf(widget)) << "inside the main menu window";
    }
    EXPECT_EQ(form->control("no such control"), nullptr);
}

// After a login the login boxes give way and the menu says who is logged in; the start-password hint shows
// only while that option hides "Show Clock"; no frame is titled with a placeholder.
TEST_P(Form5Test, TheLoginFrameShowsWhoIsLoggedInAndHintsOnlyWhenItApplies)
{
    addAdmin();
    setRow(5, 1);  // "Require a Password to Start Punch Clock"
    ASSERT_EQ(form->load(), Form5::LoadResult::StayInMenu);
    LoginFrame& l = form->login();
    EXPECT_TRUE(shown(l.Text1));
    EXPECT_TRUE(shown(l.LabelShowClock));
    EXPECT_FALSE(shown(l.Command9));
    EXPECT_FALSE(shown(l.LabelLoggedIn));

    login();
    EXPECT_FALSE(shown(l.Text1));
    EXPECT_FALSE(shown(l.Text2));
    EXPECT_FALSE(shown(l.Command5));
    EXPECT_FALSE(shown(l.LabelShowClock)) << "Show Clock is back";
    EXPECT_TRUE(shown(l.Command9));
    EXPECT_TRUE(shown(l.LabelLoggedIn));
    EXPECT_EQ(l.LabelLoggedIn->text(), "Logged in as boss");

    form->menuFrame().Command21->click();  // "Hide Menu"
    EXPECT_TRUE(shown(l.Text1));
    EXPECT_FALSE(shown(l.LabelLoggedIn));

    setRow(5, 0);
    ASSERT_EQ(form->load(), Form5::LoadResult::StayInMenu);
    EXPECT_FALSE(shown(l.LabelShowClock));
    for (const QGroupBox* frame : form->findChildren<QGroupBox*>())
        EXPECT_FALSE(QRegularExpression("^Frame[0-9]+$").match(frame->title()).hasMatch()) << frame->objectName().toStdString();
}
