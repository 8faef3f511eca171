#pragma once
#include <QString>

// Build-time values of the product: name, version, addresses used in the About box, mail offers and help.
namespace Product {
inline QString name() { return QStringLiteral("Chronivo"); }
inline QString version() { return QStringLiteral(CHRONIVO_VERSION); }
// The reverse-DNS ID: desktop entry, icon and AppStream metainfo share it.
inline QString appId() { return QStringLiteral(CHRONIVO_APP_ID); }
inline QString webAddress() { return QStringLiteral(CHRONIVO_WEB_ADDRESS); }
inline QString supportEmail() { return QStringLiteral(CHRONIVO_SUPPORT_EMAIL); }
inline QString salesEmail() { return QStringLiteral(CHRONIVO_SALES_EMAIL); }
inline QString helpPage() { return QStringLiteral(CHRONIVO_HELP_PAGE); }
inline QString contactPage() { return QStringLiteral(CHRONIVO_CONTACT_PAGE); }
// "Chronivo 2.1"
inline QString nameAndVersion() { return name() + QLatin1Char(' ') + version(); }
// "Main Menu - Chronivo": the window first, so that a task bar cut short still tells the windows apart.
inline QString windowTitle(const QString& window) { return window + QStringLiteral(" - ") + name(); }
// The title of message boxes.
inline QString title() { return name(); }
}  // namespace Product
