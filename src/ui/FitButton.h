#pragma once
#include <QPushButton>

// A push button as large as its caption needs, without the style's minimum width, so that a row of keys
// fits a small screen; it may ask for a taller size than its caption needs and gives it up when the
// window has no room.
class FitButton : public QPushButton {
    Q_OBJECT
public:
    explicit FitButton(const QString& text = QString(), QWidget* parent = nullptr);
    explicit FitButton(QWidget* parent) : FitButton(QString(), parent) {}

    void setPreferredHeight(int pixels);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The caption's size with the room the button's frame needs.
    static QSize captionSize(const QPushButton* button);

private:
    int m_preferredHeight = 0;
};
