#pragma once
#include <QDialog>

class Options;
class QLabel;
class QPushButton;
class QScrollArea;

// The message window of the soft (modeless) and hard (modal) message modes.
class MessageWindow final : public QDialog {
    Q_OBJECT
public:
    explicit MessageWindow(Options& options);

    // The station whose top-most state gives way while a message shows.
    void setStation(QWidget* station) { m_station = station; }
    // Puts the text (wrapped) into the label and sizes the window to it.
    void setMessage(const QString& text);
    void SizeMessageForm();

    QLabel* m_text;
    QPushButton* m_ok;

    // Esc and the close box end the message like its OK button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOk();

    Options& m_options;
    QScrollArea* m_labelArea;
    QWidget* m_station = nullptr;
};
