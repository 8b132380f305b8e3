// The player's desktop settings: read from the player's file with each bad value kept at
// its default and named by file and place, clamped when changed, and written back without
// disturbing the rest of the file.
#include "engine/platform/desktop_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace cv {
namespace {

namespace fs = std::filesystem;

TEST(DesktopSettings, ReadsGoodValuesAndNamesEachBadOneByFileAndPlace) {
    struct Case {
        const char* json;
        Setting setting;
        float expected;
        const char* badAt;  // the pointer a warning names, "" for none
    };
    // A refused value leaves the default: 1 for the volumes, 0 for the others. Switches read as 0
    // or 1 but must be written as true or false. A frame cap of 0 is accepted, while 5 and 59.5
    // are not. For uiScale, "auto" and a literal 0 both end as 0, and only the warning tells them
    // apart.
    const Case cases[] = {
        {R"({"audio": {"music": 0.25}})", Setting::Music, 0.25f, ""},
        {R"({"audio": {"music": 1.5}})", Setting::Music, 1, "/audio/music"},
        {R"({"audio": {"effects": "loud"}})", Setting::Effects, 1, "/audio/effects"},
        {R"({"audio": 3})", Setting::Master, 1, "/audio"},
        {R"({"display": {"fullscreen": true}})", Setting::Fullscreen, 1, ""},
        {R"({"display": {"fullscreen": 1}})", Setting::Fullscreen, 0, "/display/fullscreen"},
        {R"({"display": {"maxFps": 60}})", Setting::MaxFps, 60, ""},
        {R"({"display": {"maxFps": 0}})", Setting::MaxFps, 0, ""},
        {R"({"display": {"maxFps": 5}})", Setting::MaxFps, 0, "/display/maxFps"},
        {R"({"display": {"maxFps": 59.5}})", Setting::MaxFps, 0, "/display/maxFps"},
        {R"({"display": {"showFps": true}})", Setting::ShowFps, 1, ""},
        {R"({"input": {"desktop": {"uiScale": "auto"}}})", Setting::UiScale, 0, ""},
        {R"({"input": {"desktop": {"uiScale": 1.5}}})", Setting::UiScale, 1.5f, ""},
        {R"({"input": {"desktop": {"uiScale": 0}}})", Setting::UiScale, 0,
         "/input/desktop/uiScale"},
        {R"({"input": {"desktop": {"uiScale": "big"}}})", Setting::UiScale, 0,
         "/input/desktop/uiScale"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        DesktopSettings s = DesktopSettings::FromJson(Json::parse(c.json), "me.json", &warnings);
        EXPECT_EQ(s.Get(c.setting), c.expected) << c.json;
        // An empty string starts with its terminator, so this is false for the cases that expect
        // no warning.
        if (*c.badAt) {
            ASSERT_EQ(warnings.size(), 1u) << c.json;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(warnings[0].rfind(std::string("me.json: ") + c.badAt + ": expected", 0), 0u)
                << warnings[0];
        } else {
            // The streamed text is evaluated only on failure, when there is a first warning to
            // show.
            EXPECT_TRUE(warnings.empty()) << c.json << ": " << warnings.front();
        }
    }
    std::vector<std::string> warnings;
    DesktopSettings sized = DesktopSettings::FromJson(
        Json::parse(R"({"display": {"size": [1600, 900]}})"), "me.json", &warnings);
    EXPECT_EQ(sized.width(), 1600);
    EXPECT_EQ(sized.height(), 900);
    // One bad side drops the whole size, so the valid 900 is not used either. Both reads share the
    // warnings list, and the count of 1 shows that the good size added none.
    DesktopSettings tiny = DesktopSettings::FromJson(
        Json::parse(R"({"display": {"size": [10, 900]}})"), "me.json", &warnings);
    EXPECT_EQ(tiny.width(), 0) << "a bad size leaves the window at its default";
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(DesktopSettings, ChangesAreClampedIntoRange) {
    struct Case {
        Setting setting;
        float given, kept;
    };
    // Set adjusts where the file reader refuses: a cap of 59.6 is rounded to 60 and 5000 is cut to
    // 1000, while 10 becomes 0. A small positive scale is raised to 0.25, but a negative one means
    // automatic. For a switch, 0.3 counts as on and is not rounded down to 0.
    const Case cases[] = {
        {Setting::Music, 2, 1},          {Setting::Music, -1, 0},
        {Setting::MaxFps, 10, 0},        {Setting::MaxFps, 59.6f, 60},
        {Setting::MaxFps, 5000, 1000},   {Setting::UiScale, -1, DesktopSettings::kAutoScale},
        {Setting::UiScale, 0.1f, 0.25f}, {Setting::ShowFps, 0.3f, 1},
    };
    for (const Case& c : cases) {
        DesktopSettings s;
        s.Set(c.setting, c.given);
        EXPECT_EQ(s.Get(c.setting), c.kept)
            << DesktopSettings::Pointer(c.setting) << " " << c.given;
    }
    DesktopSettings s;
    const int before = s.version();
    // Neither a NaN nor a value already held counts as a change, so the version stays put and
    // there is nothing to write.
    s.Set(Setting::Music, std::nanf(""));
    s.Set(Setting::Music, 1);  // already 1
    EXPECT_EQ(s.version(), before);
    EXPECT_FALSE(s.dirty());
}

// Gives each test an empty directory of its own and removes it afterwards. The settings file does
// not exist until a test writes it.
class SettingsFile : public ::testing::Test {
  protected:
    fs::path dir =
        fs::temp_directory_path() / ("cv_desktop_settings_" + std::to_string(::getpid()));
    // Built from dir, so it has to be declared after it.
    fs::path file = dir / "settings.json";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& text) { std::ofstream(file) << text; }
    // The raw text, unparsed, so a test can compare the file exactly even when it is not valid
    // JSON.
    std::string Text() const {
        std::stringstream ss;
        ss << std::ifstream(file).rdbuf();
        return ss.str();
    }
};

// Only what the player changed is written; key bindings, other keys and values given for
// one run stay as they were.
TEST_F(SettingsFile, FlushWritesTheChangedValuesIntoTheFileAsItIsOnDisk) {
    Write(R"({"input": {"desktop": {"actions": {"fire": {"keys": ["f"]}}, "uiScale": 1.5}},
              "future": {"x": 1}, "audio": {"master": 0.5}})");
    DesktopSettings s;
    s.Load(file);
    EXPECT_EQ(s.Get(Setting::Master), 0.5f);
    EXPECT_EQ(s.Get(Setting::UiScale), 1.5f);
    // Override changes the value for this run without marking it for writing, unlike the Set calls
    // below.
    s.Override(Setting::MaxFps, 30);  // a --max-fps run
    s.Set(Setting::Music, 0.3f);
    // Zero is the automatic scale, which the file spells as "auto".
    s.Set(Setting::UiScale, 0);
    // Meanwhile the player edits the file by hand.
    Write(R"({"input": {"desktop": {"actions": {"fire": {"keys": ["g"]}}, "uiScale": 1.5}},
              "future": {"x": 2}, "audio": {"master": 0.5}})");
    // Flush has to read the file again and put the changes into that. Writing back what Load saw
    // would undo the hand edit and bring back "f" and 1.
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(s.dirty());
    const Json j = Resources::ReadJsonFile(file);
    // The comparison is exact against the double 0.3, so the stored float must be written as a
    // short decimal; widened as it is, 0.3f would give 0.3000000119.
    EXPECT_EQ(j["audio"]["music"], 0.3);
    EXPECT_EQ(j["audio"]["master"], 0.5);
    EXPECT_EQ(j["input"]["desktop"]["uiScale"], "auto");
    EXPECT_EQ(j["input"]["desktop"]["actions"]["fire"]["keys"][0], "g");
    EXPECT_EQ(j["future"]["x"], 2);
    EXPECT_FALSE(j.contains("display")) << "the one-run frame cap is not kept";

