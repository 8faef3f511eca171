#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// How pay is computed, kept in the database so that every station agrees. Hours are kept as minutes;
// 0 switches a rule off.
struct PayRules {
    enum class Period { Weekly, TwoWeeks, TwiceAMonth, Monthly };

    Period period = Period::TwoWeeks;
    QDate periodStart = QDate(2026, 1, 4);  // the first day of one weekly or two-week period (a Sunday)
    int weekStart = Qt::Sunday;             // the first day of the workweek (Qt's 1 = Monday ... 7 = Sunday)
    int weeklyOvertime = 40 * 60;           // overtime after this many minutes in a workweek
    int dailyOvertime = 0;                  // overtime after this many minutes in a day
    int dailyDouble = 0;                    // double time after this many minutes in a day
    int rounding = 0;                       // punches rounded to the nearest 5, 6, 10 or 15 minutes for pay

    bool operator==(const PayRules&) const = default;

    static QStringList periodNames();  // in the order of Period
    static QList<int> roundings();     // 0 and the steps offered
    // The refusal of rules as typed; empty when they may be stored.
    QString refusal() const;
};

// Reads and writes the one row of payrules.
class PayRulesStore {
public:
    explicit PayRulesStore(Database& db) : m_db(db) {}
    // The stored rules, the defaults while none are stored; nullopt when the read failed. A stored row that
    // the Pay Rules dialog would refuse is still returned (to be corrected there), with `problem` saying why.
    std::optional<PayRules> load(QString* problem = nullptr);
    // The rules pay is computed by: nullopt, with the reason in lastError(), when the read failed or the
    // stored row cannot be used.
    std::optional<PayRules> loadForPay();
    static QString unusableMessage(const QString& problem);
    bool save(const PayRules& rules);

private:
    Database& m_db;
};
