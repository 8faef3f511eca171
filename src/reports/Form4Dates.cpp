/*
 * Builds the two date-range rows and the calendar panel they share, restores the stored dates and
 * checks each date box when its editing finishes. Each row has month, day and year boxes and a
 * button whose Show/Hide caption is its state. Pressing Show opens the calendar for that row only:
 * m_calendarDate records which row it fills, FillMonthandYear sets the lists to today, and
 * ShowData lays out the day buttons. A day tap writes month, day and year into that row, then goes
 * through calendarButton again to close the panel. m_calendarFilled holds back redraws until the
 * lists were first filled.
 */
#include "reports/Form4.h"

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
    // The width takes the wider of the hint and the same number of zeros, so "yyyy" fits four
    // digits; the fixed width adds 16 for the frame.
    const int text = std::max(metrics.horizontalAdvance(hint), metrics.horizontalAdvance(QString(hint.size(), QLatin1Char('0'))));
    box->setFixedWidth(text + 16);
    return box;
}
}  // namespace

QWidget* Form4::buildDates()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    Text1 = dateBox(box, "Text1", QStringLiteral("mm"));
    Text2 = dateBox(box, "Text2", QStringLiteral("dd"));
    Text4 = dateBox(box, "Text4", QStringLiteral("yyyy"));
    Text5 = dateBox(box, "Text5", QStringLiteral("mm"));
    Text8 = dateBox(box, "Text8", QStringLiteral("dd"));
    Text9 = dateBox(box, "Text9", QStringLiteral("yyyy"));
    Command5 = named(new QPushButton(kShow, box), "Command5");
    Command8 = named(new QPushButton(kShow, box), "Command8");
    // Index 0 is the first range and 1 the second; the store keys are the ones readRequest writes
    // and restoreDates reads.
    m_dates = {{Text1, Text2, Text4, Command5, QStringLiteral("date1")},
               {Text5, Text8, Text9, Command8, QStringLiteral("date2")}};
    const char* const labels[] = {"Enter Date Range 1", "Enter Date Range 2"};
    for (int d = 0; d < 2; ++d) {
        const DateBoxes& boxes = m_dates[d];
        // The caption changes between Show and Hide: the button keeps the width of the wider one.
        boxes.calendar->setMinimumWidth(std::max(boxes.calendar->sizeHint().width(),
                                                 boxes.calendar->fontMetrics().horizontalAdvance(kHide) + 24));
        // Each range takes two grid rows, a label spanning the four columns and then its boxes:
        // for d = 1 that is row 2 for the label and row 3 for the boxes.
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
            // edit and kind are captured by value, so each lambda checks its own box.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, kind] { checkBox(edit, kind); });
        }
    }
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &Form4::Command8_Click);
    return box;
}

void Form4::buildCalendar()
{
    FrameDateCheck = named(new QFrame, "FrameDateCheck");
    FrameDateCheck->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(FrameDateCheck);
    grid->setSpacing(2);
    ComboMonth = named(new QComboBox(FrameDateCheck), "ComboMonth");
    ComboYear = named(new QComboBox(FrameDateCheck), "ComboYear");
    ComboMonth->addItems(ReportDates::monthNames());
    for (int y = ReportDates::kFirstYear; y <= ReportDates::kLastYear; ++y)
        ComboYear->addItem(QString::number(y));
    grid->addWidget(ComboMonth, 0, 0, 1, 4);
    grid->addWidget(ComboYear, 0, 4, 1, 3);
    const QStringList weekdays = ReportDates::weekdayNames();
    for (int column = 0; column < weekdays.size(); ++column)
        grid->addWidget(new QLabel(weekdays[column], FrameDateCheck), 1, column, Qt::AlignCenter);
    for (int i = 0; i < ReportDates::kDayButtons; ++i) {
        // All day buttons share one object name; the "index" property tells them apart.
        auto* b = named(new FitButton(FrameDateCheck), "CommandCalender");
        b->setProperty("index", i);
        b->setText(QStringLiteral("30"));  // every day button as wide as the widest day
        b->setMinimumSize(b->sizeHint());
        // Days outside the month leave their place empty, so the weeks keep their columns.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        b->hide();
        CommandCalender.append(b);
        // Rows 0 and 1 hold the lists and weekday labels, so the buttons start at row 2: i = 9
        // goes to row 3, column 2.
        grid->addWidget(b, 2 + i / 7, i % 7);
        connect(b, &QPushButton::clicked, this, [this, i] { CommandCalender_Click(i); });
    }
    for (QComboBox* list : {ComboMonth, ComboYear}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            // Before the first FillMonthandYear a list change redraws nothing; FillMonthandYear
            // blocks both lists' signals, so calendarButton calls ShowData itself.
            if (m_calendarFilled)
                ShowData();
        });
    }
    FrameDateCheck->hide();
}

