#pragma once
#include <QObject>

class MenuContext;
class QAbstractButton;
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
    // notificationSwitch and fontSwitch are the menu frame's switches that open the notification and font frames.
    OptionFrames(MenuContext& context, QWidget* menu, QAbstractButton* notificationSwitch, QAbstractButton* fontSwitch);

    // m_timeSyncLocationCaption names what the location box of "Set Remote Location" holds for the chosen source.
    void SetUpSetTime();
    // Follows the options that enable the on-screen message settings.
    void refresh();

    QGroupBox *m_notificationBox, *m_displayBox, *m_scannerBox, *m_cameraBox, *m_timeSyncBox, *m_fontBox;
    QPushButton *m_notificationOk, *m_addFingerprints, *m_scannerClose, *m_cameraOk, *m_cameraCancel, *m_timeSyncOk, *m_fontOk,
        *m_fontDefaults;
    QLabel* m_timeSyncLocationCaption;

    void onTimeSyncOk();
    void onAddFingerprints();
    void onScannerClose();

private:
    void buildNotification(QWidget* menu, QAbstractButton* notificationSwitch);
    void buildScanner(QWidget* menu);
    void buildCamera(QWidget* menu);
    void buildTimeSync(QWidget* menu);
    void buildFont(QWidget* menu, QAbstractButton* fontSwitch);
    void handleOptionClicks();

    MenuContext& m_ctx;
};
