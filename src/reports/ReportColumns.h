#pragma once
#include "reports/ReportQuery.h"

#include <QList>
#include <QString>
#include <span>

// One entry of the "Columns" menu: its control, caption, the column's header text, the flag key kept in
// section "Reports" and the value it shows.
struct ReportColumnEntry {
    const char* control;
    const char* caption;
    const char* header;
    const char* flagKey;
    ReportField field;
};

namespace ReportColumns {
// The 30 entries in menu order.
std::span<const ReportColumnEntry> menu();
// The entries in the order the window restores them on opening.
std::span<const int> loadOrder();
// The menu entry showing `field`; -1 for none.
int entryOf(ReportField field);
// Whether the column shows while no flag of it is stored (a new installation).
bool shownByDefault(const ReportColumnEntry& column);
// A column flag as stored ("True"/"False"); an unreadable flag counts as on.
bool flagIsOn(const QString& stored);
QString flagText(bool on);
// Width of a new column, in twips.
constexpr int kDefaultWidth = 1440;
}  // namespace ReportColumns
