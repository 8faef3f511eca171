#pragma once
#include <QLatin1String>

// A control with its design name as objectName: tests and people find it by that name.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
