/*
 * A flat table model over StatusList rows that shows name, ID, state, time since and hours today.
 * setRows replaces every row at once, and it also records the moment and local midnight of that
 * moment, which decide whether Since shows a date. Each column has a sort value under SortRole
 * that holds the underlying number rather than the text shown. The state also sets the cell's
 * background, text colour and boldness, and a journal mark adds a tooltip.
 */
#include "timerecords/StatusModel.h"

#include "core/DateText.h"

#include <QFont>
#include <QLocale>
#include <limits>

void StatusModel::setRows(QList<StatusList::Row> rows, const QDateTime& now)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_now = now.toSecsSinceEpoch();
    // Local midnight of the given moment, as epoch seconds; sinceText compares against it.
    m_dayStart = now.toLocalTime().date().startOfDay().toSecsSinceEpoch();
    endResetModel();
}

int StatusModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StatusModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString StatusModel::hoursText(qint64 minutes)
{
    // Whole hours, then minutes padded to two digits: 65 minutes gives "1:05".
    return QString::number(minutes / 60) + QLatin1Char(':') + QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
}

QColor StatusModel::tint(StatusList::State state)
{
    switch (state) {
    case StatusList::State::InTooLong: return QColor(0xf6, 0xc6, 0xc6);
    case StatusList::State::In: return QColor(0xcd, 0xee, 0xcd);
    case StatusList::State::OnBreak: return QColor(0xfb, 0xe3, 0xb4);
    case StatusList::State::Out: return QColor(0xe2, 0xe2, 0xe2);
    case StatusList::State::Never: break;
    }
    return QColor(0xf3, 0xf3, 0xf3);
}

QColor StatusModel::tone(StatusList::State state)
{
    switch (state) {
    case StatusList::State::InTooLong: return QColor(0xc6, 0x28, 0x28);
    case StatusList::State::In:
    case StatusList::State::OnBreak: return QColor(0x2e, 0x8b, 0x3a);  // at work on a paid break
    case StatusList::State::Out: return QColor(0x78, 0x86, 0x96);
    case StatusList::State::Never: break;
    }
    return QColor(0x9e, 0x9e, 0x9e);
}

QString StatusModel::sinceText(const StatusList::Row& r) const
{
    if (!r.since)
        return QString();
    const QDateTime when = QDateTime::fromSecsSinceEpoch(*r.since).toLocalTime();
    const QString time = QLocale().toString(when.time(), QLocale::ShortFormat);
    // Earlier days carry their date: a clock-in left open since yesterday must not read as today's.
    if (*r.since >= m_dayStart)
        return time;
    return DateText::shortDate(when.date()) + QLatin1Char(' ') + time;
}

QVariant StatusModel::data(const QModelIndex& index, int role) const
{
    // A row past the end returns nothing, for an index kept from before a setRows.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StatusList::Row& r = m_rows[index.row()];
    const int column = index.column();
    const bool stateCell = column == State;
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Name: return r.firstName + QLatin1Char(' ') + r.lastName;
        case Id: return r.userId;
        // Marked where a station's journal delivered the punch: it may have come in late.
        case State: return StatusList::stateText(r.state) + (r.fromJournal ? QStringLiteral(" (journal)") : QString());
        case Since: return sinceText(r);
        case HoursToday: return hoursText(r.today.minutes);
        }
        break;
    case SortRole:
        switch (column) {
        case Name: return r.firstName + QLatin1Char(' ') + r.lastName;
        case Id: return r.userId;
        // State sorts by enum order, so "In too long" comes first when ascending.
        case State: return int(r.state);
        // A row with no time sorts as the smallest value, so "Never clocked in" rows come first
        // when ascending.
        case Since: return r.since.value_or(std::numeric_limits<qint64>::min());
        case HoursToday: return r.today.minutes;
        }
        break;
    case Qt::ToolTipRole:
        // The tooltip appears only on the state cell of a journal row.
        if (stateCell && r.fromJournal)
            return QStringLiteral("From a station journal: the punch was kept at the station while the server was "
                                  "away and delivered later.");
        break;
    // The tint is light on any palette, so the word on it is always dark.
    case Qt::BackgroundRole: return stateCell ? QVariant(tint(r.state)) : QVariant();
    // Text colour and tint are set only for the State column; other cells keep the palette.
    case Qt::ForegroundRole: return stateCell ? QVariant(QColor(0x1a, 0x1a, 0x1a)) : QVariant();
    case Qt::FontRole:
        if (stateCell && r.state == StatusList::State::InTooLong) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::TextAlignmentRole:
        if (column == HoursToday)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return {};
}

QVariant StatusModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name: return QStringLiteral("Name");
    case Id: return QStringLiteral("ID");
    case State: return QStringLiteral("State");
    case Since: return QStringLiteral("Since");
    case HoursToday: return QStringLiteral("Hours today");
    }
    return {};
}
