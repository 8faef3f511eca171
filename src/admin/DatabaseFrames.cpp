/*
 * Builds two frames of the admin menu: "DB Location" for the folder of the embedded database file,
 * and "SQL DB Settings" for a database server's login, address and TLS mode. The menu's switches
 * open the location frame. Its OK checks the folder with DatabaseFolder, writes the "Main/db"
 * setting and the location file, and points the live connection at the folder. The server frame
 * keeps the real password in m_sqlPassword, apart from its box; its OK stores the options and
 * settings, saves the password through SavedServerPassword when asked, and runs the table
 * creation. "Prepare Server" opens a dialog whose request runs ServerPreparation and, on success,
 * stores the station login.
 */
#include "admin/DatabaseFrames.h"

#include "admin/DatabaseFolder.h"
#include "admin/MenuContext.h"
#include "admin/MenuWidgets.h"
#include "admin/PrepareServerDialog.h"
#include "admin/ServerPreparation.h"
#include "admin/ServerSetup.h"
#include "core/Options.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/ConnectionConfig.h"
#include "data/DatabaseLocation.h"
#include "data/SavedServerPassword.h"
#include "ui/Busy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using MenuWidgets::button;

// buildLocation runs before connectSwitches because the switch handlers use the location box and
// edit it creates.
DatabaseFrames::DatabaseFrames(MenuContext& context, QWidget* menu, QAbstractButton* locationSwitch,
                               QAbstractButton* multipleComputersSwitch)
    : QObject(menu), m_ctx(context), m_locationSwitch(locationSwitch), m_multipleComputersSwitch(multipleComputersSwitch)
{
    buildLocation(menu);
    connectSwitches();
    buildServer(menu);
}

void DatabaseFrames::buildLocation(QWidget* menu)
{
    const auto [box, d] = MenuWidgets::frame(menu, "Frame3", QStringLiteral("DB Location"));
    m_locationBox = box;
    // This platform's places: a local folder or a mounted network share, and the data folder by default.
    m_locationNote = MenuWidgets::label(
        box, QStringLiteral("Enter the folder of the punch clock database file %1, for example /srv/chronivo or a "
                            "mounted network share such as /mnt/office/chronivo. By default the file is in %2.\n"
                            "The file has no logins of its own: anyone who can write its folder can change the "
                            "records. Where that matters, keep them on a PostgreSQL server.")
                 .arg(DatabaseLocation::databaseFileName(), m_ctx.services().applicationDirectory));
    m_locationNote->setObjectName(QStringLiteral("Label5"));
    m_location = MenuWidgets::edit(box, "TextDBLocation");
    m_resetPath = button(box, "Command12", QStringLiteral("Reset Path"));
    m_locationOk = button(box, "Command17", QStringLiteral("OK"));
    m_locationCancel = button(box, "Command27", QStringLiteral("Cancel"));
    d->addWidget(m_locationNote, 0, 0, 1, 3);
    d->addWidget(m_location, 1, 0, 1, 3);
    d->addWidget(m_resetPath, 2, 0);
    d->addWidget(m_locationOk, 2, 1);
    d->addWidget(m_locationCancel, 2, 2);
    // Reset Path puts in the application directory, the same folder onLocationOk uses for an empty
    // entry.
    connect(m_resetPath, &QPushButton::clicked, this,
            [this] { m_location->setText(m_ctx.services().applicationDirectory); });
    connect(m_locationOk, &QPushButton::clicked, this, &DatabaseFrames::onLocationOk);
    // Unchecking the switch also fires its toggled handler, which hides the box again and clears
    // the edit.
    connect(m_locationCancel, &QPushButton::clicked, this, [this] {
        m_locationBox->hide();
        m_locationSwitch->setChecked(false);
    });
}

