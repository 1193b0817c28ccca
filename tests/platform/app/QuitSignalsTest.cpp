#include "platform/app/QuitSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each signal that asks the process to stop only raises the flag: the process lives on to quit in order.
TEST(QuitSignals, InterruptTerminateAndHangUpOnlyRaiseTheFlag) {
    platform::QuitSignals::Install();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        platform::QuitSignals::Reset();
        ASSERT_FALSE(platform::QuitSignals::Requested());
        std::raise(signal);
        EXPECT_TRUE(platform::QuitSignals::Requested()) << signal;
        EXPECT_EQ(platform::QuitSignals::Signal(), signal);
    }
    platform::QuitSignals::Reset();
}

}  // namespace
