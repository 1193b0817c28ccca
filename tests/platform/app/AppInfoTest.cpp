#include "platform/app/AppInfo.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AppInfo, VersionComesFromTheBuild) {
    EXPECT_EQ(AppInfo::Version(), "0.4");
}

}  // namespace
}  // namespace platform
