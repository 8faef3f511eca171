/*
 * Walks a shown window's widget tree and collects one readable line per fault. layoutFaults first
 * checks the window, frame included, against the screen's available area. check() then recurses
 * through the visible direct children of each widget. Each child is compared with its parent's
 * rect, with its later siblings, with the size its caption needs and, for buttons outside any
 * scroll area, with the window's rect. The scrolled flag passes down the recursion, so everything
 * below a QScrollArea is exempt from the reach test.
 */
#include "LayoutFaults.h"

#include "ui/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace {
// Uses the object name, or the class name when that is empty, and appends the visible text so a
// line points at one control; label text is cut to 40 characters.
QString nameOf(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return name + QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return name + QStringLiteral(" \"") + l->text().left(40) + QLatin1Char('"');
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return name + QStringLiteral(" \"") + g->title() + QLatin1Char('"');
    return name;
}

// The parts a scroll area or a compound control draws itself are not ours to check.
bool looksInside(const QWidget* w)
{
    // Recurses into plain widgets and QScrollArea, but not into other scroll areas such as list or
    // text views.
    return !qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollArea*>(w);
}

QList<QWidget*> shownChildren(QWidget* parent, QWidget* window)
{
    QList<QWidget*> out;
    // Direct children only, so each level is compared among siblings. Separate windows, widgets
    // hidden relative to the window and zero-size widgets are left out.
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(window) && !w->size().isEmpty())
            out.append(w);
    return out;
}

void captionFaults(QWidget* w, QStringList& faults)
{
    QSize needed;
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty())
            return;
        // A button needs its measured text plus 8 by 4 pixels; an empty caption is not checked.
        needed = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()) + QSize(8, 4);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        needed = w->sizeHint();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // Labels with no text or with a pixmap are skipped.
        if (l->text().isEmpty() || l->pixmap().isNull() == false)
            return;
        const QMargins m = l->contentsMargins();
        // Counts the margin on both sides plus the contents margins: margin 3 and contents margins
        // 2 and 2 give 10 pixels.
        const int extra = 2 * l->margin() + m.left() + m.right();
        if (l->wordWrap())
            needed = QSize(0, l->heightForWidth(l->width()));
        else if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            needed = l->minimumSizeHint();  // the text as drawn, not its markup
        else
            needed = l->fontMetrics().size(Qt::TextShowMnemonic, l->text()) + QSize(extra, 0);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return;
        // A group box is checked on title width only, with 8 pixels of room; height 0 never fails.
        needed = QSize(g->fontMetrics().horizontalAdvance(g->title()) + 8, 0);
    } else {
        return;
    }
    // Either dimension falling short is a fault: 120x20 needed in a 110x24 button is reported.
    if (needed.width() > w->width() || needed.height() > w->height())
        faults << QStringLiteral("caption cut: %1 needs %2x%3, has %4x%5")
                      .arg(nameOf(w))
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(w->width())
                      .arg(w->height());
}

void check(QWidget* parent, QWidget* window, bool scrolled, QStringList& faults)
{
    const QList<QWidget*> shown = shownChildren(parent, window);
    // Children of a scroll area's viewport move with scrolling and may extend past it, so they are
    // not checked for being cut.
    const bool scrollContent = qobject_cast<QScrollArea*>(parent->parentWidget())
                               && static_cast<QScrollArea*>(parent->parentWidget())->viewport() == parent;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QWidget* a = shown[i];
        if (!scrollContent && !parent->rect().contains(a->geometry()))
            faults << nameOf(a) + QStringLiteral(" is cut by ") + nameOf(parent);
        // Starting at i + 1 reports each overlapping pair once.
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (a->geometry().intersects(shown[j]->geometry()))
                faults << nameOf(a) + QStringLiteral(" overlaps ") + nameOf(shown[j]);
        captionFaults(a, faults);
        // Content that cannot scroll sideways must fit the area's width.
        if (auto* area = qobject_cast<QScrollArea*>(a); area && area->widget()
            && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            && area->widget()->width() > area->viewport()->width())
            faults << nameOf(a) + QStringLiteral(" cuts its content sideways");
        // Once inside a QScrollArea, every descendant counts as scrolled.
        const bool inScroll = scrolled || qobject_cast<QScrollArea*>(a);
        if (qobject_cast<QAbstractButton*>(a) && !inScroll) {
            // mapTo gives the button's top-left in window coordinates at any nesting depth.
            const QRect inWindow(a->mapTo(window, QPoint(0, 0)), a->size());
            if (!window->rect().contains(inWindow))
                faults << nameOf(a) + QStringLiteral(" is out of reach");
        }
        if (looksInside(a))
            check(a, window, inScroll, faults);
    }
}
}  // namespace

QStringList layoutFaults(QWidget* window)
{
    QStringList faults;
    if (window->isVisible() && window->screen()) {
        // The window manager's frame counted, as a person sees the window on the available area: a window's
        // position is its frame's.
        const QRect area = window->screen()->availableGeometry();
        // For example, an 800x600 window with 1-pixel sides and a 30-pixel title bar measures
        // 802x631.
        const QRect outer(window->pos(), window->size().grownBy(ScreenFit::frameMargins(window)));
        if (!area.contains(outer))
            faults << QStringLiteral("%1 at %2,%3 %4x%5 (frame included) is not inside the screen's %6x%7")
                          .arg(nameOf(window))
                          .arg(outer.x())
                          .arg(outer.y())
                          .arg(outer.width())
                          .arg(outer.height())
                          .arg(area.width())
                          .arg(area.height());
    }
    // The tree is checked even when the window is hidden or has no screen.
    check(window, window, false, faults);
    return faults;
}