void DatabaseFrames::connectSwitches()
{
    // Turning the switch on reads the stored "Main/db" folder, falling back to the directory the
    // connection uses now; turning it off empties the edit.
    connect(m_locationSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on) {
            m_locationBox->hide();
            m_location->clear();
            return;
        }
        const Services& s = m_ctx.services();
        m_location->setText(
            s.settings.read(QStringLiteral("Main"), QStringLiteral("db"), s.connection.databaseDirectory));
        MenuContext::showFrame(m_locationBox);
    });
    connect(m_multipleComputersSwitch, &QAbstractButton::clicked, this, [this](bool on) {
        // Checking an already checked switch emits no toggled signal, so that case shows the frame
        // directly; otherwise setChecked(true) runs the toggled handler, which loads the stored
        // folder. The notice shows whether the switch was turned on or off.
        m_ctx.FrameData();
        if (on && m_locationSwitch->isChecked())
            MenuContext::showFrame(m_locationBox);  // already checked: the tidy-up just hid its frame
        else if (on)
            m_locationSwitch->setChecked(true);
        m_ctx.notifier().notifyUser(QStringLiteral("If you want to run the software on Multiple computers, then a "
                                                   "new location for the Database should be specified"));
    });
}

void DatabaseFrames::buildServer(QWidget* menu)
{
    const auto [box, s] = MenuWidgets::frame(menu, "Frame10", QStringLiteral("SQL DB Settings"));
    m_serverBox = box;
    // One heading over each box.
    auto* heading = new QLabel(QStringLiteral("User Name"), box);
    heading->setObjectName(QStringLiteral("Label15"));
    s->addWidget(heading, 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Password"), box), 0, 1);
    s->addWidget(new QLabel(QStringLiteral("DB Name"), box), 0, 2);
    s->addWidget(new QLabel(QStringLiteral("IP Address"), box), 0, 3);
    m_serverPassword = MenuWidgets::edit(box, "Textq11", true);
    // The user, database and address boxes are option controls made by the context; their text is
    // read back with optionText and written through the options.
    s->addWidget(m_ctx.makeOptionControl(Opt::ServerUser, box), 1, 0);
    s->addWidget(m_serverPassword, 1, 1);
    s->addWidget(m_ctx.makeOptionControl(Opt::ServerDatabase, box), 1, 2);
    s->addWidget(m_ctx.makeOptionControl(Opt::ServerAddress, box), 1, 3);
    buildTls(box, s);
    m_savePassword = new QCheckBox(QStringLiteral("Save SQL Password"), box);
    m_savePassword->setObjectName(QStringLiteral("Check25"));
    m_serverOk = button(box, "Command31", QStringLiteral("OK"));
    m_serverClear = button(box, "Command32", QStringLiteral("Clear"));
    m_prepareServer = button(box, "CommandPrepareServer", QStringLiteral("Prepare Server"));
    m_prepareServer->setToolTip(QStringLiteral("Makes the server's logins: a station login that only punches, and "
                                               "one for each administrator"));
    s->addWidget(m_savePassword, 4, 0, 1, 2);
    s->addWidget(m_serverOk, 4, 2);
    s->addWidget(m_serverClear, 4, 3);
    s->addWidget(m_prepareServer, 5, 2, 1, 2);
    // textEdited fires only when the user types, not on setText, so the placeholder that
    // loadServerBoxes puts in the box never replaces m_sqlPassword.
    connect(m_serverPassword, &QLineEdit::textEdited, this, [this](const QString& t) { m_sqlPassword = t; });
    connect(m_savePassword, &QCheckBox::clicked, this, &DatabaseFrames::onSavePassword);
    connect(m_serverOk, &QPushButton::clicked, this, &DatabaseFrames::onServerOk);
    connect(m_serverClear, &QPushButton::clicked, this, &DatabaseFrames::onServerClear);
    connect(m_prepareServer, &QPushButton::clicked, this, &DatabaseFrames::onPrepareServer);
    // Each click of the UseServer option stores it and shows or hides the server frame to match.
    m_ctx.onOptionClicked(Opt::UseServer, [this](bool checked) {
        m_ctx.storeOn(Opt::UseServer, checked);
        checked ? MenuContext::showFrame(m_serverBox) : m_serverBox->hide();
    });
}

void DatabaseFrames::buildTls(QWidget* box, QGridLayout* grid)
{
    m_tlsMode = new QComboBox(box);
    m_tlsMode->setObjectName(QStringLiteral("ComboTls"));
    // Each item carries the mode's text form as its data; selectedTls reads that data back, so the
    // captions can change without touching what is stored.
    const std::pair<TlsMode, const char*> modes[] = {
        {TlsMode::Prefer, "Use TLS when the server offers it"},
        {TlsMode::Require, "Require TLS"},
        {TlsMode::VerifyFull, "Require TLS and verify the server's certificate (recommended)"}};
    // loadServerBoxes treats every item from index kTlsModes on as extra, so the list and the
    // constant must agree.
    static_assert(std::size(modes) == kTlsModes);
    for (const auto& [mode, caption] : modes)
        m_tlsMode->addItem(QLatin1String(caption), ServerSettings::tlsModeText(mode));
    m_caFile = MenuWidgets::edit(box, "TextCaFile");
    m_caFile->setToolTip(QStringLiteral("The certificate of the authority that signed the server's certificate"));
    m_browseCaFile = button(box, "CommandCaFile", QStringLiteral("Browse..."));
    auto* security = new QLabel(QStringLiteral("Secure Connection"), box);
    security->setBuddy(m_tlsMode);
    m_caLabel = new QLabel(QStringLiteral("CA Certificate File"), box);
    m_caLabel->setBuddy(m_caFile);
    grid->addWidget(security, 2, 0);
    grid->addWidget(m_tlsMode, 2, 1, 1, 3);
    grid->addWidget(m_caLabel, 3, 0);
    grid->addWidget(m_caFile, 3, 1, 1, 2);
    grid->addWidget(m_browseCaFile, 3, 3);
    connect(m_tlsMode, &QComboBox::currentIndexChanged, this, &DatabaseFrames::enableCaFile);
    // Called once here so the CA widgets start in the state of the first item, Prefer, which
    // disables them.
    enableCaFile();
    connect(m_browseCaFile, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(m_serverBox, QStringLiteral("CA Certificate File"), m_caFile->text(),
                                                          QStringLiteral("Certificates (*.crt *.pem);;All files (*)"));
        // A cancelled dialog returns an empty name and leaves the previous path in place.
        if (!file.isEmpty())
            m_caFile->setText(file);
    });
}

