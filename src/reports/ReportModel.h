#pragma once
#include "reports/ReportData.h"

#include <QAbstractTableModel>
#include <QList>
#include <optional>

// The report list: columns found by their header text over the plain rows of a report. Column 0 (header
// " ") holds each row's counter and is not shown. Cell texts are made when asked for, never stored.
class ReportModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString header;
        std::optional<ReportField> field;  // none: the row counter
        int defaultWidth = 0;              // twips
        int width = 0;                     // twips
    };

    explicit ReportModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // 1-based position of the first column headed exactly `header`; 0 when there is none.
    int ColumnIndex(const QString& header) const;
    // Renames the first column headed `oldHeader`.
    void NameColumn(const QString& oldHeader, const QString& newHeader);
    // Sets the first column headed `header` to its default width plus `amount` twips.
    void DataColumn(const QString& header, int amount);

    // Appends a column at the right end; its position (1-based).
    int appendColumn(const QString& header, std::optional<ReportField> field, int widthTwips);
    // Removes the column at a 1-based position.
    void removeColumn(int position);
    // 1-based position of the column showing `field`, whatever its header now reads; 0 when none.
    int columnOf(ReportField field) const;
    const QList<Column>& columns() const { return m_columns; }

    // What export and printing read: the header and cell text of a column (0-based, as the view's).
    QString headerText(int column) const { return m_columns[column].header; }
    QString cellText(int row, int column) const;

    void clearRows();
    // Shows a finished report (the clocked-in view hands its rows here too).
    void showRows(ReportData rows);
    const ReportData& rows() const { return m_rows; }
    // "Only Show Total(s)": each employee's last row; nothing changes without a "UserID Login" column.
    bool keepTotalsOnly();

signals:
    void widthChanged(int column);

private:
    QList<Column> m_columns;
    ReportData m_rows;
};
