#include "Form5Fixture.h"

#include <QLabel>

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