void DatabaseFrames::enableCaFile()
{
    // The CA file matters only where the certificate is verified.
    const bool verify = selectedTls() == TlsMode::VerifyFull;
    for (QWidget* w : {static_cast<QWidget*>(m_caLabel), static_cast<QWidget*>(m_caFile),
                       static_cast<QWidget*>(m_browseCaFile)})
        w->setEnabled(verify);
}

TlsMode DatabaseFrames::selectedTls() const
{
    return ServerSettings::tlsModeFromText(m_tlsMode->currentData().toString());
}

void DatabaseFrames::load()
{
    m_location->setText(m_ctx.services().connection.databaseDirectory);
    loadServerBoxes();
    // The server frame starts hidden; clicking the UseServer option shows it.
    m_serverBox->hide();
}

void DatabaseFrames::onLocationOk()
{
    Services& s = m_ctx.services();
    const QString text = m_location->text();
    // Any entry that holds the file name anywhere, in any case, is refused, so a full path to the
    // file itself is caught.
    if (text.contains(DatabaseLocation::databaseFileName(), Qt::CaseInsensitive)) {
        m_ctx.notifier().notifyUser(QStringLiteral("You should not enter the KronvaleZKRV.qzd into the text box, only "
                                                   "enter the folder where KronvaleZKRV.qzd is located"));
        return;
    }
    // An empty location means the application directory.
    const QString directory = text.isEmpty() ? s.applicationDirectory : text;
    // All refusals come before anything is written, so a refused folder leaves the settings and
    // the location file as they were.
    if (const QString refusal = DatabaseFolder::refusal(directory); !refusal.isEmpty()) {
        m_ctx.notifier().notifyUser(refusal);
        return;
    }
    // A network folder only triggers a warning; the change still goes ahead.
    if (const QString advice = DatabaseFolder::networkAdvice(directory); !advice.isEmpty())
        m_ctx.notifier().notifyUser(advice);
    m_ctx.notifier().notifyUser(QStringLiteral("You May have to restart chronivo for the settings to take effect."));
    // Connections opened from now on use the new directory, also when the location file named another.
    if (!s.settings.write(QStringLiteral("Main"), QStringLiteral("db"), text))
        m_ctx.reportUnsaved();
    // The setting and the location file both get the text as typed, so an empty entry is stored
    // empty, while the live connection below gets the application directory.
    if (!DatabaseLocation::replaceLocationLine(s.applicationDirectory, text))
        m_ctx.notifier().notifyUser(QStringLiteral("The location file %1 could not be changed.")
                                        .arg(DatabaseLocation::locationFileName()));
    // The running connection switches to the resolved folder at once, even though the notice above
    // advises a restart.
    s.connection.databaseDirectory = directory;
    m_locationBox->hide();
    // Unchecking runs the switch's toggled handler, which clears the edit.
    m_locationSwitch->setChecked(false);
}

