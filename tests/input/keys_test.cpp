#include "engine/input/keys.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

// Every key has a distinct name that reads back to it (catches a short name table).
TEST(Keys, EveryKeyNameRoundTrips) {
    for (int i = 1; i < kKeyCount; ++i) {
        Key k = static_cast<Key>(i);
        ASSERT_FALSE(KeyName(k).empty()) << i;
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
}

TEST(Keys, NamesAreCaseInsensitiveWithAliases) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    } cases[] = {{"1", Key::Alpha1}, {"9", Key::Alpha9},    {"W", Key::W},
                 {"F11", Key::F11},  {"esc", Key::Escape},  {"Enter", Key::Return},
                 {"", std::nullopt}, {"f13", std::nullopt}, {"10", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(DigitKey(7), Key::Alpha7);
}

}  // namespace
}  // namespace cv
