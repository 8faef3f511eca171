#pragma once
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "core/Options.h"
#include "core/WindowLinks.h"
#include "data/AuditLog.h"
#include "station/ClockWatch.h"
#include "station/FingerprintScan.h"
#include "station/OfflinePunches.h"
#include "station/PasswordMask.h"
#include "station/PasswordTries.h"
#include "station/PunchClock.h"
#include "station/SelfService.h"
#include "station/StationMessages.h"
#include "core/Waiting.h"

#include <QList>
#include <QPoint>
#include <memory>
#include <optional>
#include <QWidget>

class PhotoWindow;
class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
struct Services;

// The station window: employees identify themselves here and clock in, clock out and take breaks.
// It lays itself out from the live options and again whenever one of them changes.
class StationWindow final : public QWidget, public StationLink, public MessageLineLink {
    Q_OBJECT
public:
    StationWindow(Services& services, Notifier& notifier, MainMenuLink& mainMenu, KioskLink* kiosk = nullptr,
          QWidget* parent = nullptr);
    ~StationWindow() override;

    // StationLink
    void showClock() override;
    void hideClock() override;
    bool isClockVisible() const override;
    void setMainFrameVisible(bool visible) override;
    QWidget* stationWindow() override { return this; }

    // True when the database could not be opened at load; the program must end.
    bool loadFailed() const { return m_loadFailed; }

    void LoadData();
    void ArrangeStationLayout(bool showMessage);
    void ClearEntryBoxes();
    void PauseSeconds(int seconds) { m_waiting.pauseSeconds(seconds); }
    Waiting& waiting() { return m_waiting; }

    // The window that shows an employee's photo after a punch.
    PhotoWindow& photoWindow();

    // True when the button's caption is shown whole.
    static bool captionFits(const QPushButton* button);
    // The window at its size for what it shows, held inside the screen (the held place moves with it).
    void fitWindow();

    // MessageLineLink: the on-screen message line, for the dispatcher.
    QWidget* lineWindow() override { return this; }
    void showMessageLine(const QString& text) override;
    void armMessageCountdown() override;
    QString messageLine() const override;
    void pauseSeconds(int seconds) override { PauseSeconds(seconds); }
    void onClearMessage();
    // Timer ticks (message countdown, stale holder clean-up).
    void onMessageTick();
    void onHolderTick();
    // The clock watch and the position hold, once a second.
    void onWatchTick();
    // On a server, every half minute: punches kept while it was away are delivered, the copy refreshed.
    void onContactTick();
    // The number pad's Enter, and Enter in the user ID or password box.
    void onEnter();
    // The confirmation banner; it clears itself after kBannerMs in the message mode that clears messages.
    void showBanner(PunchKind kind, const QString& text);
    void clearBanner();
    static constexpr int kBannerMs = 3000;

    // Controls, named as people and tests find them.
    QFrame* m_mainFrame;
    QLabel* m_dateTime;
    QLabel* m_waitingMark;  // how many punches wait on this station for the server
    QLabel* m_companyText;
    QLabel* m_userIdCaption;
    QLabel* m_passwordCaption;
    QLineEdit* m_userId;
    QLineEdit* m_password;
    QRadioButton* m_typeIntoUserId;
    QRadioButton* m_typeIntoPassword;
    QPushButton* m_clockIn;
    QPushButton* m_clockOut;
    QPushButton* m_clockInOut;
    QPushButton* m_breakOut;
    QPushButton* m_breakIn;
    QPushButton* m_notes;
    QPushButton* m_close;
    QPushButton* m_mainMenu;
    QPushButton* m_showKeyboard;
    QPushButton* m_hoursWorked;
    QPushButton* m_timeCard;
    QGroupBox* m_keyboard;
    QWidget* m_numberPad;              // 1-9 in three rows, then "&Clear", 0 and Enter
    QWidget* m_letterPad;              // the letters, "." and "-", shown in the number pad's place
    QList<QPushButton*> m_letterKeys;  // letter keys, index 0 (Q) to 25 (M)
    QList<QPushButton*> m_digitKeys;   // digits 0-9, ".", "-", "&Clear"
    QPushButton* m_enter;
    QPushButton* m_backSpace;
    QPushButton* m_letters;            // "ABC" / "123": which of the two pads shows
    QWidget* m_side;                   // beside the main frame: the note, an open panel, the keyboard
    QLabel* m_banner;                  // the punch just made, cleared after kBannerMs
    QTimer* m_bannerTimer;
    // Self-service: total hours and the weekly time card.
    QGroupBox* m_totalPanel;
    QPushButton* m_showTotal;
    QPushButton* m_cancelTotal;
    QLabel* m_totalLine;
    QGroupBox* m_cardPanel;
    QPushButton* m_printCard;
    QPushButton* m_cancelCard;
    QCheckBox* m_hoursAndMinutes;
    QGroupBox* m_notePanel;
    QLineEdit* m_note;
    QPushButton* m_closeNotes;
    QGroupBox* m_messageFrame;
    QLabel* m_messageLine;
    QPushButton* m_clearMessage;
    QTimer* m_messageTimer;
    QTimer* m_holderTimer;
    QTimer* m_watchTimer;
    QTimer* m_contactTimer;
    // The self-service boxes: user ID, password, start and finish of each panel.
    QLineEdit* m_cardUser;
    QLineEdit* m_cardFrom;
    QLineEdit* m_totalUser;
    QLineEdit* m_cardTo;
    QLineEdit* m_cardPassword;
    QLineEdit* m_totalPassword;
    QLineEdit* m_passwordHold;
    QLineEdit* m_totalFrom;
    QLineEdit* m_totalTo;

