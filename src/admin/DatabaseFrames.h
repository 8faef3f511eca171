#pragma once
#include "admin/AdminAccounts.h"
#include "data/ConnectionConfig.h"
#include "data/SavedServerPassword.h"

#include <QObject>

class MenuContext;
class PrepareServerDialog;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "DB Location" (Frame3) and "SQL DB Settings" (Frame10): where the embedded database is, and the server's
// login, with the creation script run on the server typed there.
class DatabaseFrames final : public QObject {
    Q_OBJECT
public:
    // locationSwitch and multipleComputersSwitch are the menu frame's switches that open "DB Location".
    DatabaseFrames(MenuContext& context, QWidget* menu, QAbstractButton* locationSwitch,
                   QAbstractButton* multipleComputersSwitch);

    // The boxes as the menu's load finds the location and the stored server login.
    void load();

    QGroupBox *m_locationBox, *m_serverBox;
    QLabel* m_locationNote;
    QLineEdit *m_location, *m_serverPassword;
    QPushButton *m_resetPath, *m_locationOk, *m_locationCancel, *m_serverOk, *m_serverClear, *m_prepareServer;
    QCheckBox* m_savePassword;
    QComboBox* m_tlsMode;      // the connection's TLS mode
    QLineEdit* m_caFile;    // the CA certificate file "verify-full" trusts
    QPushButton* m_browseCaFile;

    void onLocationOk();
    void onServerOk();
    void onServerClear();
    void onSavePassword(bool checked);
    // "Prepare Server": asks for the owner's login in a window of its own; the server's logins are made
    // when it is given.
    void onPrepareServer();
    void prepareServer(const QString& ownerUser, const QString& ownerPassword, const AdminAccounts::NewAdmin& admin,
                       bool newStationPassword);
    PrepareServerDialog* prepareDialog() const { return m_prepareDialog; }

private:
    SavedServerPassword savedPassword();
    void buildLocation(QWidget* menu);
    void buildServer(QWidget* menu);
    void buildTls(QWidget* box, QGridLayout* grid);
    TlsMode selectedTls() const;
    // The server as the boxes name it, with this login.
    ServerSettings typedServer(const QString& user, const QString& password) const;
    void enableCaFile();
    void connectSwitches();
    void loadServerBoxes();
    // The modes the TLS box always offers; a mode stored that is none of them shows after them.
    static constexpr int kTlsModes = 3;
    static constexpr int kShownModeLength = 20;

    MenuContext& m_ctx;
    QAbstractButton* m_locationSwitch;
    QAbstractButton* m_multipleComputersSwitch;
    QLabel* m_caLabel = nullptr;
    QString m_sqlPassword;  // what the password box's stars stand for
    PrepareServerDialog* m_prepareDialog = nullptr;
};