void Form4::restoreDates()
{
    for (const DateBoxes& d : m_dates) {
        const QString stored = m_s.settings.read(kSection, d.storeKey);
        // No stored value leaves the boxes as they are.
        if (stored.isEmpty())
            continue;
        const QStringList parts = ReportDates::split(stored);
        d.month->setText(parts[0]);
        d.day->setText(parts[1]);
        d.year->setText(parts[2]);
    }
}

void Form4::checkBox(QLineEdit* box, ReportDates::Box kind)
{
    const QString message = ReportDates::check(kind, box->text());
    // An empty message means the text passes; otherwise the user is told and the box is cleared so
    // the bad part is not kept.
    if (message.isEmpty())
        return;
    m_notifier.notifyUser(message);
    box->clear();
}

void Form4::calendarButton(int date)
{
    QPushButton* button = m_dates[date].calendar;
    // Show means the calendar is closed for this date, Hide that it is open for it.
    if (button->text() == kShow) {
        // One calendar: the other date's button gives up its Hide caption.
        for (const DateBoxes& other : m_dates)
            other.calendar->setText(kShow);
        showPanel(FrameDateCheck, true);
        m_calendarDate = date;
        button->setText(kHide);
        FillMonthandYear();
        ShowData();
    } else {
        showPanel(FrameDateCheck, false);
        button->setText(kShow);
    }
}

void Form4::FillMonthandYear()
{
    const QSignalBlocker quietMonth(ComboMonth);
    const QSignalBlocker quietYear(ComboYear);
    const QDate today = m_s.clock.now().date();
    // findText gives -1 when this year is outside the list, leaving no year selected; ShowData
    // then reads year 0 and draws nothing.
    ComboYear->setCurrentIndex(ComboYear->findText(QString::number(today.year())));
    // The month list is zero-based: March is index 2.
    ComboMonth->setCurrentIndex(today.month() - 1);
    m_calendarFilled = true;
    for (QPushButton* b : CommandCalender)
        b->hide();
}

void Form4::ShowData()
{
    const int month = ComboMonth->currentIndex() + 1;
    const int year = ComboYear->currentText().toInt();
    // With no month selected the index is -1, so month is 0; an empty year text converts to 0.
    if (month < 1 || year < 1)
        return;
    const QList<ReportDates::DayButton> layout = ReportDates::monthLayout(month, year);
    for (int i = 0; i < ReportDates::kDayButtons; ++i) {
        const ReportDates::DayButton& d = layout[i];
        QPushButton* b = CommandCalender[i];
        b->setText(d.visible ? QString::number(d.day) : QString());
        b->setVisible(d.visible);
    }
}

void Form4::CommandCalender_Click(int index)
{
    // -1 means no calendar was opened yet.
    if (m_calendarDate < 0 || m_calendarDate >= m_dates.size())
        return;
    const DateBoxes& d = m_dates[m_calendarDate];
    d.day->setText(CommandCalender[index]->text());
    d.year->setText(ComboYear->currentText());
    // The month is written without a leading zero: index 2 gives "3".
    d.month->setText(QString::number(ComboMonth->currentIndex() + 1));
    // This row's button shows Hide, so this call closes the panel and restores Show.
    calendarButton(m_calendarDate);
}