SavedServerPassword DatabaseFrames::savedPassword()
{
    Services& s = m_ctx.services();
    // A fresh object is built over the settings, application directory and keyring on each call.
    return SavedServerPassword(s.settings, s.applicationDirectory, s.keyring);
}

void DatabaseFrames::loadServerBoxes()
{
    // m_sqlPassword holds the real password; the box gets only as many characters as the trimmed
    // password has, so a saved " abc " shows three.
    m_sqlPassword = savedPassword().read();
    // One star per character, without the password itself in the box.
    m_serverPassword->setText(QString(m_sqlPassword.trimmed().size(), QLatin1Char(' ')));
    // The save box is checked exactly when a password was read.
    m_savePassword->setChecked(!m_sqlPassword.isEmpty());
    const SettingsStore& settings = m_ctx.services().settings;
    // Drops an unknown-mode item left by an earlier load, so at most one such item ever follows
    // the known modes.
    while (m_tlsMode->count() > kTlsModes)
        m_tlsMode->removeItem(kTlsModes);
    const QString stored = settings.read(QStringLiteral("Data"), QStringLiteral("TlsMode")).trimmed();
    if (!stored.isEmpty() && !ServerSettings::isTlsModeText(stored)) {
        // Shown as it is stored, never as a mode of our own choosing: saving it unseen as "prefer" would
        // quietly weaken what the administrator asked for.
        // Cut short in the box, which would otherwise widen the menu with whatever the file holds.
        const QString shown = stored.size() > kShownModeLength ? stored.left(kShownModeLength - 1) + QChar(0x2026) : stored;
        m_tlsMode->addItem(QStringLiteral("\"%1\" is not a mode Chronivo knows: choose one").arg(shown), stored);
        // Index kTlsModes is the item just added, after the three known ones.
        m_tlsMode->setCurrentIndex(kTlsModes);
    } else {
        const TlsMode tls = ServerSettings::storedTlsMode(settings);
        // findData gives -1 when no item matches; std::max turns that into the first item.
        m_tlsMode->setCurrentIndex(std::max(0, m_tlsMode->findData(ServerSettings::tlsModeText(tls))));
    }
    m_caFile->setText(settings.read(QStringLiteral("Data"), QStringLiteral("TlsCaFile")));
}

void DatabaseFrames::onSavePassword(bool checked)
{
    Services& s = m_ctx.services();
    // The saved password stays only when the box is being checked and the warning is accepted.
    // Unchecking, or declining the warning, unchecks the box, forgets the stored password and
    // empties both the box and m_sqlPassword.
    if (checked
        && s.prompter.yesNo(QStringLiteral("Security Warning"),
                            QStringLiteral("Security Warning: Saving password can be dangerous because a saved "
                                           "password can be stolen, Do you want to save the SQL Password?")))
        return;
    m_savePassword->setChecked(false);
    savedPassword().forget();
    m_serverPassword->clear();
    m_sqlPassword.clear();
}

