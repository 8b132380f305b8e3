/*
 * Checks that Log::NotBuilt warns once for each method name, however often it is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

TEST(Log, ANotBuiltStubSaysSoOncePerMethod) {
    // Names already reported must be forgotten first, or a message given earlier in the process
    // would be missing here.
    cv::Log::ResetOnce();
    std::vector<std::string> lines;
    int sink = cv::Log::AddSink([&](cv::LogLevel l, std::string_view m) {
        if (l == cv::LogLevel::Warning) lines.emplace_back(m);
    });
    for (int i = 0; i < 3; ++i) {
        cv::Log::NotBuilt("UI_Page2::Share");
        cv::Log::NotBuilt("UI_Page2::Rate");
    }
    // The sink writes to lines by reference, so it must be removed before lines goes away.
    cv::Log::RemoveSink(sink);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"UI_Page2::Share is not built yet: it does nothing",
                                        "UI_Page2::Rate is not built yet: it does nothing"}));
}

}  // namespace
