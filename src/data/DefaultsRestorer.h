#pragma once
#include <QString>

class Prompter;
class SettingsStore;

// Puts this station back to its default settings: every setting deleted, the location file emptied. The
// shared option rows of the database are every station's and stay as they are. Each step runs even when
// an earlier one fails.
class DefaultsRestorer {
public:
    DefaultsRestorer(SettingsStore& settings, QString applicationDirectory);

    // Asks "Do you want to restore the Default Settings?" with No as the default; restores on Yes. True
    // when restored (the program must then end).
    bool offer(Prompter& prompter);
    void restore();

private:
    SettingsStore& m_settings;
    QString m_applicationDirectory;
};
