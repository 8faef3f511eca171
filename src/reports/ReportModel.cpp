/*
 * Presents a report's rows as a flat Qt table whose columns are found by header text and addressed
 * by 1-based positions, with 0 meaning "none". A column with no field shows a running row number;
 * the others read their text from the rows when asked. Any change to columns or rows is wrapped in
 * the matching begin/end calls or signals so that views reload.
 */
#include "reports/ReportModel.h"

namespace {
const QString kUserIdHeader = QStringLiteral("UserID Login");
}

ReportModel::ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

int ReportModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int ReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString ReportModel::cellText(int row, int column) const
{
    const Column& c = m_columns[column];
    // The counter column numbers rows from 1, so row 0 shows "1".
    if (!c.field)
        return QString::number(row + 1);
    return m_rows.text(row, *c.field);
}

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; an index beyond the rows or columns gets an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.rowCount()
        || index.column() >= m_columns.size())
        return {};
    return cellText(index.row(), index.column());
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].header;
}

int ReportModel::ColumnIndex(const QString& header) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].header == header)
            return static_cast<int>(i) + 1;
    return 0;
}

void ReportModel::NameColumn(const QString& oldHeader, const QString& newHeader)
{
    const int position = ColumnIndex(oldHeader);
    if (position == 0)
        return;
    m_columns[position - 1].header = newHeader;
    // The signal takes the 0-based section.
    emit headerDataChanged(Qt::Horizontal, position - 1, position - 1);
}

void ReportModel::DataColumn(const QString& header, int amount)
{
    const int position = ColumnIndex(header);
    if (position == 0)
        return;
    Column& c = m_columns[position - 1];
    // From the default, so that running a report again does not widen the column again.
    c.width = c.defaultWidth + amount;
    emit widthChanged(position - 1);
}

int ReportModel::appendColumn(const QString& header, std::optional<ReportField> field, int widthTwips)
{
    const int at = static_cast<int>(m_columns.size());
    beginInsertColumns({}, at, at);
    // Default and current width both start at `widthTwips`, so DataColumn later adds to that.
    m_columns.append({header, field, widthTwips, widthTwips});
    endInsertColumns();
    // With three columns, the new one lands at index 3 and 4 is returned.
    return at + 1;
}

void ReportModel::removeColumn(int position)
{
    // Positions outside 1 to the column count are ignored.
    if (position < 1 || position > m_columns.size())
        return;
    beginRemoveColumns({}, position - 1, position - 1);
    m_columns.removeAt(position - 1);
    endRemoveColumns();
}

int ReportModel::columnOf(ReportField field) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field == field)
            return static_cast<int>(i) + 1;
    return 0;
}

void ReportModel::clearRows()
{
    // An already empty report skips the reset, so views are not reloaded for nothing.
    if (m_rows.rowCount() == 0 && m_rows.employeeCount() == 0)
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ReportModel::showRows(ReportData rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

bool ReportModel::keepTotalsOnly()
{
    // Without rows or a "UserID Login" column, the rows stay as they are and false is returned.
    if (m_rows.rowCount() == 0 || ColumnIndex(kUserIdHeader) == 0)
        return false;
    beginResetModel();
    m_rows.keepTotalsOnly();
    endResetModel();
    return true;
}
