#include "admin/DatabaseFrames.h"

#include "admin/DatabaseFolder.h"
#include "admin/MenuContext.h"
#include "admin/MenuWidgets.h"
#include "admin/ServerSetup.h"
#include "core/Options.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/ConnectionConfig.h"
#include "data/DatabaseLocation.h"
#include "data/PasswordScrambler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using MenuWidgets::button;

DatabaseFrames::DatabaseFrames(MenuContext& context, QWidget* menu, QCheckBox* check5, QCheckBox* check15)
    : QObject(menu), m_ctx(context), m_check5(check5), m_check15(check15)
{
    buildLocation(menu);
    connectSwitches();
    buildServer(menu);
}

void DatabaseFrames::buildLocation(QWidget* menu)
{
    const auto [box, d] = MenuWidgets::frame(menu, "Frame3", QStringLiteral("DB Location"));
    Frame3 = box;
    // This platform's places: a local folder or a mounted network share, and the data folder by default.
    Label5 = MenuWidgets::label(
        box, QStringLiteral("Enter the folder of the punch clock database file %1, for example /srv/chronivo or a "
                            "mounted network share such as /mnt/office/chronivo. By default the file is in %2.")
                 .arg(DatabaseLocation::databaseFileName(), m_ctx.services().applicationDirectory));
    Label5->setObjectName(QStringLiteral("Label5"));
    TextDBLocation = MenuWidgets::edit(box, "TextDBLocation");
    Command12 = button(box, "Command12", QStringLiteral("Reset Path"));
    Command17 = button(box, "Command17", QStringLiteral("OK"));
    Command27 = button(box, "Command27", QStringLiteral("Cancel"));
    d->addWidget(Label5, 0, 0, 1, 3);
    d->addWidget(TextDBLocation, 1, 0, 1, 3);
    d->addWidget(Command12, 2, 0);
    d->addWidget(Command17, 2, 1);
    d->addWidget(Command27, 2, 2);
    connect(Command12, &QPushButton::clicked, this,
            [this] { TextDBLocation->setText(m_ctx.services().applicationDirectory); });
    connect(Command17, &QPushButton::clicked, this, &DatabaseFrames::Command17_Click);
    connect(Command27, &QPushButton::clicked, this, [this] {
        Frame3->hide();
        m_check5->setChecked(false);
    });
}

void DatabaseFrames::connectSwitches()
{
    connect(m_check5, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            Frame3->hide();
            TextDBLocation->clear();
            return;
        }
        const Services& s = m_ctx.services();
        TextDBLocation->setText(
            s.settings.read(QStringLiteral("Main"), QStringLiteral("db"), s.connection.databaseDirectory));
        MenuContext::showFrame(Frame3);
    });
    connect(m_check15, &QCheckBox::clicked, this, [this](bool on) {
        m_ctx.FrameData();
        if (on && m_check5->isChecked())
            MenuContext::showFrame(Frame3);  // already checked: the tidy-up just hid its frame
        else if (on)
            m_check5->setChecked(true);
        m_ctx.notifier().notifyUser(QStringLiteral("If you want to run the software on Multiple computers, then a "
                                                   "new location for the Database should be specified"));
    });
}

