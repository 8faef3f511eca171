#pragma once
#include "data/Database.h"

#include <future>

// Opening a server (its TLS, a new session, a first look at its catalog) takes about as long as building the
// windows, so the two go side by side: a connection of its own, opened on another thread.
struct Database::Background {
    explicit Background(const QString& name) : db(name) {}
    Database db;
    std::future<OpenStatus> status;  // declared last: waited for before db goes
};