void DatabaseFrames::onServerOk()
{
    Services& s = m_ctx.services();
    // If an unknown stored mode is still selected, the save stops before anything is written.
    if (const QString tls = m_tlsMode->currentData().toString(); !ServerSettings::isTlsModeText(tls)) {
        m_ctx.notifier().notifyUser(
            QStringLiteral("Choose how the connection uses TLS: \"%1\" is not a mode Chronivo knows.").arg(tls));
        return;
    }
    m_serverOk->setEnabled(false);
    m_ctx.pause(1);
    // The user comes from its option control and the password from m_sqlPassword, not from the
    // box's placeholder.
    const ServerSettings server = typedServer(m_ctx.optionText(Opt::ServerUser), m_sqlPassword);
    s.options.setText(Opt::ServerUser, server.user);
    // The password is saved only when the box is checked; a failed save is reported and the
    // remaining settings are written anyway.
    if (m_savePassword->isChecked() && !savedPassword().save(server.password))
        m_ctx.notifier().notifyUser(QStringLiteral("The server password could not be saved: no keyring answered and "
                                                   "the file %1 cannot be written.")
                                        .arg(SavedServerPassword::fileName()));
    s.options.setText(Opt::ServerDatabase, server.database);
    s.options.setText(Opt::ServerAddress, server.address);
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsMode"), ServerSettings::tlsModeText(server.tls));
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsCaFile"), server.caFile);
    // A failed table creation is reported inline, yet the frame still closes and the settings stay
    // saved.
    if (const QString error = ServerSetup::createTables(server); !error.isEmpty())
        m_ctx.reportInline(error);
    m_serverBox->hide();
    m_serverOk->setEnabled(true);
    m_ctx.notifier().notifyUser(QStringLiteral(
        "The settings are saved. Chronivo keeps running: close it and start it again for them to take effect."));
}

void DatabaseFrames::onServerClear()
{
    Services& s = m_ctx.services();
    // Every stored server field is emptied, then loadServerBoxes refills the boxes from what is
    // now stored.
    s.options.setText(Opt::ServerUser, QString());
    savedPassword().forget();
    s.options.setText(Opt::ServerDatabase, QString());
    s.options.setText(Opt::ServerAddress, QString());
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsMode"), QString());
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsCaFile"), QString());
    loadServerBoxes();
    m_serverBox->hide();
}

ServerSettings DatabaseFrames::typedServer(const QString& user, const QString& password) const
{
    return {user, password, m_ctx.optionText(Opt::ServerDatabase), m_ctx.optionText(Opt::ServerAddress), selectedTls(),
            m_caFile->text().trimmed(), {}};
}

void DatabaseFrames::onPrepareServer()
{
    // The dialog asks for the owner's login, so only the database name and address must be typed
    // here.
    if (m_ctx.optionText(Opt::ServerDatabase).trimmed().isEmpty()
        || m_ctx.optionText(Opt::ServerAddress).trimmed().isEmpty()) {
        m_ctx.notifier().notifyUser(QStringLiteral("Type the DB Name and the IP Address of the server first."));
        return;
    }
    // The dialog is made once and kept, so later clicks never connect prepareRequested a second
    // time.
    if (!m_prepareDialog) {
        m_prepareDialog = new PrepareServerDialog(m_serverBox->window());
        connect(m_prepareDialog, &PrepareServerDialog::prepareRequested, this, &DatabaseFrames::prepareServer);
    }
    m_prepareDialog->open();
}

void DatabaseFrames::prepareServer(const QString& ownerUser, const QString& ownerPassword,
                                   const AdminAccounts::NewAdmin& admin, bool newStationPassword)
{
    Services& s = m_ctx.services();
    // busy lives until prepareServer returns, covering the whole preparation.
    const Busy busy({m_prepareServer, m_serverOk});
    // The preparation connects with the owner's login, not the user named in the boxes.
    const ServerSettings server = typedServer(ownerUser, ownerPassword);
    const ServerPreparation::Result result = ServerPreparation::run(server, admin, newStationPassword);
    // This computer keeps the station login with its new password, never the owner's. A station login that
    // kept its password is joined in these boxes like at any other station.
    if (result.ok && !result.stationPassword.isEmpty()) {
        s.options.setText(Opt::ServerUser, result.stationLogin);
        s.options.setText(Opt::ServerDatabase, server.database);
        s.options.setText(Opt::ServerAddress, server.address);
        s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsMode"), ServerSettings::tlsModeText(server.tls));
        s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsCaFile"), server.caFile);
        if (!savedPassword().save(result.stationPassword))
            m_ctx.notifier().notifyUser(QStringLiteral("The station login's password could not be saved on this "
                                                       "computer: no keyring answered and the file %1 cannot be "
                                                       "written.")
                                            .arg(SavedServerPassword::fileName()));
        // Reloads the boxes so they show the station password just saved and the stored TLS mode.
        loadServerBoxes();
    }
    const QString restart = QStringLiteral("\n\nClose Chronivo and start it again for the new settings to take effect.");
    // The restart note is added only on success; a failure shows its message alone.
    m_ctx.notifier().notifyUser(result.ok ? result.message + restart : result.message);
}
