#pragma once
#include "timerecords/StatusList.h"

#include <QAbstractTableModel>
#include <QColor>

// The rows of the status list for a table: the state in words and in colour, and for each column a sort
// value that is the real value (the time for Since, the minutes for Hours today), never the text.
class StatusModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnId { Name, Id, State, Since, HoursToday, ColumnCount };
    static constexpr int SortRole = Qt::UserRole;

    explicit StatusModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // New rows as of `now` (Since shows the time alone for today, the date too for earlier days).
    void setRows(QList<StatusList::Row> rows, const QDateTime& now);
    const StatusList::Row& row(int index) const { return m_rows[index]; }
    qint64 dayStart() const { return m_dayStart; }
    qint64 now() const { return m_now; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "8:05" for 485 minutes.
    static QString hoursText(qint64 minutes);
    // A light tint behind the state's word, and a strong tone for its bars on the timeline.
    static QColor tint(StatusList::State state);
    static QColor tone(StatusList::State state);

private:
    QString sinceText(const StatusList::Row& r) const;

    QList<StatusList::Row> m_rows;
    qint64 m_dayStart = 0;
    qint64 m_now = 0;
};
