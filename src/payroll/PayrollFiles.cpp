/*
 * Writes a period's payroll as two CSV files. Each row is built from fields escaped by field,
 * joined with commas and ended with CRLF. A whole file is collected as lines and handed to write,
 * which goes through QSaveFile so the target is replaced only when commit succeeds. The summary
 * holds one row per employee and a closing row with the chain ends; the detail holds one row per
 * employee and day with minutes.
 */
#include "payroll/PayrollFiles.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {
QString hours(qint64 minutes)
{
    // Plain decimal hours, without the h:mm part that hoursText adds for the screen.
    return QString::number(double(minutes) / 60.0, 'f', 2);
}

QString line(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << PayrollFiles::field(f);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

bool write(const QString& path, const QStringList& lines, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; any failed
    // write makes commit fail.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (const QString& l : lines)
            file.write(l.toUtf8());
        if (file.commit())
            return true;
    }
    *error = QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString());
    return false;
}

QStringList employeeFields(const PayEmployee& e)
{
    return {e.userId, e.lastName, e.firstName};
}
}  // namespace

namespace PayrollFiles {

QString detailPath(const QString& summaryPath)
{
    const QFileInfo info(summaryPath);
    // The suffix is only the part after the last dot: "archive.tar.gz" gives
    // "archive.tar-detail.gz", and a path without one, such as "pay", gives "pay-detail.csv".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = suffix.isEmpty() ? summaryPath : summaryPath.chopped(suffix.size());
    return base + QStringLiteral("-detail") + (suffix.isEmpty() ? QStringLiteral(".csv") : suffix);
}

QString field(const QString& text)
{
    QString out = text;
    bool number = false;
    // Text that parses as a number, such as "-5" or "+3.2", keeps its sign with no prefix, while
    // "=SUM(A1)" becomes "'=SUM(A1)".
    QLocale::c().toDouble(out.trimmed(), &number);
    if (!out.isEmpty() && QStringLiteral("=+-@").contains(out.front()) && !number)
        out.prepend(QLatin1Char('\''));
    // Quoting comes after the apostrophe, so the apostrophe ends up inside the quotes. Embedded
    // quotes are doubled: a"b gives "a""b".
    if (out.contains(QLatin1Char(',')) || out.contains(QLatin1Char('"')) || out.contains(QLatin1Char('\n'))
        || out.contains(QLatin1Char('\r')))
        out = QLatin1Char('"') + out.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return out;
}

bool writeSummary(const PayrollSheet& sheet, const QStringList& chainEnds, const QString& path, QString* error)
{
    QStringList lines{line({QStringLiteral("User ID"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                            QStringLiteral("Regular Hours"), QStringLiteral("Overtime Hours"),
                            QStringLiteral("Double Time Hours"), QStringLiteral("Vacation Hours"),
                            QStringLiteral("Sick Hours"), QStringLiteral("Hourly Rate"), QStringLiteral("Overtime Rate"),
                            QStringLiteral("Gross Pay")})};
    for (const EmployeePay& e : sheet.employees) {
        const PayMinutes& m = e.minutes;
        // Rates go out as stored text, and the gross is empty when it is unknown.
        lines << line(employeeFields(e.employee)
                      << hours(m.regular) << hours(m.overtime) << hours(m.doubleTime) << hours(m.vacation)
                      << hours(m.sick) << e.employee.hourlyRate << e.employee.overtimeRate
                      << (e.gross ? Payroll::moneyText(*e.gross) : QString()));
    }
    // chainEnds.value gives an empty string for any missing end, so this row always has four
    // fields.
    lines << line(QStringList{QStringLiteral("Records check"), QStringLiteral("audit ") + chainEnds.value(0),
                              QStringLiteral("corrections ") + chainEnds.value(1),
                              QStringLiteral("records ") + chainEnds.value(2)});
    return write(path, lines, error);
}

bool writeDetail(const PayrollSheet& sheet, const QString& path, QString* error)
{
    QStringList lines{line({QStringLiteral("User ID"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                            QStringLiteral("Work Date"), QStringLiteral("Regular Hours"), QStringLiteral("Overtime Hours"),
                            QStringLiteral("Double Time Hours"), QStringLiteral("Vacation Hours"),
                            QStringLiteral("Sick Hours")})};
    for (const EmployeePay& e : sheet.employees)
        for (const DayPay& d : e.days)
            lines << line(employeeFields(e.employee) << d.day.toString(Qt::ISODate) << hours(d.minutes.regular)
                                                     << hours(d.minutes.overtime) << hours(d.minutes.doubleTime)
                                                     << hours(d.minutes.vacation) << hours(d.minutes.sick));
    return write(path, lines, error);
}

}  // namespace PayrollFiles
