#include "core/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// A box belongs to the window the user is working in, so that opening it never brings another window (the
// main menu) in front of that one.
TEST(QtPrompterTest, ABoxBelongsToTheWindowInUse)
{
    QWidget menu;
    QWidget reports;
    menu.show();
    reports.show();
    QApplication::setActiveWindow(&reports);
    QtPrompter prompter(&menu);

    const auto ownerOfTheBox = [&prompter](bool question) {
        QWidget* parent = nullptr;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                parent = box->parentWidget();
                format = box->textFormat();
                box->accept();
            }
        });
        if (question)
            prompter.yesNoDefaultNo(QStringLiteral("t"), QStringLiteral("<b>x</b>"));
        else
            prompter.ok(QStringLiteral("t"), QStringLiteral("x"));
        EXPECT_EQ(format, Qt::PlainText);
        return parent;
    };
    EXPECT_EQ(ownerOfTheBox(false), &reports);
    QApplication::setActiveWindow(&reports);
    EXPECT_EQ(ownerOfTheBox(true), &reports);

    // Nobody's window active: the given one while it shows, else none.
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(prompter.owner(), &menu);
    menu.hide();
    EXPECT_EQ(prompter.owner(), nullptr);
}
