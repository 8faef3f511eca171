#pragma once
#include <QDialog>

class Options;
class QLabel;
class QPushButton;
class QScrollArea;

// The message window of the soft (modeless) and hard (modal) message modes.
class FormMessage final : public QDialog {
    Q_OBJECT
public:
    explicit FormMessage(Options& options);

    // The station whose top-most state gives way while a message shows.
    void setStation(QWidget* station) { m_station = station; }
    // Puts the text (wrapped) into the label and sizes the window to it.
    void setMessage(const QString& text);
    void SizeMessageForm();

    QLabel* FormLabelMessage;
    QPushButton* Command1;

    // Esc and the close box end the message like its OK button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();

    Options& m_options;
    QScrollArea* m_labelArea;
    QWidget* m_station = nullptr;
};
