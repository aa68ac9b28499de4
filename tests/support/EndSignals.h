#pragma once
// The signals that end the game from outside, for the tests that send them.

#include <QtTest>
#include <csignal>

namespace testing_support {

// The rows of a test that sends each of them: its data's column "signal".
inline void AddEndSignalRows() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM: a shutdown, kill") << SIGTERM;
    QTest::newRow("SIGHUP: a logout, the terminal closed") << SIGHUP;
    QTest::newRow("SIGINT: Ctrl+C") << SIGINT;
}

}  // namespace testing_support
