/*
 * Shows the stored pay rules in a form and writes them back when OK is pressed. load fetches the
 * rules through PayRulesStore, remembers them and whether they were unusable, and fills the form
 * through showRules. save reads the form back through typed and refuses bad input with a message,
 * leaving the dialog open. Otherwise it stores any change, records an audit entry and warns about
 * closed pay periods that the new rules no longer produce. m_loaded and m_loadedUnusable decide
 * whether OK writes at all.
 */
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
    // Whole hours print without decimals and others with two: 2400 minutes gives "40", 450 gives
    // "7.50".
    return minutes % 60 == 0 ? QString::number(minutes / 60) : QString::number(minutes / 60.0, 'f', 2);
}

// Hours typed as "40" or "7.5"; nullopt for anything else.
std::optional<int> minutesOf(const QString& text)
{
    bool ok = false;
    // The C locale reads "7.5" the same whatever the system's decimal separator.
    const double hours = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || hours < 0 || hours > 168)
        return std::nullopt;
    // Rounded to the nearest minute: 7.5 gives 450, and 0.01 gives 0.6 + 0.5, truncated to 1.
    return int(hours * 60 + 0.5);
}

QWidget* row(QWidget* parent, QCheckBox* check, QLineEdit* box)
{
    // Puts a check box and its hours box side by side on one form row.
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
    m_periodKind = named(new QComboBox(this), "ComboPeriod");
    m_periodKind->addItems(PayRules::periodNames());
    form->addRow(QStringLiteral("Pay period:"), m_periodKind);
    m_periodStart = named(new QLineEdit(this), "TextPeriodStart");
    m_periodStart->setToolTip(QStringLiteral("Any first day of a weekly or two-week pay period"));
    form->addRow(QStringLiteral("First day of a period:"), m_periodStart);
    m_weekStart = named(new QComboBox(this), "ComboWeekStart");
    for (int day = 1; day <= 7; ++day)
        m_weekStart->addItem(QLocale().dayName(day), day);
    form->addRow(QStringLiteral("Workweek starts on:"), m_weekStart);
    m_weeklyHours = named(new QLineEdit(this), "TextWeekly");
    form->addRow(QStringLiteral("Weekly overtime after (hours, 0 = off):"), m_weeklyHours);
    m_daily = named(new QCheckBox(QStringLiteral("Daily overtime after (hours):"), this), "CheckDaily");
    m_dailyHours = named(new QLineEdit(this), "TextDaily");
    form->addRow(row(this, m_daily, m_dailyHours));
    m_double = named(new QCheckBox(QStringLiteral("Daily double time after (hours):"), this), "CheckDouble");
    m_doubleHours = named(new QLineEdit(this), "TextDouble");
    form->addRow(row(this, m_double, m_doubleHours));
    m_rounding = named(new QComboBox(this), "ComboRounding");
    // Each item's data is the step in minutes, so findData and currentData map straight to
    // PayRules::rounding.
    for (const int step : PayRules::roundings())
        m_rounding->addItem(step == 0 ? QStringLiteral("Off") : QStringLiteral("To the nearest %1 minutes").arg(step),
                               step);
    m_rounding->setToolTip(QStringLiteral("Rounds the clock-in and clock-out times for pay only; the records "
                                             "keep their times."));
    form->addRow(QStringLiteral("Round punches for pay:"), m_rounding);
    Buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "Buttons");
    form->addRow(Buttons);
    // An unchecked daily rule greys out its hours box; typed ignores the box then.
    connect(m_daily, &QCheckBox::toggled, m_dailyHours, &QWidget::setEnabled);
    connect(m_double, &QCheckBox::toggled, m_doubleHours, &QWidget::setEnabled);
    // OK goes through save rather than accept, so refused input keeps the dialog open.
    connect(Buttons, &QDialogButtonBox::accepted, this, &PayRulesDialog::save);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool PayRulesDialog::load()
{
    QString problem;
    const auto rules = PayRulesStore(m_s.db).load(&problem);
    // A failed read shows the database error and returns false without filling the form.
    if (!rules) {
        m_notifier.notifyUser(m_s.db.lastError());
        return false;
    }
    m_loaded = *rules;
    // A row that could not be used is still shown so it can be corrected, and it is flagged so
    // that OK writes it back.
    m_loadedUnusable = !problem.isEmpty();
    showRules(*rules);
    ScreenFit::fit(this);
    if (!problem.isEmpty())
        m_notifier.notifyUser(PayRulesStore::unusableMessage(problem));
    return true;
}

