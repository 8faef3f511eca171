#pragma once
#include <QObject>

class MenuContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The option frames opened from the menu frame: notification, finger print scanner, web camera,
// "Set Remote Location" (time sync at launch) and font. Their boxes are views of the live Options.
class OptionFrames final : public QObject {
    Q_OBJECT
public:
    // checkMessage and check12 are the menu frame's switches that open the notification and font frames.
    OptionFrames(MenuContext& context, QWidget* menu, QCheckBox* checkMessage, QCheckBox* check12);

    // Label3 names what the location box of "Set Remote Location" holds for the chosen source.
    void SetUpSetTime();
    // Follows the options that enable the on-screen message settings.
    void refresh();

    QGroupBox *FrameNotification, *FrameDisplayOptions, *FramePrint, *FrameCamera, *Frame27, *Frame8;
    QPushButton *CommandQ7, *CommandPrint1, *CommandPrintOK, *Command22, *Command25, *Command7, *Command28,
        *Command29;
    QLabel* Label3;

    void Command7_Click();
    void CommandPrint1_Click();
    void CommandPrintOK_Click();

private:
    void buildNotification(QWidget* menu, QCheckBox* checkMessage);
    void buildScanner(QWidget* menu);
    void buildCamera(QWidget* menu);
    void buildTimeSync(QWidget* menu);
    void buildFont(QWidget* menu, QCheckBox* check12);
    void handleOptionClicks();

    MenuContext& m_ctx;
};
