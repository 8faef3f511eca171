#pragma once
#include "data/ConnectionConfig.h"

#include <QObject>

class MenuContext;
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
    // check5 and check15 are the menu frame's switches that open "DB Location".
    DatabaseFrames(MenuContext& context, QWidget* menu, QCheckBox* check5, QCheckBox* check15);

    // The boxes as the menu's load finds the location and the stored server login.
    void load();

    QGroupBox *Frame3, *Frame10;
    QLabel* Label5;
    QLineEdit *TextDBLocation, *Textq11;
    QPushButton *Command12, *Command17, *Command27, *Command31, *Command32;
    QCheckBox* Check25;
    QComboBox* ComboTls;      // the connection's TLS mode
    QLineEdit* TextCaFile;    // the CA certificate file "verify-full" trusts
    QPushButton* CommandCaFile;

    void Command17_Click();
    void Command31_Click();
    void Command32_Click();
    void Check25_Click(bool checked);

private:
    void buildLocation(QWidget* menu);
    void buildServer(QWidget* menu);
    void buildTls(QWidget* box, QGridLayout* grid);
    TlsMode selectedTls() const;
    void enableCaFile();
    void connectSwitches();
    void loadServerBoxes();
    // The modes the TLS box always offers; a mode stored that is none of them shows after them.
    static constexpr int kTlsModes = 3;
    static constexpr int kShownModeLength = 20;

    MenuContext& m_ctx;
    QCheckBox* m_check5;
    QCheckBox* m_check15;
    QLabel* m_caLabel = nullptr;
    QString m_sqlPassword;  // what the password box's stars stand for
};
