#include "ui/FitScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

namespace {
constexpr int kLeastLines = 3;
}  // namespace

FitScrollArea::FitScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize FitScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return widget()->sizeHint() + QSize(2 * frameWidth() + bar, 2 * frameWidth());
}

QSize FitScrollArea::minimumSizeHint() const
{
    if (!widget())
        return QScrollArea::minimumSizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // As wide as the content needs (nothing scrolls sideways), as high as a few of its lines.
    const int width = widget()->minimumSizeHint().width() + 2 * frameWidth() + bar;
    const int height = std::min(widget()->sizeHint().height(), kLeastLines * fontMetrics().lineSpacing() * 3 / 2);
    return {width, height + 2 * frameWidth()};
}

bool FitScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The hints above follow the content's: the window's layout hears when the content's change.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
