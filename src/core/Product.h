#pragma once
#include <QString>

// Build-time values of the product: name, version, addresses used in titles, mail offers and help buttons.
namespace Product {
inline QString name() { return QStringLiteral("Chronivo"); }
inline QString version() { return QStringLiteral("2.1"); }
inline QString webAddress() { return QStringLiteral(CHRONIVO_WEB_ADDRESS); }
inline QString supportEmail() { return QStringLiteral(CHRONIVO_SUPPORT_EMAIL); }
inline QString salesEmail() { return QStringLiteral(CHRONIVO_SALES_EMAIL); }
inline QString helpPage() { return QStringLiteral(CHRONIVO_HELP_PAGE); }
inline QString contactPage() { return QStringLiteral(CHRONIVO_CONTACT_PAGE); }
// "Chronivo 2.1"
inline QString nameAndVersion() { return name() + QLatin1Char(' ') + version(); }
// "Chronivo 2.1 - www.example.com": the title of message boxes and the message window.
inline QString title() { return nameAndVersion() + QStringLiteral(" - ") + webAddress(); }
}  // namespace Product
