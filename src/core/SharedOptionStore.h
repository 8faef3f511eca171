#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The option rows that every station sharing a database reads alike (maindata in the database).
class SharedOptionStore {
public:
    struct TimeSync {
        bool enabled = false;
        int type = 0;  // 1: from a remote computer; anything else: from the internet
        QString location;
    };

    virtual ~SharedOptionStore() = default;
    // The Location texts of the enabled rows above row 1; nullopt when the rows cannot be read.
    virtual std::optional<QStringList> enabledOptionNames() = 0;
    virtual bool setEnabled(int rowId, bool on) = 0;
    virtual std::optional<TimeSync> timeSync() = 0;
    // Stores the location and type and switches the row on.
    virtual bool setTimeSync(int type, const QString& location) = 0;
};
