/*
 * Checks that TimeSync::launchCommand turns a time-sync row into a program with its arguments, and
 * gives no command for a disabled row or for a computer name that is empty, starts with a minus or
 * holds shell or path characters.
 */
#include "admin/TimeSync.h"

#include <gtest/gtest.h>

TEST(TimeSync, TheLaunchCommandNeverLetsAComputerNameBecomeAnOption)
{
    using Row = SharedOptionStore::TimeSync;
    struct Case {
        Row row;
        std::optional<QStringList> command;  // program followed by its arguments
    };
    // The second field picks the command. With 1, ntpdate -b gets the trimmed name and a leading
    // minus is refused. With 0 or 2, the given program's SetTimeInternet gets the text, and a
    // leading minus such as "-8" is allowed.
    const Case cases[] = {
        {{true, 1, "timehost"}, QStringList{"ntpdate", "-b", "timehost"}},
        {{true, 1, " clock.example.com "}, QStringList{"ntpdate", "-b", "clock.example.com"}},
        {{true, 1, "192.168.1.5"}, QStringList{"ntpdate", "-b", "192.168.1.5"}},
        {{true, 1, "fe80::1"}, QStringList{"ntpdate", "-b", "fe80::1"}},
        {{true, 2, "-8"}, QStringList{"/opt/chronivo/zkrvdata", "SetTimeInternet", "-8"}},
        {{true, 0, "5.5"}, QStringList{"/opt/chronivo/zkrvdata", "SetTimeInternet", "5.5"}},
        {{true, 1, "-q"}, std::nullopt},
        {{true, 1, "host; reboot"}, std::nullopt},
        {{true, 1, "$(reboot)"}, std::nullopt},
        {{true, 1, "\\\\server"}, std::nullopt},
        {{true, 1, ""}, std::nullopt},
        {{false, 1, "timehost"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto command = TimeSync::launchCommand(c.row, "/opt/chronivo/zkrvdata");
        // Checking for presence first keeps the dereference below off refused rows, and the
        // location names the failing case.
        ASSERT_EQ(command.has_value(), c.command.has_value()) << c.row.location.toStdString();
        if (command) {
            EXPECT_EQ(QStringList{command->program} + command->arguments, *c.command);
        }
    }
}
