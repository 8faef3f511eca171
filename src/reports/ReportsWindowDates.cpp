/*
 * Builds the Range, From and To controls and keeps them in step: picking a range fills both days
 * from the clock's today and the pay calendar, and a day changed by hand turns the range to
 * Custom. restoreDates puts back what storeDates wrote (the range index and both days), and both
 * rely on buildDates having made the controls.
 */
#include "reports/ReportsWindow.h"

#include "core/Clock.h"
#include "core/DateBox.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QSignalBlocker>

namespace {
const QString kSection = QStringLiteral("Reports");
const QString kRangeKey = QStringLiteral("Range");
}  // namespace

QWidget* ReportsWindow::buildDates()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    m_range = named(new QComboBox(box), "ComboRange");
    m_range->addItems(ReportRanges::names());
    m_from = DateBox::make(box, "DateFrom");
    m_to = DateBox::make(box, "DateTo");
    form->addRow(QStringLiteral("&Range:"), m_range);
    form->addRow(QStringLiteral("&From:"), m_from);
    form->addRow(QStringLiteral("&To:"), m_to);
    connect(m_range, &QComboBox::activated, this, &ReportsWindow::onRangeChosen);
    // A day picked by hand makes the range a custom one.
    for (QDateEdit* d : {m_from, m_to})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // setRangeDays raises m_settingRange around its own two setDate calls, so only a day
            // set by anything else turns the combo to Custom here.
            if (!m_settingRange)
                m_range->setCurrentIndex(static_cast<int>(ReportRanges::Range::Custom));
        });
    return box;
}

void ReportsWindow::setRangeDays(const ReportRanges::Days& days)
{
    // Without the flag each setDate would fire dateChanged and switch the combo to Custom, undoing
    // the range just chosen.
    m_settingRange = true;
    m_from->setDate(days.from);
    m_to->setDate(days.to);
    m_settingRange = false;
}

void ReportsWindow::onRangeChosen()
{
    const auto range = static_cast<ReportRanges::Range>(m_range->currentIndex());
    // The combo index is cast straight to the enum, so the order of ReportRanges::names() must
    // match Range; when no days come back for Custom the boxes keep what they hold without a
    // message.
    const auto days = ReportRanges::days(range, m_s.clock.now().date(), m_payCalendar);
    if (days)
        setRangeDays(*days);
    else if (range != ReportRanges::Range::Custom)
        m_notifier.notifyUser(QStringLiteral("The pay period could not be read: pick the days by hand."));
}

void ReportsWindow::restoreDates()
{
    const QDate today = m_s.clock.now().date();
    for (QDateEdit* d : {m_from, m_to})
        DateBox::markToday(d, today);
    // A stored index outside the combo, such as 99 with fewer entries or a negative one, falls
    // back to kFirst.
    const int stored = m_s.settings.readInt(kSection, kRangeKey, static_cast<int>(ReportRanges::kFirst));
    const bool known = stored >= 0 && stored < m_range->count();
    auto range = known ? static_cast<ReportRanges::Range>(stored) : ReportRanges::kFirst;
    const auto from = ReportRanges::storedDay(m_s.settings.read(kSection, QStringLiteral("date1")));
    const auto to = ReportRanges::storedDay(m_s.settings.read(kSection, QStringLiteral("date2")));
    if (range == ReportRanges::Range::Custom && !(from && to))
        range = ReportRanges::kFirst;
    // setCurrentIndex does not emit activated, so a named range gets its days by calling
    // onRangeChosen directly.
    m_range->setCurrentIndex(static_cast<int>(range));
    if (range == ReportRanges::Range::Custom)
        setRangeDays({*from, *to});
    else
        onRangeChosen();
}

void ReportsWindow::storeDates()
{
    m_s.settings.write(kSection, kRangeKey, QString::number(m_range->currentIndex()));
    m_s.settings.write(kSection, QStringLiteral("date1"), ReportRanges::storedText(m_from->date()));
    m_s.settings.write(kSection, QStringLiteral("date2"), ReportRanges::storedText(m_to->date()));
}