void DatabaseFrames::buildServer(QWidget* menu)
{
    const auto [box, s] = MenuWidgets::frame(menu, "Frame10", QStringLiteral("SQL DB Settings"));
    Frame10 = box;
    // One heading over each box.
    auto* heading = new QLabel(QStringLiteral("User Name"), box);
    heading->setObjectName(QStringLiteral("Label15"));
    s->addWidget(heading, 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Password"), box), 0, 1);
    s->addWidget(new QLabel(QStringLiteral("DB Name"), box), 0, 2);
    s->addWidget(new QLabel(QStringLiteral("IP Address"), box), 0, 3);
    Textq11 = MenuWidgets::edit(box, "Textq11", true);
    s->addWidget(m_ctx.makeOptionControl(Opt::Textq10, box), 1, 0);
    s->addWidget(Textq11, 1, 1);
    s->addWidget(m_ctx.makeOptionControl(Opt::Textq14, box), 1, 2);
    s->addWidget(m_ctx.makeOptionControl(Opt::Textq15, box), 1, 3);
    buildTls(box, s);
    Check25 = new QCheckBox(QStringLiteral("Save SQL Password"), box);
    Check25->setObjectName(QStringLiteral("Check25"));
    Command31 = button(box, "Command31", QStringLiteral("OK"));
    Command32 = button(box, "Command32", QStringLiteral("Clear"));
    s->addWidget(Check25, 4, 0, 1, 2);
    s->addWidget(Command31, 4, 2);
    s->addWidget(Command32, 4, 3);
    connect(Textq11, &QLineEdit::textEdited, this, [this](const QString& t) { m_sqlPassword = t; });
    connect(Check25, &QCheckBox::clicked, this, &DatabaseFrames::Check25_Click);
    connect(Command31, &QPushButton::clicked, this, &DatabaseFrames::Command31_Click);
    connect(Command32, &QPushButton::clicked, this, &DatabaseFrames::Command32_Click);
    m_ctx.onOptionClicked(Opt::Check20, [this](bool checked) {
        m_ctx.storeOn(Opt::Check20, checked);
        checked ? MenuContext::showFrame(Frame10) : Frame10->hide();
    });
}

void DatabaseFrames::buildTls(QWidget* box, QGridLayout* grid)
{
    ComboTls = new QComboBox(box);
    ComboTls->setObjectName(QStringLiteral("ComboTls"));
    const std::pair<TlsMode, const char*> modes[] = {
        {TlsMode::Prefer, "Use TLS when the server offers it"},
        {TlsMode::Require, "Require TLS"},
        {TlsMode::VerifyFull, "Require TLS and verify the server's certificate"}};
    static_assert(std::size(modes) == kTlsModes);
    for (const auto& [mode, caption] : modes)
        ComboTls->addItem(QLatin1String(caption), ServerSettings::tlsModeText(mode));
    TextCaFile = MenuWidgets::edit(box, "TextCaFile");
    TextCaFile->setToolTip(QStringLiteral("The certificate of the authority that signed the server's certificate"));
    CommandCaFile = button(box, "CommandCaFile", QStringLiteral("Browse..."));
    auto* security = new QLabel(QStringLiteral("Secure Connection"), box);
    security->setBuddy(ComboTls);
    m_caLabel = new QLabel(QStringLiteral("CA Certificate File"), box);
    m_caLabel->setBuddy(TextCaFile);
    grid->addWidget(security, 2, 0);
    grid->addWidget(ComboTls, 2, 1, 1, 3);
    grid->addWidget(m_caLabel, 3, 0);
    grid->addWidget(TextCaFile, 3, 1, 1, 2);
    grid->addWidget(CommandCaFile, 3, 3);
    connect(ComboTls, &QComboBox::currentIndexChanged, this, &DatabaseFrames::enableCaFile);
    enableCaFile();
    connect(CommandCaFile, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(Frame10, QStringLiteral("CA Certificate File"), TextCaFile->text(),
                                                          QStringLiteral("Certificates (*.crt *.pem);;All files (*)"));
        if (!file.isEmpty())
            TextCaFile->setText(file);
    });
}

void DatabaseFrames::enableCaFile()
{
    // The CA file matters only where the certificate is verified.
    const bool verify = selectedTls() == TlsMode::VerifyFull;
    for (QWidget* w : {static_cast<QWidget*>(m_caLabel), static_cast<QWidget*>(TextCaFile),
                       static_cast<QWidget*>(CommandCaFile)})
        w->setEnabled(verify);
}

TlsMode DatabaseFrames::selectedTls() const
{
    return ServerSettings::tlsModeFromText(ComboTls->currentData().toString());
}

void DatabaseFrames::load()
{
    TextDBLocation->setText(m_ctx.services().connection.databaseDirectory);
    loadServerBoxes();
    Frame10->hide();
}

void DatabaseFrames::Command17_Click()
{
    Services& s = m_ctx.services();
    const QString text = TextDBLocation->text();
    if (text.contains(DatabaseLocation::databaseFileName(), Qt::CaseInsensitive)) {
        m_ctx.notifier().notifyUser(QStringLiteral("You should not enter the KronvaleZKRV.qzd into the text box, only "
                                                   "enter the folder where KronvaleZKRV.qzd is located"));
        return;
    }
    // An empty location means the application directory.
    const QString directory = text.isEmpty() ? s.applicationDirectory : text;
    if (const QString refusal = DatabaseFolder::refusal(directory); !refusal.isEmpty()) {
        m_ctx.notifier().notifyUser(refusal);
        return;
    }
    m_ctx.notifier().notifyUser(QStringLiteral("You May have to restart chronivo for the settings to take effect."));
    // Connections opened from now on use the new directory, also when the location file named another.
    if (!s.settings.write(QStringLiteral("Main"), QStringLiteral("db"), text))
        m_ctx.reportUnsaved();
    if (!DatabaseLocation::replaceLocationLine(s.applicationDirectory, text))
        m_ctx.notifier().notifyUser(QStringLiteral("The location file %1 could not be changed.")
                                        .arg(DatabaseLocation::locationFileName()));
    s.connection.databaseDirectory = directory;
    Frame3->hide();
    m_check5->setChecked(false);
}

