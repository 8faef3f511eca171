/*
 * Sizes a button by its caption alone: captionSize() adds padding and frame to the text,
 * minimumSizeHint() returns it as is, and sizeHint() keeps that width but takes the tallest of the
 * caption, the style's height and the preferred height.
 */
#include "ui/FitButton.h"

#include <QStyle>

#include <algorithm>

namespace {
constexpr int kSidePadding = 8;
constexpr int kTopPadding = 5;
}  // namespace

FitButton::FitButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void FitButton::setPreferredHeight(int pixels)
{
    m_preferredHeight = pixels;
    // Layouts ask for the hints again.
    updateGeometry();
}

QSize FitButton::captionSize(const QPushButton* button)
{
    // With TextShowMnemonic the ampersand of a shortcut is not measured.
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return text + QSize(2 * (kSidePadding + frame), 2 * (kTopPadding + frame));
}

QSize FitButton::minimumSizeHint() const
{
    return captionSize(this);
}

QSize FitButton::sizeHint() const
{
    const QSize least = captionSize(this);
    return {least.width(), std::max({least.height(), QPushButton::sizeHint().height(), m_preferredHeight})};
}
