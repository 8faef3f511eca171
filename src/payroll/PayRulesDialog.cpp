#include "payroll/PayRulesDialog.h"

#include "core/DateText.h"
#include "core/Product.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/AuditLog.h"
#include "data/ClosedPeriods.h"
#include "data/Database.h"
#include "payroll/PayPeriods.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QString hoursText(int minutes)
{
    return minutes % 60 == 0 ? QString::number(minutes / 60) : QString::number(minutes / 60.0, 'f', 2);
}

// Hours typed as "40" or "7.5"; nullopt for anything else.
std::optional<int> minutesOf(const QString& text)
{
    bool ok = false;
    const double hours = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || hours < 0 || hours > 168)
        return std::nullopt;
    return int(hours * 60 + 0.5);
}

QWidget* row(QWidget* parent, QCheckBox* check, QLineEdit* box)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(check);
    h->addWidget(box);
    return w;
}
}  // namespace

PayRulesDialog::PayRulesDialog(Services& services, Notifier& notifier, QWidget* parent)
    : QDialog(parent), m_s(services), m_notifier(notifier)
{
    setObjectName(QStringLiteral("PayRulesDialog"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Pay Rules")));
    auto* form = new QFormLayout(this);
    ComboPeriod = named(new QComboBox(this), "ComboPeriod");
    ComboPeriod->addItems(PayRules::periodNames());
    form->addRow(QStringLiteral("Pay period:"), ComboPeriod);
    TextPeriodStart = named(new QLineEdit(this), "TextPeriodStart");
    TextPeriodStart->setToolTip(QStringLiteral("Any first day of a weekly or two-week pay period"));
    form->addRow(QStringLiteral("First day of a period:"), TextPeriodStart);
    ComboWeekStart = named(new QComboBox(this), "ComboWeekStart");
    for (int day = 1; day <= 7; ++day)
        ComboWeekStart->addItem(QLocale().dayName(day), day);
    form->addRow(QStringLiteral("Workweek starts on:"), ComboWeekStart);
    TextWeekly = named(new QLineEdit(this), "TextWeekly");
    form->addRow(QStringLiteral("Weekly overtime after (hours, 0 = off):"), TextWeekly);
    CheckDaily = named(new QCheckBox(QStringLiteral("Daily overtime after (hours):"), this), "CheckDaily");
    TextDaily = named(new QLineEdit(this), "TextDaily");
    form->addRow(row(this, CheckDaily, TextDaily));
    CheckDouble = named(new QCheckBox(QStringLiteral("Daily double time after (hours):"), this), "CheckDouble");
    TextDouble = named(new QLineEdit(this), "TextDouble");
    form->addRow(row(this, CheckDouble, TextDouble));
    ComboRounding = named(new QComboBox(this), "ComboRounding");
    for (const int step : PayRules::roundings())
        ComboRounding->addItem(step == 0 ? QStringLiteral("Off") : QStringLiteral("To the nearest %1 minutes").arg(step),
                               step);
    ComboRounding->setToolTip(QStringLiteral("Rounds the clock-in and clock-out times for pay only; the records "
                                             "keep their times."));
    form->addRow(QStringLiteral("Round punches for pay:"), ComboRounding);
    Buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "Buttons");
    form->addRow(Buttons);
    connect(CheckDaily, &QCheckBox::toggled, TextDaily, &QWidget::setEnabled);
    connect(CheckDouble, &QCheckBox::toggled, TextDouble, &QWidget::setEnabled);
    connect(Buttons, &QDialogButtonBox::accepted, this, &PayRulesDialog::save);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool PayRulesDialog::load()
{
    QString problem;
    const auto rules = PayRulesStore(m_s.db).load(&problem);
    if (!rules) {
        m_notifier.notifyUser(m_s.db.lastError());
        return false;
    }
    m_loaded = *rules;
    m_loadedUnusable = !problem.isEmpty();
    showRules(*rules);
    ScreenFit::fit(this);
    if (!problem.isEmpty())
        m_notifier.notifyUser(PayRulesStore::unusableMessage(problem));
    return true;
}

void PayRulesDialog::showRules(const PayRules& r)
{
    ComboPeriod->setCurrentIndex(static_cast<int>(r.period));
    TextPeriodStart->setText(DateText::shortDate(r.periodStart));
    ComboWeekStart->setCurrentIndex(ComboWeekStart->findData(r.weekStart));
    TextWeekly->setText(hoursText(r.weeklyOvertime));
    CheckDaily->setChecked(r.dailyOvertime > 0);
    TextDaily->setText(hoursText(r.dailyOvertime > 0 ? r.dailyOvertime : 8 * 60));
    TextDaily->setEnabled(r.dailyOvertime > 0);
    CheckDouble->setChecked(r.dailyDouble > 0);
    TextDouble->setText(hoursText(r.dailyDouble > 0 ? r.dailyDouble : 12 * 60));
    TextDouble->setEnabled(r.dailyDouble > 0);
    ComboRounding->setCurrentIndex(ComboRounding->findData(r.rounding));
}

PayRules PayRulesDialog::typed(QString* error) const
{
    PayRules r;
    r.period = static_cast<PayRules::Period>(ComboPeriod->currentIndex());
    r.periodStart = DateText::parseDate(TextPeriodStart->text()).value_or(QDate());
    r.weekStart = ComboWeekStart->currentData().toInt();
    const auto weekly = minutesOf(TextWeekly->text());
    const auto daily = CheckDaily->isChecked() ? minutesOf(TextDaily->text()) : std::optional<int>(0);
    const auto twice = CheckDouble->isChecked() ? minutesOf(TextDouble->text()) : std::optional<int>(0);
    if (!weekly || !daily || !twice)
        *error = QStringLiteral("Overtime limits are hours between 0 (off) and 168, for example 40 or 7.5.");
    r.weeklyOvertime = weekly.value_or(0);
    r.dailyOvertime = daily.value_or(0);
    r.dailyDouble = twice.value_or(0);
    r.rounding = ComboRounding->currentData().toInt();
    if (error->isEmpty())
        *error = r.refusal();
    return r;
}

void PayRulesDialog::save()
{
    QString error;
    const PayRules rules = typed(&error);
    if (!error.isEmpty()) {
        m_notifier.notifyUser(error);
        return;
    }
    // A stored row that could not be used is written again even when the boxes show it unchanged.
    if (rules != m_loaded || m_loadedUnusable) {
        if (!PayRulesStore(m_s.db).save(rules)) {
            m_notifier.notifyUser(m_s.db.lastError());
            return;
        }
        const PayRules before = m_loaded;
        m_loaded = rules;
        m_loadedUnusable = false;
        accept();
        if (!AuditLog(m_s.db, m_s.options, m_s.clock).record(QStringLiteral("Pay Rules Changed")))
            m_notifier.notifyUser(m_s.db.lastError());
        if (const QString kept = keptClosedPeriods(before, rules); !kept.isEmpty())
            m_notifier.notifyUser(kept);
        return;
    }
    accept();
}

QString PayRulesDialog::keptClosedPeriods(const PayRules& before, const PayRules& after)
{
    const auto closed = ClosedPeriods::all(m_s.db);
    if (!closed)
        return m_s.db.lastError();
    QList<PayPeriod> periods;
    for (const ClosedPeriods::Period& p : *closed)
        periods << PayPeriod{p.first, p.last};
    // Only the periods this change moves away from: older strays were named when they were made.
    const QList<PayPeriod> strays = PayPeriods::notOfRules(after, periods);
    QStringList named;
    for (const PayPeriod& p : strays)
        if (PayPeriods::notOfRules(before, {p}).isEmpty())
            named << p.text();
    if (named.isEmpty())
        return {};
    return QStringLiteral("These closed pay periods do not fit the new rules and stay as they were closed: %1. Payroll "
                          "still lists them, and they can be reopened there.")
        .arg(named.join(QStringLiteral(", ")));
}
