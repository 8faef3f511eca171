/*
 * Builds the widgets that show and edit options, sends their clicks and edits into the Options
 * store, and reports writes that fail. Text boxes store on every change, except the keys in
 * kStoredOnOk. Check boxes store on or off, and radio buttons select their option when checked. A
 * handler given to onOptionClicked replaces that default. Values shown from the store go in with
 * the control's signals blocked. A failed shared option goes to the error report; other failures
 * give one unsaved-setting notice until a write succeeds.
 */
#include "admin/MenuContext.h"

#include "core/Launcher.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/Waiting.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"

#include <QCheckBox>
#include <algorithm>
#include <QGroupBox>
#include <QRadioButton>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kHandlerError = 1;  // shown as the error number: the provider gives none here

// Text boxes stored by their frame's "OK" rather than on every change.
constexpr Opt kStoredOnOk[] = {Opt::CameraAddress, Opt::CameraPlugInLocation, Opt::ServerUser, Opt::ServerDatabase, Opt::ServerAddress, Opt::TimeSyncLocation};

// A linear search over the six keys.
bool storedOnOk(Opt key)
{
    return std::find(std::begin(kStoredOnOk), std::end(kStoredOnOk), key) != std::end(kStoredOnOk);
}
}  // namespace

// m_pause waits on the services' clock until MainMenu::setPause replaces it.
MenuContext::MenuContext(Services& services, Notifier& notifier, QWidget* menu)
    : m_s(services),
      m_notifier(notifier),
      m_menu(menu),
      m_auditLog(services.db, services.options, services.clock),
      m_pause([&clock = services.clock](int seconds) { Waiting(clock).pauseSeconds(seconds); })
{
}

MenuContext::~MenuContext() = default;

QWidget* MenuContext::makeOptionControl(Opt key, QWidget* parent)
{
    const OptionDef& def = Options::def(key);
    QWidget* w = nullptr;
    if (def.kind == OptionKind::Text) {
        auto* edit = new QLineEdit(parent);
        // A box in kStoredOnOk gets no textChanged connection, so this class never stores its text
        // on its own.
        if (!storedOnOk(key))
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [this, key](const QString& t) { optionTextEdited(key, t); });
        w = edit;
    } else {
        QAbstractButton* b = nullptr;
        if (def.kind == OptionKind::Choice)
            b = new QRadioButton(parent);
        else
            b = new QCheckBox(parent);
        b->setText(QLatin1String(def.caption));
        QObject::connect(b, &QAbstractButton::clicked, b, [this, key](bool checked) { optionClicked(key, checked); });
        w = b;
    }
    w->setObjectName(QLatin1String(def.control));
    // A second control made for the same key replaces the first in the map.
    m_optionControls.insert(key, w);
    return w;
}

void MenuContext::onOptionClicked(Opt key, std::function<void(bool)> handler)
{
    m_clickHandlers.insert(key, std::move(handler));
}

void MenuContext::optionClicked(Opt key, bool checked)
{
    // Runs before any handler, so even a click taken over by a handler marks the menu in use.
    menuInUse();
    if (const auto handler = m_clickHandlers.value(key)) {
        handler(checked);
        return;
    }
    // An unchecked radio button stores nothing; selecting happens on the checked sibling's click.
    if (Options::def(key).kind != OptionKind::Choice)
        storeOn(key, checked);
    else if (checked)
        checkStored(m_s.options.select(key), false);
}

void MenuContext::optionTextEdited(Opt key, const QString& text)
{
    // Unchanged text causes no write and no failure report.
    if (m_s.options.text(key) != text)
        checkStored(m_s.options.setText(key, text), false);
}

void MenuContext::setBox(Opt key, bool on)
{
    if (auto* b = optionControl<QAbstractButton>(key)) {
        // The button's signals are blocked while it is set from the store.
        const QSignalBlocker quiet(b);
        b->setChecked(on);
    }
}

void MenuContext::showOptionValue(Opt key)
{
    if (auto* edit = optionControl<QLineEdit>(key)) {
        const QString text = m_s.options.text(key);
        // The texts are compared first, so a box that already holds the value is left untouched.
        if (edit->text() != text) {
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
    } else {
        setBox(key, m_s.options.isOn(key));
    }
}

void MenuContext::storeOn(Opt key, bool on)
{
    checkStored(m_s.options.setOn(key, on), Options::def(key).kind == OptionKind::Shared);
}

// A success re-arms reportUnsaved, so the next run of failures reports once again.
void MenuContext::checkStored(bool stored, bool shared)
{
    if (stored) {
        m_unsavedReported = false;
        return;
    }
    if (shared)
        reportInline(m_s.db.lastError());
    else
        reportUnsaved();
}

void MenuContext::reportUnsaved()
{
    // Once for a run of failing writes (typing into a box fails at every key).
    if (m_unsavedReported)
        return;
    m_unsavedReported = true;
    m_notifier.notifyUser(QStringLiteral("The setting could not be saved and will be lost when Chronivo restarts.")
                          + kCrLf + kCrLf + m_s.settings.lastError());
}

void MenuContext::reportInline(const QString& description)
{
    DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory);
    // Restored defaults take effect at the next start.
    ErrorReport report(m_s.prompter, m_s.launcher, restorer, m_s.session, &m_auditLog);
    // When the report chooses to end the program, it ends with code 1.
    if (report.reportInline(kHandlerError, description) == ErrorReport::Outcome::EndProgram)
        m_s.programEnd.end(1);
}

void MenuContext::showFrame(QGroupBox* frame)
{
    // The frame's place is in the menu's layout, at its top.
    frame->show();
}

// Hides and lowers every group box whose name starts with "frame" in any case, except names
// starting with "frame777". For example, "Frame7777", the menu box, stays as it is. findChildren
// searches all descendants, so nested boxes are hidden too.
void MenuContext::FrameData()
{
    for (QGroupBox* frame : m_menu->findChildren<QGroupBox*>()) {
        const QString name = frame->objectName();
        if (name.startsWith(QLatin1String("frame"), Qt::CaseInsensitive)
            && !name.startsWith(QLatin1String("frame777"), Qt::CaseInsensitive)) {
            frame->lower();
            frame->hide();
        }
    }
}
