#pragma once
#include <QString>

enum class FileCreation;
struct Services;
class ServerLoginAsker;

// The first steps of every start: find the database, load the options, open the shared connection and
// read the shared option rows. Failures are reported to the user here; the caller only ends the program.
class StartupSequence {
public:
    // Offline: the server is away, and this station, which has punched on it before, takes punches in its
    // journal with the options it last read.
    enum class Result { Ready, Offline, EndProgram };

    StartupSequence(Services& services, ServerLoginAsker* loginAsker);
    Result run();
    int administratorCount() const { return m_adminCount; }

private:
    Result fail(const QString& description);
    FileCreation fileCreation();

    Services& m_s;
    ServerLoginAsker* m_loginAsker;
    int m_adminCount = 0;
};
