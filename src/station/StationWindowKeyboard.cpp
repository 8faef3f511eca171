// The station's on-screen keyboard: a number pad for user IDs, the letters for passwords, and Enter.
#include "station/StationWindow.h"

#include "core/Options.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/TouchControls.h"
#include "ui/Named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
TouchButton* key(QWidget* parent, const char* name, const QString& caption = QString())
{
    auto* k = named(new TouchButton(caption, parent), name);
    k->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return k;
}
}  // namespace

void StationWindow::buildKeyboard()
{
    m_keyboard = named(new QGroupBox(m_side), "FrameKeyboard");
    m_numberPad = named(new QWidget(m_keyboard), "FrameNumberPad");
    m_letterPad = named(new QWidget(m_keyboard), "FrameLetters");

    // The digits as on a telephone: 1 2 3 at the top, 0 between "&Clear" and Enter at the bottom.
    auto* pad = new QGridLayout(m_numberPad);
    pad->setContentsMargins(0, 0, 0, 0);
    const QStringList captions{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                               QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("."), QStringLiteral("-"),
                               QStringLiteral("&Clear")};
    auto* letters = new QGridLayout(m_letterPad);
    letters->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < captions.size(); ++i) {
        // "." and "-" go with the letters; the number pad has the digits, "&Clear" and Enter.
        auto* k = key(i == 10 || i == 11 ? m_letterPad : m_numberPad, "Command4", captions.at(i));
        k->setProperty("index", i);
        m_digitKeys.append(k);
        if (i == 0)
            pad->addWidget(k, 3, 1);
        else if (i <= 9)
            pad->addWidget(k, (i - 1) / 3, (i - 1) % 3);
        else if (i == 12)
            pad->addWidget(k, 3, 0);
        else
            letters->addWidget(k, 2, 2 + 2 * (i - 3), 1, 2);  // after Z X C V B N M
        if (i == 12)
            connect(k, &QPushButton::clicked, this, &StationWindow::ClearEntryBoxes);
        else
            connect(k, &QPushButton::clicked, this, [this, k] { typeKey(k->text()); });
    }
    m_enter = key(m_numberPad, "CommandEnter", QStringLiteral("Enter"));
    pad->addWidget(m_enter, 3, 2);
    connect(m_enter, &QPushButton::clicked, this, &StationWindow::onEnter);

    // Each letter key spans two columns, so that every row starts half a key further right.
    static const int rowStart[] = {0, 10, 19};
    for (int i = 0; i < 26; ++i) {
        auto* k = key(m_letterPad, "Command12");
        k->setProperty("index", i);
        m_letterKeys.append(k);
        const int line = i < 10 ? 0 : (i < 19 ? 1 : 2);
        letters->addWidget(k, line, line + 2 * (i - rowStart[line]), 1, 2);
    }
    for (int column = 0; column < 21; ++column)
        letters->setColumnStretch(column, 1);
    m_letterPad->hide();

    m_backSpace = key(m_keyboard, "BackSpaceCMD", QStringLiteral("Back Space"));
    m_letters = key(m_keyboard, "CommandLetters", QStringLiteral("ABC"));
    connect(m_backSpace, &QPushButton::clicked, this, &StationWindow::onBackSpace);
    connect(m_letters, &QPushButton::clicked, this, &StationWindow::onLetters);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_backSpace, 2);
    bottom->addWidget(m_letters, 1);
    auto* keys = new QVBoxLayout(m_keyboard);
    keys->addWidget(m_numberPad, 4);
    keys->addWidget(m_letterPad, 4);
    keys->addLayout(bottom, 1);
    m_keyboard->hide();
}

void StationWindow::SetUpTheKeys()
{
    static const QString letters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    QFont bold = buttonFont();
    bold.setBold(true);
    for (int i = 0; i < m_letterKeys.size(); ++i) {
        QPushButton* k = m_letterKeys.at(i);
        if (i >= letters.size()) {
            k->hide();
            continue;
        }
        k->setText(letters.at(i));
        k->setFont(bold);
        disconnect(k, &QPushButton::clicked, this, nullptr);
        connect(k, &QPushButton::clicked, this, [this, k] { typeKey(k->text()); });
    }
}

void StationWindow::onLetters()
{
    const bool toLetters = m_letterPad->isHidden();
    m_letterPad->setVisible(toLetters);
    m_numberPad->setVisible(!toLetters);
    m_letters->setText(toLetters ? QStringLiteral("123") : QStringLiteral("ABC"));
    fitWindow();
}

void StationWindow::onShowKeyboard()
{
    emptyHolders();
    if (!m_keyboardShown) {
        // The keyboard types into the entry boxes only: a self-service panel gives way to it.
        for (QGroupBox* panel : {m_totalPanel, m_cardPanel})
            if (!panel->isHidden())
                closePanel(panel);
        m_showKeyboard->setText(QStringLiteral("Hide Keyboard"));
        // The larger window may stand elsewhere while the keyboard shows; it goes back afterwards.
        m_keyboardShown = true;
        m_placeBeforeKeyboard = m_place;
    } else {
        m_showKeyboard->setText(QStringLiteral("Show Keyboard"));
        m_keyboardShown = false;
        if (m_placeBeforeKeyboard)
            m_place = m_placeBeforeKeyboard;
        m_placeBeforeKeyboard.reset();
    }
    LoadData();
}

void StationWindow::typeKey(const QString& character)
{
    const bool toPassword = m_typeIntoPassword->isChecked();
    if (!toPassword && on(Opt::RequireBarcode)) {
        notify(StationMessages::barcodeOnly());
        return;
    }
    QLineEdit* target = toPassword ? m_password : m_userId;
    m_typingOnScreen = true;
    target->setText(target->text() + character);
    m_typingOnScreen = false;
}

void StationWindow::onBackSpace()
{
    QLineEdit* target = m_typeIntoPassword->isChecked() ? m_password : m_userId;
    if (target->text().isEmpty())
        return;
    m_typingOnScreen = true;
    target->setText(target->text().chopped(1));
    m_typingOnScreen = false;
}

void StationWindow::onEnter()
{
    // With a password to type, Enter after the ID goes on to the password box, as in any form.
    if (on(Opt::PasswordToClock) && !m_typeIntoPassword->isChecked() && m_password->text().isEmpty()) {
        m_typeIntoPassword->setChecked(true);
        m_password->setFocus();
        return;
    }
    // Back from a break ends the break; otherwise Enter clocks in or out, as the one clock button does.
    const bool passwordMissing = on(Opt::PasswordToClock) && m_password->text().trimmed().isEmpty();
    if (on(Opt::BreakTracking) && !passwordMissing && m_punch.check(PunchKind::BreakIn, m_userId->text()) == PunchResult::Done) {
        punchButton(PunchKind::BreakIn);
        return;
    }
    onClockInOut();
}