    // True while the on-screen keyboard shows (the window may stand higher than its held place).
    bool keyboardMovedWindow() const { return m_keyboardShown; }
    // Where "Block Users from moving the Clock" holds the window; unset until it first shows.
    std::optional<QPoint> heldPlace() const { return m_place; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMainFrame();
    void buildKeyboard();
    void buildFrames();
    void buildHoldersAndTimers();
    void buildSelfService();
    void buildWindowLayout();
    void connectHandlers();
    void Form_Load();
    void Form_Resize();
    void SetUpTheKeys();
    QFont buttonFont() const;
    // The chosen button font at this size (letter keys bold) on every button ("Comm..." by name), and the
    // date, the entry boxes and the banner larger in proportion (larger still on a maximized kiosk; with an
    // emphasis below 1 they come nearer to the buttons' size).
    void applyButtonFont(int pointSize, double emphasis = 1.0);
    // The largest fonts, from the chosen size (scaled up with a maximized window), at which the window's least
    // size fits `room`.
    void fitFontsTo(const QSize& room, int startSize);
    // Smaller captions on the buttons until the window's least size fits the screen.
    void shrinkButtonsToFit();
    // The side column shows what is open in it; the keyboard only with the main frame.
    void updateSide();
    // True when the confirmation shows as the banner: messages on screen, cleared without a tap.
    bool bannerMode() const;
    void CheckBreak();
    void enforceWindowState();
    void holdPosition();
    void lockStation();
    void emptyHolders();
    // The user ID and password boxes, as after every punch or refusal.
    void emptyCredentials();

    // Clocking.
    void punchButton(PunchKind kind);
    // Punches and gives the feedback that needs no waiting; returns the photo hand-over, if any.
    QString punchAndConfirm(PunchKind kind);
    void showWaiting();
    QString giveFeedback(PunchKind kind, const QString& userId, const PunchOutcome& outcome);
    void showPhoto(const QString& handOver);
    void onClockInOut();
    void reportFailure(int number, const QString& description);

    // Credentials.
    void onPasswordChanged();
    void onPasswordClicked();
    void typeKey(const QString& character);
    void onBackSpace();
    void onShowKeyboard();
    void onLetters();

    // Self-service.
    // The self-service buttons, which take no taps while one of them runs.
    QList<QWidget*> selfServiceButtons() const;
    void onHoursWorked();
    void onTimeCard();
    void openPanel(QGroupBox* panel);
    void closePanel(QGroupBox* panel);
    std::optional<QString> selfServiceLogin(const QLineEdit* start, const QLineEdit* finish, const QLineEdit* user,
                                            const QLineEdit* password, bool week, QDate* first, QDate* last);
    // The checked employee's records of the range; nullopt once a check or the read failed (and was said).
    // Offline: the employee's password as this station last saw it checked, and the hours from its copy.
    std::optional<QString> offlineLogin(const QString& userId, const QString& password);
    bool m_hoursFromCopy = false;
    std::optional<QList<SelfService::Record>> selfServiceRecords(const QLineEdit* start, const QLineEdit* finish,
                                                                 const QLineEdit* user, const QLineEdit* password,
                                                                 bool week, QDate* first);
    void onShowTotal();
    void onPrintCard();
    void printTimeCard(const QString& card);

    // Messages, notes and timers.
    void onClose();
    void onMainMenu();
    void onNotes();
    void onNoteChanged();
    void onCloseNotes();

    bool on(Opt key) const;
    void notify(const QString& text);

    // Longer words of a message or of the company text wrap, so that they never widen the window.
    static constexpr int kLongestWord = 30;

    Services& m_s;
    Notifier& m_notifier;
    MainMenuLink& m_menuLink;
    KioskLink* m_kiosk;
    Waiting m_waiting;
    OfflinePunches m_offline;
    PunchClock m_punch;
    PasswordTries m_tries;  // wrong employee passwords make an ID wait
    FingerprintScan m_scan;
    PasswordMask m_mask;
    DefaultsRestorer m_restorer;
    ErrorReport m_errors;
    AuditLog m_audit;
    ClockWatch m_watch;
    std::unique_ptr<PhotoWindow> m_photo;
    bool m_loadFailed = false;
    bool m_masking = false;      // the password handler is rewriting the box
    bool m_typingOnScreen = false;
    bool m_stateBusy = false;
    bool m_savingOwnOption = false;  // m_hoursAndMinutes is being saved; the layout stays as it is
    qint16 m_countdown = 0;
    std::optional<QPoint> m_place;               // where the window is held; set when it first shows
    std::optional<QPoint> m_placeBeforeKeyboard;  // the held place before the keyboard moved it
    bool m_keyboardShown = false;
    bool m_fittingFonts = false;
    bool m_countdownArmed = false;            // the next tick starts the message countdown
    QStringList m_holderTexts;                // the self-service boxes at the last tick
};
