/*
 * Runs the tests under a widget application, with platform, home and locale set up first.
 */
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "test_home.h"
#include "ui/sys/event_loop.h"
#include "ui/sys/qt_translations.h"

#include <memory>

int main(int argc, char** argv)
{
    // A platform already chosen in the environment wins, which allows a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QTemporaryDir> home(UseOwnHomeFolder());
    // As the program starts.
    KvUseChineseSystemLocale();
    KvUseOwnEventLoop();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
