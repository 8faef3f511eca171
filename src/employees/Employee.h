#pragma once
#include <QHash>
#include <QString>
#include <optional>
#include <span>

// One text box of the employee editor and the usertable column it fills.
struct EmployeeField {
    const char* control;
    const char* caption;
    const char* column;
};

// One row of usertable as the employee editor shows and writes it.
struct Employee {
    // The text boxes that fill text columns, in the editor's order.
    static std::span<const EmployeeField> textFields();
    static QStringList securityLevels();
    static QString standardLevel() { return QStringLiteral("2-Standard User"); }
    static QString administratorLevel() { return QStringLiteral("5-Administrator User"); }
    // How a stored level reads in the editor; the stored text keeps its spelling.
    static QString levelCaption(const QString& level);

    QString text(const char* column) const { return texts.value(QLatin1String(column)); }
    void setText(const char* column, const QString& value) { texts.insert(QLatin1String(column), value); }

    int id = 0;  // 0 while the employee is new
    QHash<QString, QString> texts;  // by column name
    QString adminLevel;
    bool disabled = false;
    QString photoSeconds;  // as typed; stored as a whole number or null
    bool photoEnabled = false;
    bool snapShots = false;
    bool soundEnabled = false;
    std::optional<bool> jpeg;  // null: a stored PhotoType that is neither "True" nor "False"
    QString storedPassword;  // Passwordf as loaded: a hash, or a clear text written by hand that no login accepts
};
