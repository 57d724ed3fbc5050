/*
 * Runs the tests under a core application, with the home folder set before Qt starts.
 */
#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "test_home.h"

#include <memory>

int main(int argc, char** argv)
{
    const std::unique_ptr<QTemporaryDir> home(UseOwnHomeFolder());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
