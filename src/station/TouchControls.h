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

inline QSize tall(QSize s)
{
    return {s.width(), std::max(s.height(), kLeastHeight)};
}

// A control at least kLeastHeight high.
template <class Base>
class Tall : public Base {
public:
    using Base::Base;
    QSize minimumSizeHint() const override { return tall(Base::minimumSizeHint()); }
    QSize sizeHint() const override { return tall(Base::sizeHint()); }
};

// ... whose whole face takes a tap.
template <class Base>
class WholeTap : public Tall<Base> {
public:
    using Tall<Base>::Tall;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
}  // namespace Touch

class TouchButton : public FitButton {
public:
    using FitButton::FitButton;
    QSize minimumSizeHint() const override { return Touch::tall(FitButton::minimumSizeHint()); }
};

using TouchRadio = Touch::WholeTap<QRadioButton>;
using TouchCheck = Touch::WholeTap<QCheckBox>;
using TouchEdit = Touch::Tall<QLineEdit>;