void DatabaseFrames::loadServerBoxes()
{
    const auto password = PasswordScrambler::unscramble(
        m_ctx.services().settings.read(QStringLiteral("Sys"), QStringLiteral("WMemory")));
    m_sqlPassword = password.value_or(QString());
    // One star per character, without the password itself in the box.
    Textq11->setText(QString(m_sqlPassword.trimmed().size(), QLatin1Char(' ')));
    Check25->setChecked(!m_sqlPassword.isEmpty());
    const SettingsStore& settings = m_ctx.services().settings;
    while (ComboTls->count() > kTlsModes)
        ComboTls->removeItem(kTlsModes);
    const QString stored = settings.read(QStringLiteral("Data"), QStringLiteral("TlsMode")).trimmed();
    if (!stored.isEmpty() && !ServerSettings::isTlsModeText(stored)) {
        // Shown as it is stored, never as a mode of our own choosing: saving it unseen as "prefer" would
        // quietly weaken what the administrator asked for.
        // Cut short in the box, which would otherwise widen the menu with whatever the file holds.
        const QString shown = stored.size() > kShownModeLength ? stored.left(kShownModeLength - 1) + QChar(0x2026) : stored;
        ComboTls->addItem(QStringLiteral("\"%1\" is not a mode Chronivo knows: choose one").arg(shown), stored);
        ComboTls->setCurrentIndex(kTlsModes);
    } else {
        const TlsMode tls = ServerSettings::tlsModeFromText(stored);
        ComboTls->setCurrentIndex(std::max(0, ComboTls->findData(ServerSettings::tlsModeText(tls))));
    }
    TextCaFile->setText(settings.read(QStringLiteral("Data"), QStringLiteral("TlsCaFile")));
}

void DatabaseFrames::Check25_Click(bool checked)
{
    Services& s = m_ctx.services();
    if (checked
        && s.prompter.yesNo(QStringLiteral("Security Warning"),
                            QStringLiteral("Security Warning: Saving password can be dangerous because a saved "
                                           "password can be stolen, Do you want to save the SQL Password?")))
        return;
    Check25->setChecked(false);
    s.settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"), QString());
    Textq11->clear();
    m_sqlPassword.clear();
}

void DatabaseFrames::Command31_Click()
{
    Services& s = m_ctx.services();
    if (const QString tls = ComboTls->currentData().toString(); !ServerSettings::isTlsModeText(tls)) {
        m_ctx.notifier().notifyUser(
            QStringLiteral("Choose how the connection uses TLS: \"%1\" is not a mode Chronivo knows.").arg(tls));
        return;
    }
    Command31->setEnabled(false);
    m_ctx.pause(1);
    const ServerSettings server{m_ctx.optionText(Opt::Textq10), m_sqlPassword, m_ctx.optionText(Opt::Textq14),
                                m_ctx.optionText(Opt::Textq15), selectedTls(), TextCaFile->text().trimmed(), {}};
    s.options.setText(Opt::Textq10, server.user);
    if (Check25->isChecked())
        s.settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"),
                         PasswordScrambler::scramble(server.password));
    s.options.setText(Opt::Textq14, server.database);
    s.options.setText(Opt::Textq15, server.address);
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsMode"), ServerSettings::tlsModeText(server.tls));
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsCaFile"), server.caFile);
    if (const QString error = ServerSetup::createTables(server); !error.isEmpty())
        m_ctx.reportInline(error);
    Frame10->hide();
    Command31->setEnabled(true);
    m_ctx.notifier().notifyUser(QStringLiteral(
        "The Chronivo will not Exit, Could you please restart the Chronivo for the Settings to take effect"));
}

void DatabaseFrames::Command32_Click()
{
    Services& s = m_ctx.services();
    s.options.setText(Opt::Textq10, QString());
    s.settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"), QString());
    s.options.setText(Opt::Textq14, QString());
    s.options.setText(Opt::Textq15, QString());
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsMode"), QString());
    s.settings.write(QStringLiteral("Data"), QStringLiteral("TlsCaFile"), QString());
    loadServerBoxes();
    Frame10->hide();
}