    DesktopSettings again;
    again.Load(file);
    EXPECT_FLOAT_EQ(again.Get(Setting::Music), 0.3f);
    EXPECT_EQ(again.Get(Setting::UiScale), DesktopSettings::kAutoScale);
}

TEST_F(SettingsFile, AFileThatIsNotJsonIsNeverWrittenOver) {
    // Broken twice: a comma before the brace, and no closing brace for the outer object.
    const std::string broken = "{\"audio\": {\"music\": 0.5,}\n";
    Write(broken);
    std::vector<std::string> said;
    int sink = Log::AddSink([&](LogLevel, std::string_view m) { said.emplace_back(m); });
    DesktopSettings s;
    s.Load(file);
    // Removed before the first ASSERT, so an early return cannot leave a sink that refers to a
    // dead vector.
    Log::RemoveSink(sink);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file.string()), std::string::npos) << said[0];
    EXPECT_EQ(s.Get(Setting::Music), 1) << "defaults";

    s.Set(Setting::Music, 0.2f);
    std::string why;
    // A file that cannot be parsed cannot be merged into, so Flush refuses, gives the reason and
    // leaves the text as it is. The player can then mend it by hand.
    EXPECT_FALSE(s.Flush(&why));
    EXPECT_NE(why.find("not written over"), std::string::npos) << why;
    EXPECT_TRUE(s.dirty()) << "kept for a later try";
    EXPECT_EQ(Text(), broken);

    fs::remove(file);  // no file yet: one is made
    // There is no new Set before this call: the change kept from the failed try is what gets
    // written.
    ASSERT_TRUE(s.Flush(&why)) << why;
    EXPECT_EQ(Resources::ReadJsonFile(file)["audio"]["music"], 0.2);
}

}  // namespace
}  // namespace cv
