#pragma once
#include "core/SharedOptionStore.h"

class Database;

// The option rows of maindata; an update by ID changes every row of that ID alike.
class MainDataRows final : public SharedOptionStore {
public:
    explicit MainDataRows(Database& db) : m_db(db) {}
    std::optional<QStringList> enabledOptionNames() override;
    bool setEnabled(int rowId, bool on) override;
    std::optional<TimeSync> timeSync() override;
    bool setTimeSync(int type, const QString& location) override;

private:
    Database& m_db;
};
