#pragma once
#include "payroll/PayRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QDialogButtonBox;
class Notifier;
struct Services;

// "Pay Rules": how periods, overtime and rounding are computed, for administrators. Stored in the database
// for every station; each change is audited.
class PayRulesDialog final : public QDialog {
public:
    PayRulesDialog(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Shows the stored rules; false (with a message) when they cannot be read.
    bool load();
    // The rules as the boxes show them; the refusal in `error` when a box holds no number or date.
    PayRules typed(QString* error) const;
    // OK: checks, stores and audits; closes only when stored.
    void save();

    QComboBox* m_periodKind;
    QLineEdit* m_periodStart;
    QComboBox* m_weekStart;
    QLineEdit* m_weeklyHours;
    QCheckBox* m_daily;
    QLineEdit* m_dailyHours;
    QCheckBox* m_double;
    QLineEdit* m_doubleHours;
    QComboBox* m_rounding;
    QDialogButtonBox* Buttons;

private:
    void showRules(const PayRules& rules);
    // The message naming the closed periods that fitted the old rules but not the new ones; empty if none.
    QString keptClosedPeriods(const PayRules& before, const PayRules& after);

    Services& m_s;
    Notifier& m_notifier;
    PayRules m_loaded;
    bool m_loadedUnusable = false;
};
