#include "TestEnvironment.h"
#include "data/Database.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    // Tests run on fixed clocks; those of the server's own clock say so with ServerClockStamps.
    Database::stampWithStationClockForTests(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronivo"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
