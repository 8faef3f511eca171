/*
 * Checks the station's pure text and helper functions without any window: the confirmation shown
 * after a punch, the short banner, the refusal texts, the password mask, and MessageText's
 * wrapping, joining and dialog sizing. Most tests are table driven through gtest value parameters,
 * one struct per row, and each test body turns its row into one call and compares the result with
 * the expected text. In expected strings a "|" stands for a separator that the body expands before
 * comparing, so the tables stay readable. Comparisons go through std::string so a failure prints
 * both texts in full.
 */
#include "station/MessageText.h"
#include "station/PasswordMask.h"
#include "station/StationMessages.h"

#include <gtest/gtest.h>

namespace {
using namespace StationMessages;
// Passed to confirmation() already formatted, so the expected texts contain it verbatim and do not
// depend on the real clock or the locale.
const QString kNow = QStringLiteral("12/4/2026 1:05:09 PM");

// One confirmation row; an empty display drops the name from both the English and the Spanish
// paragraph, and spanish false leaves the Spanish paragraph out altogether.
struct ConfirmationCase {
    PunchKind kind;
    const char* display;
    bool spanish;
    const char* expected;  // "|" stands for CR LF CR LF
};

class ConfirmationTest : public testing::TestWithParam<ConfirmationCase> {};

TEST_P(ConfirmationTest, Text)
{
    const ConfirmationCase& c = GetParam();
    QString expected = QString::fromUtf8(c.expected);
    // The CR LF CR LF put in here is the blank line between the English and the Spanish paragraph;
    // English-only rows contain no "|" and pass through unchanged.
    expected.replace(QLatin1Char('|'), QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(confirmation(c.kind, QString::fromUtf8(c.display), kNow, c.spanish).toStdString(), expected.toStdString());
}

// Spacing is pinned exactly: ClockIn puts the name before "Entrada" with no comma, ClockOut keeps
// the comma, and with no name the Salida paragraph starts with a blank while the Entrada paragraph
// does not. BreakOut rows expect the Entrada line and BreakIn rows the Salida line.
INSTANTIATE_TEST_SUITE_P(
    Station, ConfirmationTest,
    testing::Values(
        ConfirmationCase{PunchKind::ClockIn, "Pat", false, "Pat, You have been Clocked in at 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::ClockIn, "Pat", true,
                         "Pat, You have been Clocked in at 12/4/2026 1:05:09 PM|Pat Entrada Confirmada 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::ClockIn, "", true,
                         "You have been Clocked in at 12/4/2026 1:05:09 PM|Entrada Confirmada 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::ClockOut, "Pat", true,
                         "Pat, You have been Clocked Out at 12/4/2026 1:05:09 PM|Pat, Salida Confirmada 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::ClockOut, "", true,
                         "You have been Clocked Out at 12/4/2026 1:05:09 PM| Salida Confirmada 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::ClockOut, "", false, "You have been Clocked Out at 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::BreakOut, "Pat", true,
                         "Pat, You have been Clocked out for a Break at 12/4/2026 1:05:09 PM|Pat Entrada Confirmada 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::BreakOut, "", false, "You have been Clocked out for a Break at 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::BreakIn, "", true,
                         "You have been Clocked in from a Break at 12/4/2026 1:05:09 PM| Salida Confirmada 12/4/2026 1:05:09 PM"},
        ConfirmationCase{PunchKind::BreakIn, "Pat", false, "Pat, You have been Clocked in from a Break at 12/4/2026 1:05:09 PM"}));

// One banner row with name and display as separate inputs: the rows show the name heading the
// banner unless it is empty, when the display takes its place, and the display gets a line of its
// own only when it is non-empty and not already the heading.
struct BannerCase {
    PunchKind kind;
    const char* name;
    const char* display;
    bool spanish;
    const char* expected;  // "|" stands for a line break
};

class BannerTest : public testing::TestWithParam<BannerCase> {};

TEST_P(BannerTest, NamesTheEmployeeAndTheTime)
{
    const BannerCase& c = GetParam();
    // 14:31:05 is expected as "2:31 PM", a 12-hour time with the seconds dropped. With spanish
    // true the rows add one last line, "Entrada Confirmada" for a break start and "Salida
    // Confirmada" for a break end.
    EXPECT_EQ(banner(c.kind, QString::fromUtf8(c.name), QString::fromUtf8(c.display), QTime(14, 31, 5), c.spanish),
              QString::fromUtf8(c.expected).replace(QLatin1Char('|'), QLatin1Char('\n')));
}

// The last row checks that a numeric ID used as the name is printed as given.
INSTANTIATE_TEST_SUITE_P(
    Station, BannerTest,
    testing::Values(BannerCase{PunchKind::ClockIn, "Ana Diaz", "", false, "Ana Diaz - clocked in at 2:31 PM"},
                    BannerCase{PunchKind::ClockOut, "Ana Diaz", "Ana Diaz", false, "Ana Diaz - clocked out at 2:31 PM"},
                    BannerCase{PunchKind::BreakOut, "Ana Diaz", "Enjoy your lunch", true,
                               "Ana Diaz - break started at 2:31 PM|Enjoy your lunch|Entrada Confirmada"},
                    BannerCase{PunchKind::BreakIn, "", "Pat", true, "Pat - break ended at 2:31 PM|Salida Confirmada"},
                    BannerCase{PunchKind::ClockIn, "1001", "", false, "1001 - clocked in at 2:31 PM"}));

// One refusal row; userId is the raw entry, so the table can check trimming, and password says
// whether the station asks for a password, which changes the NotFound wording.
struct RefusalCase {
    PunchKind kind;
    PunchResult result;
    const char* userId;
    bool spanish;
    bool password;
    const char* expected;  // "|" stands for CR LF CR LF
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, Text)
{
    const RefusalCase& c = GetParam();
    QString expected = QString::fromUtf8(c.expected);
    expected.replace(QLatin1Char('|'), QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(refusal(c.kind, c.result, QString::fromUtf8(c.userId), c.spanish, c.password).toStdString(),
              expected.toStdString());
}

// Traced from the rows: " 1234 " is trimmed to "1234"; an empty ID gives the "Enter your User ID"
// text whatever the password flag; with a password NotFound names both the ID and the password. A
// Spanish paragraph follows for NotFound, AlreadyIn and ClockOut NotIn, but the BreakOut NotIn,
// BreakIn NotOnBreak and FingerprintFailed rows expect English only even with spanish true.
INSTANTIATE_TEST_SUITE_P(
    Station, RefusalTest,
    testing::Values(
        RefusalCase{PunchKind::ClockIn, PunchResult::NotFound, "1234", false, false,
                    "User ID 1234 was not found. Check the number and try again."},
        RefusalCase{PunchKind::ClockIn, PunchResult::NotFound, " 1234 ", false, false,
                    "User ID 1234 was not found. Check the number and try again."},
        RefusalCase{PunchKind::ClockIn, PunchResult::NotFound, "", false, false, "Enter your User ID and try again."},
        RefusalCase{PunchKind::ClockIn, PunchResult::NotFound, "", true, true,
                    "Enter your User ID and try again.|Escriba su número de empleado e intente de nuevo."},
        RefusalCase{PunchKind::ClockIn, PunchResult::NotFound, "1234", false, true,
                    "User ID 1234 or the password is not correct. Check both and try again."},
        // With a password the Spanish text does not tell a wrong password from an unknown ID either.
        RefusalCase{PunchKind::ClockIn, PunchResult::NotFound, "1234", true, true,
                    "User ID 1234 or the password is not correct. Check both and try again.|"
                    "El número de empleado 1234 o la contraseña no es correcta. Verifique ambos e intente de nuevo."},
        RefusalCase{PunchKind::ClockOut, PunchResult::NotFound, "1234", true, false,
                    "User ID 1234 was not found. Check the number and try again.|"
                    "No se encontró el número de empleado 1234. Verifique el número e intente de nuevo."},
        RefusalCase{PunchKind::ClockIn, PunchResult::AlreadyIn, "7", false, false,
                    "User ID 7 is already clocked in. Use Clock Out at the end of the shift."},
        RefusalCase{PunchKind::ClockIn, PunchResult::AlreadyIn, "7", true, false,
                    "User ID 7 is already clocked in. Use Clock Out at the end of the shift.|"
                    "El número de empleado 7 ya tiene registrada su entrada. Use Salida al terminar el turno."},
        RefusalCase{PunchKind::ClockOut, PunchResult::NotIn, "7", true, false,
                    "User ID 7 is not clocked in, so there is nothing to clock out. Use Clock In to start a shift.|"
                    "El número de empleado 7 no tiene registrada su entrada, así que no hay salida que registrar. "
                    "Use Entrada para empezar el turno."},
        RefusalCase{PunchKind::ClockOut, PunchResult::NotIn, "7", false, false,
                    "User ID 7 is not clocked in, so there is nothing to clock out. Use Clock In to start a shift."},
        RefusalCase{PunchKind::BreakOut, PunchResult::NotIn, "7", true, false,
                    "User ID 7 is not clocked in, so a break cannot start. Clock in first."},
        RefusalCase{PunchKind::BreakOut, PunchResult::AlreadyOnBreak, "7", false, false,
                    "User ID 7 is already on a break. Use Clock In From a Break when it ends."},
        RefusalCase{PunchKind::BreakIn, PunchResult::NotOnBreak, "7", false, false,
                    "User ID 7 is not on a break, so there is no break to end. Use Clock Out For a Break to start one."},
        RefusalCase{PunchKind::BreakIn, PunchResult::NotOnBreak, "7", true, false,
                    "User ID 7 is not on a break, so there is no break to end. Use Clock Out For a Break to start one."},
        RefusalCase{PunchKind::ClockIn, PunchResult::FingerprintFailed, "7", true, false,
                    "The fingerprint scan did not confirm User ID 7. Place your finger on the scanner and try again."}));

// Key sequences on the password box: "+x" types x at the end, "<" is a backspace, "^x" types x with the
// caret one place before the end, "!xyz" pastes xyz at the end, "Kx" is the on-screen key x, "=x" types x
// over the whole box selected.
struct MaskCase {
    // Steps run in order on one mask; shown is the final box text, hold the characters the mask
    // keeps behind the asterisks, and refused is true when any step was refused.
    std::vector<const char*> steps;
    const char* shown;
    const char* hold;
    bool refused;
};

class PasswordMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(PasswordMaskTest, Sequence)
{
    // One mask for the whole sequence, since hold builds up across changes the way it does while a
    // person types.
    PasswordMask mask;
    QString box;
    bool refused = false;
    for (const char* step : GetParam().steps) {
        const QString s = QString::fromUtf8(step);
        const QString arg = s.mid(1);
        // Each step edits what the box shows now, which after the first step is asterisks, and
        // hands the edited text to the mask as a line edit's change would.
        QString text = box;
        int caret = 0;
        bool onScreen = false;
        switch (s.at(0).toLatin1()) {
        // "+" and "!" build the same text and differ only in how many characters arrive in one
        // change; the rows show a single added character kept and several at once refused, with
        // box and hold emptied.
        case '+': text += arg; caret = text.size(); break;
        case 'K': text += arg; caret = text.size(); onScreen = true; break;
        case '!': text += arg; caret = text.size(); break;
        case '<': text.chop(1); caret = text.size(); break;
        // Inserts before the last character and leaves the caret there; the "^c" row expects the
        // mask to start again with an empty box and hold and no refusal.
        case '^': text.insert(text.size() - 1, arg); caret = text.size() - 1; break;
        // Replaces the whole box as typing over a selection does: one character starts a new hold
        // ("=c" gives "*" and "c"), while two characters at once are refused ("=cd").
        case '=': text = arg; caret = text.size(); break;
        }
        // The mask gets the edited text, the caret position and whether the on-screen keyboard
        // made the change, and returns the text to show plus a refused flag.
        const auto shown = mask.change(text, caret, onScreen);
        // The box takes the returned text, so the next step edits the masked form, never the held
        // characters.
        box = shown.text;
        // Sticky: a refusal at any step stays reported even when later steps are accepted.
        refused = refused || shown.refused;
    }
    EXPECT_EQ(box.toStdString(), GetParam().shown);
    EXPECT_EQ(mask.hold().toStdString(), GetParam().hold);
    EXPECT_EQ(refused, GetParam().refused);
}

// Further traces: "+*" holds a real asterisk, so an asterisk typed in the box is not taken as
// mask; "+ " alone leaves box and hold empty; "+a", "<", "+b" shows backspace dropping the held
// "a" before "b" is added.
INSTANTIATE_TEST_SUITE_P(
    Station, PasswordMaskTest,
    testing::Values(MaskCase{{"+a", "+b"}, "**", "ab", false},
                    MaskCase{{"+a", "+b", "<"}, "*", "a", false},
                    MaskCase{{"!abc"}, "", "", true},
                    MaskCase{{"+a", "!bc"}, "", "", true},
                    MaskCase{{"+a", "+b", "^c"}, "", "", false},  // editing in the middle starts again
                    MaskCase{{"KQ", "KQ"}, "**", "QQ", false},
                    MaskCase{{"+*", "+a"}, "**", "*a", false},
                    MaskCase{{"+ "}, "", "", false},
                    MaskCase{{"+a", "<", "+b"}, "*", "b", false},
                    MaskCase{{"+a", "+b", "=c"}, "*", "c", false},  // never shown in clear
                    MaskCase{{"+a", "+b", "=c", "+d"}, "**", "cd", false},
                    MaskCase{{"+a", "+b", "=cd"}, "", "", true}));

// Texts up to 110 characters, and texts that already contain a CR LF, come back unchanged, the
// latter even when a line is longer than 110, as the 150-character line here shows.
TEST(MessageTextTest, ShortTextsAndTextsWithLineBreaksStayAsTheyAre)
{
    const QString short110(110, QLatin1Char('x'));
    EXPECT_EQ(MessageText::wrap(short110), short110);
    const QString broken = QString(150, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(10, QLatin1Char('y'));
    EXPECT_EQ(MessageText::wrap(broken), broken);
}

TEST(MessageTextTest, FirstBreakAtTheFirstBlankFromCharacter100ElseAt110)
{
    // Blank at character 105: the next line starts with that blank.
    QString text = QString(104, QLatin1Char('a')) + QLatin1Char(' ') + QString(40, QLatin1Char('b'));
    // 104 "a", a blank at index 104, then 40 "b": the break goes before the blank, so the first
    // line is 104 characters and the second starts with the blank.
    EXPECT_EQ(MessageText::wrap(text), QString(104, QLatin1Char('a')) + QStringLiteral("\r\n ") + QString(40, QLatin1Char('b')));
    // Blanks before 100 and after 110 do not count: break before character 110.
    text = QString(50, QLatin1Char('a')) + QLatin1Char(' ') + QString(69, QLatin1Char('a')) + QLatin1Char(' ')
           + QString(20, QLatin1Char('c'));
    // 50 "a", a blank at index 50, 69 "a", a blank at index 120, 20 "c": 141 characters with no
    // blank from index 99 to 109, so the break lands at index 109 and the first line holds 109
    // characters.
    const QString wrapped = MessageText::wrap(text);
    EXPECT_EQ(wrapped.indexOf(QStringLiteral("\r\n")), 109);
    // Removing the breaks gives the input back, so wrap only inserts CR LF and never drops or
    // moves a character.
    EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n")), text);
}

TEST(MessageTextTest, LongTextsBreakOncePerHundredCharacters)
{
    QStringList words;
    // Zero-padded to two digits, so every word is six characters: 60 words of 6 plus 59 blanks
    // make the 419 characters.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString text = words.join(QLatin1Char(' '));  // 419 characters
    const QString wrapped = MessageText::wrap(text);
    // 419 characters with a break about every hundred characters give three breaks and four lines,
    // none over 110.
    EXPECT_EQ(wrapped.count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n")), text);
    for (const QString& line : wrapped.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 110);
}

TEST(MessageTextTest, OnScreenLineJoinsLinesAndHalvesDoubledBlanks)
{
    // The expected text matches replacing each CR LF by a blank and then each pair of blanks once
    // by one: "a\r\n\r\nb" gives two blanks, halved to one, while the three blanks between c and d
    // leave two.
    EXPECT_EQ(MessageText::oneLine(QStringLiteral("a\r\n\r\nb  c   d")), QStringLiteral("a b c  d"));
}

TEST(MessageTextTest, ButtonIsCentredAndAtLeast500Wide)
{
    // For a 4000 by 600 text the dialog is 960 + 4000 + 1000 = 5960 wide and 2100 tall; the button
    // is 2415 wide, its top 1050 above the bottom, and its left at half the width, 2980, less
    // 1208, half the button width rounded up, which centres it.
    const auto wide = MessageText::size(4000, 600);
    EXPECT_EQ(wide.width, 960 + 4000 + 1000);
    EXPECT_EQ(wide.height, 2100);
    EXPECT_EQ(wide.buttonWidth, 2415);
    EXPECT_EQ(wide.buttonTop, 2100 - 1050);
    EXPECT_EQ(wide.buttonLeft, 2980 - 1208);
    // A narrow text still gets a 500-wide button, while an 1800-wide text gets a button of the
    // same 1800.
    EXPECT_EQ(MessageText::size(300, 200).buttonWidth, 500);
    EXPECT_EQ(MessageText::size(1800, 200).buttonWidth, 1800);
}
}  // namespace
