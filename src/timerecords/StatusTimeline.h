#pragma once
#include "timerecords/TimelineScale.h"

#include <QRect>
#include <QWidget>

class QPainter;
class QSortFilterProxyModel;
class QTableView;
class StatusModel;

// Today as bars beside the status table: one lane per row of the table, level with it and in its order
// (sorted or scrolled), from clock-in to clock-out or now, breaks marked on the bar, an hour scale above.
class StatusTimeline final : public QWidget {
    Q_OBJECT
public:
    StatusTimeline(QTableView& table, QSortFilterProxyModel& rows, StatusModel& model, QWidget* parent = nullptr);

    struct Lane {
        int sourceRow;
        QRect rect;  // the lane, level with its table row
        QList<TimelineScale::Segment> segments;
    };
    // The lanes of the rows the table shows now, top to bottom, and the scale they are drawn on.
    QList<Lane> lanes() const;
    TimelineScale scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int top() const;  // where the table's rows begin, in this widget
    int margin() const;
    void paintScale(QPainter& p, const TimelineScale& scale) const;
    void paintLane(QPainter& p, const Lane& lane) const;

    QTableView& m_table;
    QSortFilterProxyModel& m_rows;
    StatusModel& m_model;
};
