#pragma once
#include <QString>

// The desktop's store of secrets (the Secret Service of GNOME Keyring or KWallet): outside the program, like
// the programs the launcher starts.
class Keyring {
public:
    enum class Result { Done, NotFound, Unavailable };
    virtual ~Keyring() = default;
    // Unavailable: no keyring answered (none runs, it is locked and the user refused, it timed out).
    virtual Result read(const QString& key, QString* secret) = 0;
    virtual Result write(const QString& key, const QString& secret) = 0;
    virtual Result remove(const QString& key) = 0;
};

// The desktop's keyring through qtkeychain, under the service "Chronivo". Each call waits for the answer in
// an event loop that takes no user input, for at most a minute (time to unlock the keyring). Without a
// session bus there is no keyring to ask, and nothing is tried.
class DesktopKeyring final : public Keyring {
public:
    Result read(const QString& key, QString* secret) override;
    Result write(const QString& key, const QString& secret) override;
    Result remove(const QString& key) override;
};
