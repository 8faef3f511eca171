#include "reports/ReportsWindow.h"

#include "core/Clock.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "ui/FitButton.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
const QString kSection = QStringLiteral("Reports");
const QString kShow = QStringLiteral("Show Calendar");
const QString kHide = QStringLiteral("Hide Calendar");

// A box as wide as the digits it takes, with a hint of what goes in it.
QLineEdit* dateBox(QWidget* parent, const char* name, const QString& hint)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setPlaceholderText(hint);
    box->setToolTip(hint);
    const QFontMetrics metrics = box->fontMetrics();
    const int text = std::max(metrics.horizontalAdvance(hint), metrics.horizontalAdvance(QString(hint.size(), QLatin1Char('0'))));
    box->setFixedWidth(text + 16);
    return box;
}
}  // namespace

QWidget* ReportsWindow::buildDates()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_fromMonth = dateBox(box, "Text1", QStringLiteral("mm"));
    m_fromDay = dateBox(box, "Text2", QStringLiteral("dd"));
    m_fromYear = dateBox(box, "Text4", QStringLiteral("yyyy"));
    m_toMonth = dateBox(box, "Text5", QStringLiteral("mm"));
    m_toDay = dateBox(box, "Text8", QStringLiteral("dd"));
    m_toYear = dateBox(box, "Text9", QStringLiteral("yyyy"));
    m_fromCalendar = named(new QPushButton(kShow, box), "Command5");
    m_toCalendar = named(new QPushButton(kShow, box), "Command8");
    m_dates = {{m_fromMonth, m_fromDay, m_fromYear, m_fromCalendar, QStringLiteral("date1")},
               {m_toMonth, m_toDay, m_toYear, m_toCalendar, QStringLiteral("date2")}};
    const char* const labels[] = {"Enter Date Range 1", "Enter Date Range 2"};
    for (int d = 0; d < 2; ++d) {
        const DateBoxes& boxes = m_dates[d];
        // The caption changes between Show and Hide: the button keeps the width of the wider one.
        boxes.calendar->setMinimumWidth(std::max(boxes.calendar->sizeHint().width(),
                                                 boxes.calendar->fontMetrics().horizontalAdvance(kHide) + 24));
        grid->addWidget(new QLabel(QLatin1String(labels[d]), box), d * 2, 0, 1, 4);
        grid->addWidget(boxes.month, d * 2 + 1, 0);
        grid->addWidget(boxes.day, d * 2 + 1, 1);
        grid->addWidget(boxes.year, d * 2 + 1, 2);
        grid->addWidget(boxes.calendar, d * 2 + 1, 3);
        const std::pair<QLineEdit*, ReportDates::Box> checks[] = {
            {boxes.month, ReportDates::Box::Month}, {boxes.day, ReportDates::Box::Day}, {boxes.year, ReportDates::Box::Year}};
        for (const auto& check : checks) {
            QLineEdit* edit = check.first;
            const ReportDates::Box kind = check.second;
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, kind] { checkBox(edit, kind); });
        }
    }
    connect(m_fromCalendar, &QPushButton::clicked, this, &ReportsWindow::onFromCalendar);
    connect(m_toCalendar, &QPushButton::clicked, this, &ReportsWindow::onToCalendar);
    return box;
}

void ReportsWindow::buildCalendar()
{
    m_calendar = named(new QFrame, "FrameDateCheck");
    m_calendar->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(m_calendar);
    grid->setSpacing(2);
    m_calendarMonth = named(new QComboBox(m_calendar), "ComboMonth");
    m_calendarYear = named(new QComboBox(m_calendar), "ComboYear");
    m_calendarMonth->addItems(ReportDates::monthNames());
    for (int y = ReportDates::kFirstYear; y <= ReportDates::kLastYear; ++y)
        m_calendarYear->addItem(QString::number(y));
    grid->addWidget(m_calendarMonth, 0, 0, 1, 4);
    grid->addWidget(m_calendarYear, 0, 4, 1, 3);
    const QStringList weekdays = ReportDates::weekdayNames();
    for (int column = 0; column < weekdays.size(); ++column)
        grid->addWidget(new QLabel(weekdays[column], m_calendar), 1, column, Qt::AlignCenter);
    for (int i = 0; i < ReportDates::kDayButtons; ++i) {
        auto* b = named(new FitButton(m_calendar), "CommandCalender");
        b->setProperty("index", i);
        b->setText(QStringLiteral("30"));  // every day button as wide as the widest day
        b->setMinimumSize(b->sizeHint());
        // Days outside the month leave their place empty, so the weeks keep their columns.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        b->hide();
        m_calendarDays.append(b);
        grid->addWidget(b, 2 + i / 7, i % 7);
        connect(b, &QPushButton::clicked, this, [this, i] { onCalendarDay(i); });
    }
    for (QComboBox* list : {m_calendarMonth, m_calendarYear}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            if (m_calendarFilled)
                ShowData();
        });
    }
    m_calendar->hide();
}

void ReportsWindow::restoreDates()
{
    for (const DateBoxes& d : m_dates) {
        const QString stored = m_s.settings.read(kSection, d.storeKey);
        if (stored.isEmpty())
            continue;
        const QStringList parts = ReportDates::split(stored);
        d.month->setText(parts[0]);
        d.day->setText(parts[1]);
        d.year->setText(parts[2]);
    }
}

void ReportsWindow::checkBox(QLineEdit* box, ReportDates::Box kind)
{
    const QString message = ReportDates::check(kind, box->text());
    if (message.isEmpty())
        return;
    m_notifier.notifyUser(message);
    box->clear();
}

void ReportsWindow::calendarButton(int date)
{
    QPushButton* button = m_dates[date].calendar;
    if (button->text() == kShow) {
        // One calendar: the other date's button gives up its Hide caption.
        for (const DateBoxes& other : m_dates)
            other.calendar->setText(kShow);
        showPanel(m_calendar, true);
        m_calendarDate = date;
        button->setText(kHide);
        FillMonthandYear();
        ShowData();
    } else {
        showPanel(m_calendar, false);
        button->setText(kShow);
    }
}

void ReportsWindow::FillMonthandYear()
{
    const QSignalBlocker quietMonth(m_calendarMonth);
    const QSignalBlocker quietYear(m_calendarYear);
    const QDate today = m_s.clock.now().date();
    m_calendarYear->setCurrentIndex(m_calendarYear->findText(QString::number(today.year())));
    m_calendarMonth->setCurrentIndex(today.month() - 1);
    m_calendarFilled = true;
    for (QPushButton* b : m_calendarDays)
        b->hide();
}

void ReportsWindow::ShowData()
{
    const int month = m_calendarMonth->currentIndex() + 1;
    const int year = m_calendarYear->currentText().toInt();
    if (month < 1 || year < 1)
        return;
    const QList<ReportDates::DayButton> layout = ReportDates::monthLayout(month, year);
    for (int i = 0; i < ReportDates::kDayButtons; ++i) {
        const ReportDates::DayButton& d = layout[i];
        QPushButton* b = m_calendarDays[i];
        b->setText(d.visible ? QString::number(d.day) : QString());
        b->setVisible(d.visible);
    }
}

void ReportsWindow::onCalendarDay(int index)
{
    if (m_calendarDate < 0 || m_calendarDate >= m_dates.size())
        return;
    const DateBoxes& d = m_dates[m_calendarDate];
    d.day->setText(m_calendarDays[index]->text());
    d.year->setText(m_calendarYear->currentText());
    d.month->setText(QString::number(m_calendarMonth->currentIndex() + 1));
    calendarButton(m_calendarDate);
}
