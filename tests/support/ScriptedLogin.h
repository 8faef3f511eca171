#pragma once
#include "data/DatabaseStartup.h"

#include <QStringList>

// Answers the "SQL Authentication" window from a script and records for whom it was asked.
class ScriptedLogin final : public ServerLoginAsker {
public:
    std::optional<Login> answer;
    QStringList askedFor;
    std::optional<Login> ask(const QString& currentUser) override
    {
        askedFor << currentUser;
        return answer;
    }
};
