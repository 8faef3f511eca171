#include "data/ErrorReport.h"

#include "data/DefaultsRestorer.h"
#include "core/Launcher.h"
#include "core/Product.h"
#include "core/Prompter.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

ErrorReport::ErrorReport(Prompter& prompter, Launcher& launcher, DefaultsRestorer& restorer)
    : m_prompter(prompter), m_launcher(launcher), m_restorer(restorer)
{
}

QString ErrorReport::mailOffer()
{
    return QStringLiteral("If you continue to get this error then please email %1, Would you like to email %1 now?")
        .arg(Product::supportEmail());
}

QUrl ErrorReport::mailLink(const QString& body)
{
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(Product::supportEmail(), "@") + "?subject="
                            + QUrl::toPercentEncoding(QStringLiteral("Chronivo Support")) + "&body="
                            + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

ErrorReport::Outcome ErrorReport::reportError(int number, const QString& code, const QString& description)
{
    const QString text =
        QString::number(number) + kCrLf + code + kCrLf + description + kCrLf + kCrLf + mailOffer();
    if (m_prompter.yesNo(Product::title(), text))
        m_launcher.openUrl(mailLink(QStringLiteral("Error Code:") + QString::number(number) + kCrLf
                                    + QStringLiteral("Error Data:") + code + kCrLf + description));
    return m_restorer.offer(m_prompter) ? Outcome::EndProgram : Outcome::Continue;
}

void ErrorReport::reportInline(int number, const QString& description)
{
    if (m_prompter.yesNo(Product::title(), description + kCrLf + kCrLf + mailOffer()))
        m_launcher.openUrl(mailLink(QStringLiteral("Error Code: ") + QString::number(number)
                                    + QStringLiteral(" Error Description: ") + description));
}

void ErrorReport::reportStartFailure(int number, const QString& description, const QString& missingDriverPackage)
{
    reportInline(number, description);
    // A missing database driver is named with the package that brings it.
    if (!missingDriverPackage.isEmpty())
        m_prompter.ok(Product::title(),
                      QStringLiteral("The database driver of Chronivo is not installed. Install the package %1 "
                                     "(sudo apt-get install %1), then restart the Chronivo Software and try again.")
                          .arg(missingDriverPackage));
    m_restorer.offer(m_prompter);
}
