#pragma once
#include "PdfText.h"
#include "reports/ReportColumns.h"
#include "reports/ReportData.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <array>

// The report as the window shows it with every column chosen: all 30 columns in the order it
// restores them, over rows that fill every column with texts of a real length.
namespace DefaultReport {

inline void addColumns(ReportModel& model)
{
    model.appendColumn(QStringLiteral(" "), std::nullopt, 1);
    for (int e : ReportColumns::loadOrder()) {
        const ReportColumnEntry& column = ReportColumns::menu()[e];
        model.appendColumn(QLatin1String(column.header), column.field, ReportColumns::kDefaultWidth);
    }
}

inline ReportData rows(int count)
{
    ReportData data;
    for (int i = 1; i <= count; ++i) {
        std::array<QString, kEmployeeFieldCount> e;
        const auto set = [&e](ReportField f, const QString& text) { e[static_cast<int>(f)] = text; };
        set(ReportField::FirstName, QStringLiteral("Annabelle%1").arg(i));
        set(ReportField::LastName, QStringLiteral("Featherstonehaugh"));
        set(ReportField::Address1, QStringLiteral("1234 Long Meadow Road"));
        set(ReportField::Address2, QStringLiteral("Apartment 5B"));
        set(ReportField::City, QStringLiteral("Springfield Gardens"));
        set(ReportField::State, QStringLiteral("Illinois"));
        set(ReportField::ZipCode, QStringLiteral("62704-1234"));
        set(ReportField::Phone1, QStringLiteral("(217) 555-0142"));
        set(ReportField::Phone2, QStringLiteral("(217) 555-0199"));
        set(ReportField::SSNumber, QStringLiteral("123-45-678%1").arg(i % 10));
        set(ReportField::Title, QStringLiteral("Senior Warehouse Supervisor"));
        set(ReportField::Email, QStringLiteral("annabelle%1.featherstonehaugh@example.com").arg(i));
        set(ReportField::Notes, QStringLiteral("Prefers the early shift"));
        set(ReportField::Memo, QStringLiteral("Forklift certified until 2027"));
        set(ReportField::AdminLevel, QStringLiteral("0"));
        set(ReportField::UserIDLogin, QStringLiteral("afeather%1").arg(i));
        set(ReportField::Disabled, QStringLiteral("0"));
        set(ReportField::HourlyRate, QStringLiteral("18.75"));
        set(ReportField::OverTimeRate, QStringLiteral("28.13"));
        set(ReportField::DisplayText, QStringLiteral("Have a great day"));
        ReportData::Record r;
        r.employee = data.addEmployee(e);
        const QDateTime in(QDate(2026, 1, 4 + i), QTime(7, 55, 12));
        r.in = in.toSecsSinceEpoch();
        r.out = in.addSecs(8 * 3600 + 35 * 60).toSecsSinceEpoch();
        r.day = in.date().toJulianDay();
        r.minutes = 8 * 60 + 35;
        r.kind = i % 2 ? QStringLiteral("WORK") : QStringLiteral("VACATION");
        data.addRecord(r, QStringLiteral("Stayed late to finish the inventory count"),
                       QStringLiteral("Left through the loading dock"), i % 3 == 0);
    }
    data.arrangeByEmployee(false);
    return data;
}

// Every word of every header and cell.
inline QSet<QString> words(const TableRows& table)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QSet<QString> out;
    const auto add = [&](const QString& text) {
        for (const QString& w : text.split(blanks, Qt::SkipEmptyParts))
            out.insert(w);
    };
    for (int c = 0; c < table.columnCount(); ++c)
        add(table.header(c));
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c)
            add(table.cell(r, c));
    return out;
}

// Every word of the table is on the pages, and every word on the pages is one of the table's whole words:
// a lost column, a cut cell or a word broken over two lines would each leave a word out or add a piece.
// `around` holds the lines printed around the table (heading, page numbers): their words count as the table's.
inline void expectEveryWordWhole(const QList<PdfWord>& printed, const TableRows& table, const QStringList& around = {})
{
    QSet<QString> expected = words(table);
    for (const QString& line : around)
        for (const QString& w : line.split(u' ', Qt::SkipEmptyParts))
            expected.insert(w);
    QSet<QString> seen;
    for (const PdfWord& w : printed) {
        seen.insert(w.text);
        EXPECT_TRUE(expected.contains(w.text)) << "printed but not a whole word of the report: "
                                               << w.text.toStdString() << " (page " << w.page << ")";
    }
    for (const QString& w : expected)
        EXPECT_TRUE(seen.contains(w)) << "missing from the pages: " << w.toStdString();
}

}  // namespace DefaultReport
