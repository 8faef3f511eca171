// Every window in each of its states on the screen this run was given (the offscreen platform's screen from
// QT_QPA_PLATFORM=offscreen:configfile=..., scaled by QT_SCALE_FACTOR): the window lies inside the screen's
// available area, no two visible sibling controls overlap, no caption is cut and every button is in reach.
// ctest runs it once per screen: 1024x768, 1920x1080 at 150% (1280x720 logical), and 800x600, where only the
// station and its panels must fit.
#include "DatabaseTest.h"
#include "LayoutFaults.h"
#include "TestServices.h"
#include "station/Form1.h"
#include "station/FormMessage.h"
#include "station/NotifyUser.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <memory>

namespace {
class NoMainMenu final : public MainMenuLink {
public:
    void openMainMenu() override {}
    void shutDown() override {}
    void lockClock() override {}
};

class WindowGeometryTest;

struct WindowCase {
    const char* name;
    bool smallScreenToo;  // the station and its panels fit 800x600 as well
    std::function<QWidget*(WindowGeometryTest&)> open;
};

// Test names say which window and state.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowGeometryTest : public FreshDirsTest, public testing::WithParamInterface<WindowCase> {
public:
    WindowGeometryTest() : m_services(db, QDateTime(QDate(2026, 11, 3), QTime(9, 5, 0))) {}

    Options& options() { return m_services.options; }
    Services& services() { return m_services.services; }

    // The station with the real dispatcher, as main() wires them; the options first, as the menu loads them.
    Form1& station(std::initializer_list<Opt> on = {})
    {
        for (Opt key : on)
            options().setOn(key, true);
        options().setText(Opt::Text8, QStringLiteral("Acme Tools and Hardware of Springfield"));
        m_station = std::make_unique<Form1>(services(), m_dispatcher, m_mainMenu, nullptr);
        m_dispatcher.setStation(m_station.get());
        m_station->waiting().setStepMs(1);
        m_station->show();
        return *m_station;
    }
    NotifyUser& dispatcher() { return m_dispatcher; }

protected:
    void SetUp() override
    {
        const QString dir = dataDir() + QStringLiteral("/db");
        QDir().mkpath(dir);
        m_services.connection = ConnectionConfig::embedded(dir);
        ASSERT_EQ(db.open(m_services.connection, FileCreation::Allow), OpenStatus::Ok) << db.lastError().toStdString();
        options().setOn(Opt::Check97, false);
    }
    void TearDown() override
    {
        m_station.reset();
        db.close();
    }

    Database db;

private:
    TestServices m_services;
    NotifyUser m_dispatcher{m_services.options, m_services.prompter};
    NoMainMenu m_mainMenu;
    std::unique_ptr<Form1> m_station;
};

TEST_P(WindowGeometryTest, FitsTheScreenWithNothingCutOrCovered)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() < 1000 && !GetParam().smallScreenToo)
        GTEST_SKIP() << "only the station and its panels must fit " << area.width() << "x" << area.height();
    QWidget* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(layoutFaults(window), QStringList()) << "on a screen of " << area.width() << "x" << area.height();
}

const WindowCase kCases[] = {
    {"StationPlain", true, [](WindowGeometryTest& t) { return &t.station({Opt::CheckData}); }},
    {"StationSpanishPasswordBreaksSelfService", true,
     [](WindowGeometryTest& t) {
         return &t.station({Opt::Check22, Opt::Check27, Opt::Check9727, Opt::Check17, Opt::Check11});
     }},
    {"StationOneButtonCompanyKeyboard", true,
     [](WindowGeometryTest& t) {
         Form1& f = t.station({Opt::Check22, Opt::Check3, Opt::Check19});
         f.Command8->click();
         return &f;
     }},
    {"StationEverythingWithKeyboardAndNotes", true,
     [](WindowGeometryTest& t) {
         Form1& f = t.station({Opt::CheckData, Opt::Check22, Opt::Check27, Opt::Check9727, Opt::Check17,
                               Opt::Check11, Opt::Check19});
         f.Command8->click();
         f.Command17->click();
         return &f;
     }},
    {"StationOnScreenMessage", true,
     [](WindowGeometryTest& t) {
         t.options().select(Opt::OptMessages4);
         Form1& f = t.station({Opt::Check19, Opt::Check9727});
         t.dispatcher().notifyUser(QString(300, QLatin1Char('x')) + QStringLiteral(", You have been Clocked in at 1:00 PM"));
         return &f;
     }},
    {"StationTotalHoursPanel", true,
     [](WindowGeometryTest& t) {
         Form1& f = t.station({Opt::Check17, Opt::Check11, Opt::Check9727, Opt::Check27});
         f.CommandCheckTotal->click();
         return &f;
     }},
    {"StationTimeCardPanel", true,
     [](WindowGeometryTest& t) {
         Form1& f = t.station({Opt::Check17, Opt::Check11, Opt::Check9727, Opt::Check27});
         f.CommandCheckPrint->click();
         return &f;
     }},
    {"StationMaximized", true,
     [](WindowGeometryTest& t) { return &t.station({Opt::Check1577, Opt::Check19, Opt::Check27}); }},
    {"StationMessageWindow", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.options().select(Opt::OptMessages2);
         t.station();
         t.dispatcher().notifyUser(QStringLiteral("short\r\n") + QString(3000, QLatin1Char('w')));
         return &t.dispatcher().messageForm();
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowGeometryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });
}  // namespace
