#pragma once
#include <QString>

// Who is logged in at the main menu: records that administrators change carry this name.
struct AdminSession {
    QString userId;  // empty while nobody is logged in
};
