#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// Title bar and borders of a usual window manager, until the real frame is known.
constexpr QMargins kEstimatedFrame(6, 32, 6, 6);

const QScreen* screenOf(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget())
        if (const QScreen* s = parent->window()->screen())
            return s;
    if (const QScreen* s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}
}  // namespace

namespace ScreenFit {
QRect availableArea(const QWidget* window)
{
    const QScreen* s = screenOf(window);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins frameMargins(const QWidget* window)
{
    // A headless platform draws no frame: fit as under a usual window manager, which does.
    static const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (headless && window->isWindow() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        && !(window->windowFlags() & Qt::FramelessWindowHint))
        return kEstimatedFrame;
    const QWindow* handle = window->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    if (!known.isNull() || (handle && window->isVisible()))
        return known;
    return kEstimatedFrame;
}

QSize room(const QWidget* window)
{
    const QMargins m = frameMargins(window);
    return availableArea(window).size().shrunkBy(m);
}

void settleLayouts(QWidget* window)
{
    // Inner layouts first: each passes its new size on to the layout around it. Without this, what changed
    // since the last event loop pass (a caption, a shown row) would be measured at its old size.
    QList<std::pair<int, QLayout*>> layouts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->layout() || w->isWindow())
            continue;
        int depth = 0;
        for (const QWidget* p = w; p && p != window; p = p->parentWidget())
            ++depth;
        layouts.append({depth, w->layout()});
    }
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, layout] : layouts)
        layout->activate();
    if (QLayout* layout = window->layout())
        layout->activate();
}

namespace {
struct Sizes {
    QSize least;
    QSize wanted;
};

// The window's least and preferred size at the width it gets; wrapped texts need more height at a smaller width.
Sizes sizesFor(QWidget* window, const QSize& space)
{
    settleLayouts(window);
    Sizes s;
    s.least = window->minimumSize().expandedTo(window->minimumSizeHint());
    s.wanted = window->sizeHint().expandedTo(s.least);
    const int width = std::max(s.least.width(), std::min(s.wanted.width(), space.width()));
    s.wanted.setWidth(width);
    if (const QLayout* layout = window->layout(); layout && layout->hasHeightForWidth()) {
        s.least.setHeight(std::max(s.least.height(), layout->totalMinimumHeightForWidth(width)));
        s.wanted.setHeight(std::max(s.least.height(), layout->totalHeightForWidth(width)));
    }
    return s;
}
}  // namespace

QSize leastSize(QWidget* window)
{
    return sizesFor(window, room(window)).least;
}

bool fitSize(QWidget* window)
{
    const QSize space = room(window);
    const Sizes s = sizesFor(window, space);
    window->resize(s.wanted.boundedTo(space).expandedTo(s.least));
    return s.least.width() <= space.width() && s.least.height() <= space.height();
}

void placeInside(QWidget* window, bool centre)
{
    const QRect area = availableArea(window);
    const QMargins m = frameMargins(window);
    const QSize outer = window->size().grownBy(m);
    QPoint topLeft = window->pos();
    if (centre) {
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QPoint middle = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
        topLeft = middle - QPoint(outer.width() / 2, outer.height() / 2);
    }
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - outer.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - outer.height())));
    if (topLeft != window->pos())
        window->move(topLeft);
}

void fit(QWidget* window, bool centre)
{
    fitSize(window);
    placeInside(window, centre);
}

void showFitted(QWidget* window)
{
    static const char* const kPlaced = "chronivoPlaced";
    if (!window->isVisible()) {
        fit(window, !window->property(kPlaced).toBool());
        window->setProperty(kPlaced, true);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
}  // namespace ScreenFit
