#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronivo"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
