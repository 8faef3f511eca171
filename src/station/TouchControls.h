#pragma once
#include "ui/FitButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

// The station is used with fingers: every control it offers is at least 10 mm (48 px) high, and the whole of
// it takes a tap, not only the caption.
namespace Touch {
constexpr int kLeastHeight = 48;
}

class TouchButton : public FitButton {
public:
    using FitButton::FitButton;
    QSize minimumSizeHint() const override
    {
        const QSize caption = FitButton::minimumSizeHint();
        return {caption.width(), std::max(caption.height(), Touch::kLeastHeight)};
    }
};

class TouchRadio : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    QSize minimumSizeHint() const override { return tall(QRadioButton::minimumSizeHint()); }
    QSize sizeHint() const override { return tall(QRadioButton::sizeHint()); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    static QSize tall(QSize s) { return {s.width(), std::max(s.height(), Touch::kLeastHeight)}; }
};

class TouchCheck : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    QSize minimumSizeHint() const override { return tall(QCheckBox::minimumSizeHint()); }
    QSize sizeHint() const override { return tall(QCheckBox::sizeHint()); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    static QSize tall(QSize s) { return {s.width(), std::max(s.height(), Touch::kLeastHeight)}; }
};

class TouchEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize minimumSizeHint() const override { return tall(QLineEdit::minimumSizeHint()); }
    QSize sizeHint() const override { return tall(QLineEdit::sizeHint()); }

private:
    static QSize tall(QSize s) { return {s.width(), std::max(s.height(), Touch::kLeastHeight)}; }
};
