/*
 * Draws today's work for each row the table shows as a bar, in a lane level with that row, under
 * an hour scale and with a red line at the current time. The widget holds references to the table,
 * its sort/filter proxy and the source model, and caches nothing. paintEvent rebuilds the scale
 * and the lanes from those three on every repaint. scale() fits the span from the model's day
 * start to the next local midnight into the width, leaving a margin at each side. It also receives
 * the earliest start among the listed days. lanes() then places segments on that scale, using the
 * table's row geometry.
 */
#include "timerecords/StatusTimeline.h"

#include "timerecords/StatusModel.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace {
const QColor kBreak(0xf0, 0xa0, 0x20);
const QColor kBreakEdge(0x8a, 0x55, 0x00);
const QColor kNow(0xc6, 0x28, 0x28);

// Formats an epoch second as a local time of day in the locale's short format. The size hints and
// the margin all measure the label for one fixed instant, 12 * 3600 seconds after the epoch, and
// use it as a typical label width.
QString hourLabel(qint64 at)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(at).toLocalTime().time(), QLocale::ShortFormat);
}
}  // namespace

StatusTimeline::StatusTimeline(QTableView& table, QSortFilterProxyModel& rows, StatusModel& model, QWidget* parent)
    : QWidget(parent), m_table(table), m_rows(rows), m_model(model)
{
    setObjectName(QStringLiteral("Timeline"));
    // Every change to what is drawn only schedules a repaint: rows filtered, sorted, added,
    // removed or edited, the table scrolled, or a row resized.
    const auto repaint = [this] { update(); };
    connect(&m_rows, &QAbstractItemModel::modelReset, this, repaint);
    connect(&m_rows, &QAbstractItemModel::layoutChanged, this, repaint);
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(&m_rows, &QAbstractItemModel::dataChanged, this, repaint);
    connect(m_table.verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(m_table.verticalHeader(), &QHeaderView::sectionResized, this, repaint);
}

QSize StatusTimeline::minimumSizeHint() const
{
    // Room for four hour labels across and three lines of text down.
    return {fontMetrics().horizontalAdvance(hourLabel(12 * 3600)) * 4, fontMetrics().height() * 3};
}

QSize StatusTimeline::sizeHint() const
{
    // Seven labels wide and as tall as the table wants, so the lanes can run level with its rows.
    return {fontMetrics().horizontalAdvance(hourLabel(12 * 3600)) * 7, m_table.sizeHint().height()};
}

int StatusTimeline::top() const
{
    // Measured in screen coordinates, so the offset holds wherever the two widgets sit in the
    // window. The band from 0 down to this value holds the hour labels.
    return m_table.viewport()->mapToGlobal(QPoint()).y() - mapToGlobal(QPoint()).y();
}

int StatusTimeline::margin() const
{
    // Half a label plus 4 pixels, so a label centred on the first or last hour mark stays inside
    // the widget.
    return fontMetrics().horizontalAdvance(hourLabel(12 * 3600)) / 2 + 4;
}

TimelineScale StatusTimeline::scale() const
{
    QList<const DayWork*> days;
    // Walks the proxy rows, so only rows the filter passes count toward the earliest start. Each
    // row is mapped back to the source model to reach its data.
    for (int r = 0; r < m_rows.rowCount(); ++r)
        days.append(&m_model.row(m_rows.mapToSource(m_rows.index(r, 0)).row()).today);
    const qint64 start = m_model.dayStart();
    // The end is the start of the next local calendar day, so a day with a daylight-saving change
    // spans 23 or 25 hours rather than 86400 seconds.
    const qint64 end = QDateTime::fromSecsSinceEpoch(start).toLocalTime().date().addDays(1).startOfDay().toSecsSinceEpoch();
    return TimelineScale(start, end, m_model.now(), TimelineScale::earliestStart(days), margin(), width() - 2 * margin());
}

QList<StatusTimeline::Lane> StatusTimeline::lanes() const
{
    const TimelineScale s = scale();
    const int viewTop = top();
    const int viewBottom = viewTop + m_table.viewport()->height();
    QList<Lane> out;
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        // rowViewportPosition already reflects scrolling, and adding top() moves it into this
        // widget's coordinates. Example: with top 30, a row at viewport position -10 and height 24
        // spans 20 to 44 here. It is kept, because 44 > 30.
        const int y = viewTop + m_table.rowViewportPosition(r);
        const int h = m_table.rowHeight(r);
        if (m_table.isRowHidden(r) || y + h <= viewTop || y >= viewBottom)
            continue;
        const int source = m_rows.mapToSource(m_rows.index(r, 0)).row();
        // The source row is stored so paintLane can read the row's state after sorting has
        // reordered the proxy rows.
        out.append({source, QRect(0, y, width(), h), s.segments(m_model.row(source).today)});
    }
    return out;
}

void StatusTimeline::paintScale(QPainter& p, const TimelineScale& scale) const
{
    const int viewTop = top();
    // Each label is drawn in a box this wide, centred on its mark, in the band above the viewport.
    // hourMarks is given the same width.
    const int labelWidth = fontMetrics().horizontalAdvance(hourLabel(12 * 3600)) + 8;
    const int bottom = viewTop + m_table.viewport()->height();
    for (const TimelineScale::Mark& m : scale.hourMarks(labelWidth)) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(m.x, viewTop, m.x, bottom);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect label(m.x - labelWidth / 2, 0, labelWidth, viewTop);
        p.drawText(label, Qt::AlignCenter, hourLabel(m.at));
    }
}

void StatusTimeline::paintLane(QPainter& p, const Lane& lane) const
{
    const StatusList::Row& row = m_model.row(lane.sourceRow);
    // The table's grid line continued, so each bar reads with its row.
    p.setPen(palette().color(QPalette::Midlight));
    p.drawLine(lane.rect.left(), lane.rect.bottom(), lane.rect.right(), lane.rect.bottom());
    // Bars leave a quarter of the row height above and below, and never less than 2 pixels. A
    // 24-pixel row gives an inset of 6 and a bar 12 pixels tall.
    const int inset = std::max(2, lane.rect.height() / 4);
    for (const TimelineScale::Segment& s : lane.segments) {
        const QRect bar(s.from, lane.rect.top() + inset, s.to - s.from, lane.rect.height() - 2 * inset);
        if (!s.isBreak) {
            p.fillRect(bar, StatusModel::tone(row.state));
            continue;
        }
        // A break is marked on the bar, taller than it, hatched, so it reads without its colour too.
        const QRect mark = bar.adjusted(0, -inset / 2, 0, inset / 2);
        p.fillRect(mark, kBreak);
        p.fillRect(mark, QBrush(kBreakEdge, Qt::BDiagPattern));
        p.setPen(kBreakEdge);
        // Shrunk by one pixel so the width-1 outline falls inside the filled mark rather than one
        // pixel past its right and bottom edges.
        p.drawRect(mark.adjusted(0, 0, -1, -1));
    }
}

void StatusTimeline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Window colour for the label band, then Base for the band level with the table's viewport.
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int viewTop = top();
    const QRect view(0, viewTop, width(), m_table.viewport()->height());
    p.fillRect(view, palette().color(QPalette::Base));
    const TimelineScale s = scale();
    paintScale(p, s);
    // The clip is set only after the scale, so labels above the rows still draw. Bars and the now
    // line stay within the rows band.
    p.setClipRect(view);
    for (const Lane& lane : lanes())
        paintLane(p, lane);
    p.setPen(QPen(kNow, 2));
    const int now = s.x(m_model.now());
    p.drawLine(now, viewTop, now, view.bottom());
}
