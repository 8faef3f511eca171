#include "reports/Form4.h"

#include "core/Clock.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/Twips.h"
#include "core/WindowLinks.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
const QString kSection = QStringLiteral("Reports");
const QString kShow = QStringLiteral("Show Calender");
const QString kHide = QStringLiteral("Hide Calender");

QLineEdit* dateBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaximumWidth(48);
    return box;
}
}  // namespace

void Form4::buildDates(QWidget* strip)
{
    auto* box = new QWidget(strip);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    Text1 = dateBox(box, "Text1");
    Text2 = dateBox(box, "Text2");
    Text4 = dateBox(box, "Text4");
    Text5 = dateBox(box, "Text5");
    Text8 = dateBox(box, "Text8");
    Text9 = dateBox(box, "Text9");
    Command5 = new QPushButton(kShow, box);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command8 = new QPushButton(kShow, box);
    Command8->setObjectName(QStringLiteral("Command8"));
    m_dates = {{Text1, Text2, Text4, Command5, QStringLiteral("date1")},
               {Text5, Text8, Text9, Command8, QStringLiteral("date2")}};
    const char* const labels[] = {"Enter Date Range 1", "Enter Date Range 2"};
    for (int d = 0; d < 2; ++d) {
        const DateBoxes& boxes = m_dates[d];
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
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &Form4::Command8_Click);
    strip->layout()->addWidget(box);
}

void Form4::buildCalendar()
{
    FrameDateCheck = new QFrame(this);
    FrameDateCheck->setObjectName(QStringLiteral("FrameDateCheck"));
    FrameDateCheck->setFrameShape(QFrame::Box);
    FrameDateCheck->setAutoFillBackground(true);
    FrameDateCheck->resize(Twips::toPixels(7 * ReportDates::DayButton::width) + 2,
                           Twips::toPixels(550 + 6 * ReportDates::DayButton::height) + 2);
    ComboMonth = new QComboBox(FrameDateCheck);
    ComboMonth->setObjectName(QStringLiteral("ComboMonth"));
    ComboMonth->setGeometry(4, 4, 120, Twips::toPixels(550) - 8);
    ComboYear = new QComboBox(FrameDateCheck);
    ComboYear->setObjectName(QStringLiteral("ComboYear"));
    ComboYear->setGeometry(130, 4, 80, Twips::toPixels(550) - 8);
    for (int i = 0; i < ReportDates::kDayButtons; ++i) {
        auto* b = new QPushButton(FrameDateCheck);
        b->setObjectName(QStringLiteral("CommandCalender"));
        b->setProperty("index", i);
        b->hide();
        CommandCalender.append(b);
        connect(b, &QPushButton::clicked, this, [this, i] { CommandCalender_Click(i); });
    }
    for (QComboBox* list : {ComboMonth, ComboYear}) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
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
    if (message.isEmpty())
        return;
    m_notifier.notifyUser(message);
    box->clear();
}

void Form4::calendarButton(int date)
{
    QPushButton* button = m_dates[date].calendar;
    if (button->text() == kShow) {
        FrameDateCheck->show();
        FrameDateCheck->raise();
        m_calendarDate = date;
        button->setText(kHide);
        FillMonthandYear();
        ShowData();
    } else {
        FrameDateCheck->hide();
        button->setText(kShow);
    }
}

void Form4::FillMonthandYear()
{
    const QSignalBlocker quietMonth(ComboMonth);
    const QSignalBlocker quietYear(ComboYear);
    if (ComboYear->count() == 0)
        for (int y = ReportDates::kFirstYear; y <= ReportDates::kLastYear; ++y)
            ComboYear->addItem(QString::number(y));
    if (ComboMonth->count() == 0)
        ComboMonth->addItems(ReportDates::monthNames());
    const QDate today = m_s.clock.now().date();
    ComboYear->setCurrentIndex(ComboYear->findText(QString::number(today.year())));
    ComboMonth->setCurrentIndex(today.month() - 1);
    m_calendarFilled = true;
    for (QPushButton* b : CommandCalender)
        b->hide();
}

void Form4::ShowData()
{
    const int month = ComboMonth->currentIndex() + 1;
    const int year = ComboYear->currentText().toInt();
    if (month < 1 || year < 1)
        return;
    const QList<ReportDates::DayButton> layout = ReportDates::monthLayout(month, year);
    for (int i = 0; i < ReportDates::kDayButtons; ++i) {
        const ReportDates::DayButton& d = layout[i];
        QPushButton* b = CommandCalender[i];
        b->setGeometry(Twips::toPixels(d.left), Twips::toPixels(d.top), Twips::toPixels(d.width),
                       Twips::toPixels(d.height));
        b->setText(d.visible ? QString::number(d.day) : QString());
        b->setVisible(d.visible);
    }
}

void Form4::CommandCalender_Click(int index)
{
    if (m_calendarDate < 0 || m_calendarDate >= m_dates.size())
        return;
    const DateBoxes& d = m_dates[m_calendarDate];
    d.day->setText(CommandCalender[index]->text());
    d.year->setText(ComboYear->currentText());
    d.month->setText(QString::number(ComboMonth->currentIndex() + 1));
    calendarButton(m_calendarDate);
}