void PayRulesDialog::showRules(const PayRules& r)
{
    m_periodKind->setCurrentIndex(static_cast<int>(r.period));
    m_periodStart->setText(DateText::shortDate(r.periodStart));
    // A stored weekStart outside 1..7 finds no item and leaves no selection; typed then reads 0,
    // and refusal rejects it.
    m_weekStart->setCurrentIndex(m_weekStart->findData(r.weekStart));
    m_weeklyHours->setText(hoursText(r.weeklyOvertime));
    m_daily->setChecked(r.dailyOvertime > 0);
    // A rule that is off shows 8 hours as a suggestion in a disabled box; double time below
    // suggests 12.
    m_dailyHours->setText(hoursText(r.dailyOvertime > 0 ? r.dailyOvertime : 8 * 60));
    m_dailyHours->setEnabled(r.dailyOvertime > 0);
    m_double->setChecked(r.dailyDouble > 0);
    m_doubleHours->setText(hoursText(r.dailyDouble > 0 ? r.dailyDouble : 12 * 60));
    m_doubleHours->setEnabled(r.dailyDouble > 0);
    m_rounding->setCurrentIndex(m_rounding->findData(r.rounding));
}

PayRules PayRulesDialog::typed(QString* error) const
{
    PayRules r;
    // The combo lists periodNames in Period order, so its index is the Period.
    r.period = static_cast<PayRules::Period>(m_periodKind->currentIndex());
    // Text that is not a date leaves an invalid date, which refusal turns into a message.
    r.periodStart = DateText::parseDate(m_periodStart->text()).value_or(QDate());
    r.weekStart = m_weekStart->currentData().toInt();
    const auto weekly = minutesOf(m_weeklyHours->text());
    // An unchecked box counts as 0 (off), whatever it holds.
    const auto daily = m_daily->isChecked() ? minutesOf(m_dailyHours->text()) : std::optional<int>(0);
    const auto twice = m_double->isChecked() ? minutesOf(m_doubleHours->text()) : std::optional<int>(0);
    if (!weekly || !daily || !twice)
        *error = QStringLiteral("Overtime limits are hours between 0 (off) and 168, for example 40 or 7.5.");
    r.weeklyOvertime = weekly.value_or(0);
    r.dailyOvertime = daily.value_or(0);
    r.dailyDouble = twice.value_or(0);
    r.rounding = m_rounding->currentData().toInt();
    // refusal runs only when all the hours parsed, so one message is shown at a time; error must
    // point to a string.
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
        // A failed write keeps the dialog open and shows the database's error.
        if (!PayRulesStore(m_s.db).save(rules)) {
            m_notifier.notifyUser(m_s.db.lastError());
            return;
        }
        // The old rules are kept to tell which closed periods this change leaves out.
        const PayRules before = m_loaded;
        m_loaded = rules;
        m_loadedUnusable = false;
        // The dialog closes before the audit entry and the closed-period check, so a failure in
        // either only brings a message.
        accept();
        if (!AuditLog(m_s.db, m_s.options, m_s.clock).record(QStringLiteral("Pay Rules Changed")))
            m_notifier.notifyUser(m_s.db.lastError());
        if (const QString kept = keptClosedPeriods(before, rules); !kept.isEmpty())
            m_notifier.notifyUser(kept);
        return;
    }
    // Nothing changed: the dialog closes without writing or auditing.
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
