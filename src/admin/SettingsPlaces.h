#pragma once
#include "core/Options.h"

#include <QString>
#include <QStringList>

// Where each setting of the main menu goes in the Settings window and the hint under it. Pure data.
namespace SettingsPlaces {
enum class Tab { Station, Security, Database, Notifications, Appearance };
// "Station" to "Appearance", in the order of Tab.
QStringList tabNames();

struct Place {
    Tab tab;
    QString hint;
};
// An option's tab and hint; a switch not listed goes to Station without a hint.
Place of(Opt key);
// The same for the switches that open a frame or a dialog, by their control name ("Check5").
Place ofSwitch(const QString& control);
}  // namespace SettingsPlaces
