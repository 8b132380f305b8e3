// Runs the game binary as a player or a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sqlite3.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

using cvtest::GameRun;
// The arguments travel as one command line that a shell splits and expands; the UTF-8 test uses
// this to make a raw byte with printf.
GameRun Game(const std::string& args) {
    return cvtest::RunGame(args);
}

// Gives a test its own data folder, so the stores of different tests never mix, while several runs
// within one test can share a store.
struct Cli : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep test processes running side by side apart. A
        // folder left over under the same name is removed before use.
        dir = fs::temp_directory_path() /
              ("cv_cli_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Parsing throws on a missing or broken file, so a run that wrote no dump fails the test here.
    nlohmann::json Dump(const fs::path& f) {
        std::ifstream in(f);
        return nlohmann::json::parse(in);
    }
    // Starts with a space and ends without one, so whatever is appended has to bring its own
    // leading space.
    std::string D() const { return " --headless --data-dir " + dir.string(); }
};

}  // namespace

TEST_F(Cli, BadFlagsPrintTheUsageAndExitTwo) {
    // Covers an unknown flag, a missing value, text for a number, a pref without "=", a zero step,
    // a stray word and numbers that are not finite. Exit code 2 stands for a bad command line;
    // failures after that point give 1 in the tests below.
    for (const char* args :
         {"--no-such-flag", "--frames", "--frames ten", "--set-pref novalue", "--fixed-dt 0",
          "extra", "--fixed-dt nan", "--seconds nan", "--seconds inf", "--fixed-dt -nan"}) {
        GameRun r = Game(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        // None of the argument strings contains --dump-state, so finding it means the usage was
        // printed and not just the bad argument echoed.
        EXPECT_NE(r.out.find("--dump-state"), std::string::npos) << "usage shown for " << args;
    }
    GameRun help = Game("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--set-pref"), std::string::npos);
}

TEST_F(Cli, PrefsSetOnTheCommandLinePersistWithTheirTypes) {
    fs::path out = dir / "out.json";
    // The type follows from the text: 2 is stored as an int and 1.5 as a float, while abc stays as
    // it is.
    GameRun r = Game(D() +
                     " --frames 10 --set-pref Level=2 --set-pref Speed=1.5 --set-pref Name=abc"
                     " --dump-state " +
                     out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto j = Dump(out);
    EXPECT_EQ(j["frame"], 10);
    EXPECT_EQ(j["prefs"]["Level"]["type"], "int");
    EXPECT_EQ(j["prefs"]["Level"]["value"], 2);
    EXPECT_EQ(j["prefs"]["Speed"]["type"], "float");
    EXPECT_EQ(j["prefs"]["Name"]["value"], "abc");
    EXPECT_TRUE(j.contains("game"));
    EXPECT_EQ(j["scene"]["buildIndex"], 0);

    // Sets no prefs itself, so the 2 can only come from the store that the first run left in the
    // same folder.
    r = Game(D() + " --frames 3 --dump-state " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Dump(out)["prefs"]["Level"]["value"], 2) << "kept by the store across runs";
}

TEST_F(Cli, SecondsCountUnscaledFrameTime) {
    fs::path out = dir / "out.json";
    GameRun r = Game(D() + " --fixed-dt 0.05 --seconds 1 --dump-state " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // 1 s in steps of 0.05 s makes 20 frames.
    EXPECT_EQ(Dump(out)["frame"], 20);
}

TEST_F(Cli, StatsPrintALinePerFrameAndOnlyThenASectionInTheDump) {
    fs::path with = dir / "with.json", without = dir / "without.json";
    GameRun r = Game(D() + " --frames 3 --stats --dump-state " + with.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // Frames count from 0, so the last of three is frame 2. The space after "draws=0" closes the
    // number, and a headless run is expected to draw nothing.
    for (const char* line : {"stats: frame=0 draws=0 ", "stats: frame=2 draws=0 "})
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    nlohmann::json stats = Dump(with)["stats"];
    EXPECT_EQ(stats["frames"], 3);
    // A measured time differs from run to run, so only its type can be checked.
    EXPECT_TRUE(stats["simulationMs"]["mean"].is_number());

    // Without the flag the dump is as it always was: a comparison of runs stays exact.
    r = Game(D() + " --frames 3 --dump-state " + without.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("stats:"), std::string::npos);
    EXPECT_FALSE(Dump(without).contains("stats"));
}

TEST_F(Cli, AStoreThatIsNotOursIsReportedAndLeftAlone) {
    // The file is put where the game keeps its store before the first run, so the game finds it
    // there instead of creating its own.
    fs::create_directories(dir / "data");
    fs::path store = dir / "data" / "prefs.sqlite3";
    {
        std::ofstream f(store);
        f << "not a database";
    }
    GameRun r = Game(D() + " --frames 1");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find(store.string()), std::string::npos) << r.out;
    std::ifstream in(store);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "not a database");
}

TEST_F(Cli, ASceneWithAWrongTypedFieldStopsWithTheFileAndPointer) {
    fs::path assets = dir / "assets";
    // Works on a copy because the scene file is rewritten below.
    fs::copy(CV_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    nlohmann::json build;
    std::ifstream(assets / "scenes" / "build.json") >> build;
    // The first entry of the build list is the scene a run starts in, so a fault there is met
    // without choosing a scene.
    std::string first = build["scenes"][0];
    fs::path scene = assets / (first + ".json");
    nlohmann::json doc;
    std::ifstream(scene) >> doc;
    // Break the first field of the first component that has one.
    std::string pointer;
    // The pointer doubles as the "done" flag: the break below leaves only the innermost loop, and
    // the two outer ones stop once it is filled.
    for (size_t o = 0; o < doc["objects"].size() && pointer.empty(); ++o) {
        if (!doc["objects"][o].contains("components")) continue;
        auto& comps = doc["objects"][o]["components"];
        for (size_t c = 0; c < comps.size() && pointer.empty(); ++c)
            for (auto& [k, v] : comps[c].items())
                if (k != "type" && k != "enabled" && !v.is_string()) {
                    // String fields were skipped above because this text would be a valid value
                    // for them. The resulting pointer looks like /objects/0/components/1/speed.
                    v = "not a value";
                    pointer = "/objects/" + std::to_string(o) + "/components/" + std::to_string(c) +
                              "/" + k;
                    break;
                }
    }
    ASSERT_FALSE(pointer.empty()) << "the first scene needs a field to break";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(scene) << doc.dump(2);
    GameRun r = Game(D() + " --frames 2 --assets " + assets.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(scene.filename().string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(pointer), std::string::npos) << r.out;
}

TEST_F(Cli, AScriptedTapRunsTheButtonBindingAndAReplayGivesTheSameDump) {
    const std::string fixture = std::string(CV_TEST_FIXTURES) + "/app";
    fs::path out1 = dir / "one.json", out2 = dir / "two.json", rec = dir / "rec.jsonl";
    // The fixed step takes real time out of the run: 40 frames of 0.02 s are 0.8 s of game time on
    // any machine, which the replay needs to meet the same frames.
    GameRun r =
        Game(D() + " --assets " + fixture + " --fixed-dt 0.02 --frames 40 --input " + fixture +
             "/tap.jsonl --record " + rec.string() + " --dump-state " + out1.string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto first = Dump(out1);
    EXPECT_EQ(first["prefs"]["Tapped"]["value"], 5);

    // A second run in a fresh folder, driven by the recording.
    fs::path dir2 = dir / "again";
    r = Game(" --headless --data-dir " + dir2.string() + " --assets " + fixture +
             " --fixed-dt 0.02 --frames 40 --input " + rec.string() + " --dump-state " +
             out2.string());
    ASSERT_EQ(r.code, 0) << r.out;
    auto second = Dump(out2);
    EXPECT_EQ(second["prefs"], first["prefs"]);
    EXPECT_EQ(second["input"], first["input"]);
    EXPECT_EQ(second["frame"], first["frame"]);
}

TEST_F(Cli, ABadScriptLineStopsTheRunWithItsLineNumber) {
    fs::path script = dir / "bad.jsonl";
    // The first line is valid and the second lacks the value of "tap", so the expected
    // "bad.jsonl:2" also fixes that lines count from 1.
    std::ofstream(script) << "{\"t\": 0, \"key\": \"1\"}\n{\"t\": 1, \"tap\": }\n";
    GameRun r = Game(D() + " --frames 2 --input " + script.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("bad.jsonl:2"), std::string::npos) << r.out;
}

// Progress moves between machines as a snapshot file; a damaged file changes nothing.
TEST_F(Cli, ProgressExportsAndImportsAllOrNothing) {
    fs::path snap = dir / "progress.txt", out = dir / "out.json";
    GameRun r = Game(D() +
                     " --set-pref GlobleStars=12 --set-pref Weapon03HitPower=40"
                     " --export-progress " +
                     snap.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(snap);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 tests for a prefix: the format tag, then the stars as the first field.
    ASSERT_EQ(text.rfind("GPv3:12:", 0), 0u) << text;

    // A second data folder plays the other machine. The values are read back in a separate run,
    // which shows that the import reached the store.
    const std::string other = " --headless --data-dir " + (dir / "other").string();
    r = Game(other + " --import-progress " + snap.string());
    ASSERT_EQ(r.code, 0) << r.out;
    r = Game(other + " --frames 1 --dump-state " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Dump(out)["prefs"]["GlobleStars"]["value"], 12);
    EXPECT_EQ(Dump(out)["prefs"]["Weapon03HitPower"]["value"], 40);

    std::string bad = text;  // stars 99, then a money field that is no number
    // "GPv3:12:" turns into "GPv3:99:x". The stars stay valid and come before the broken field, so
    // an import that applied fields while reading them would leave 99 behind instead of 12.
    bad.replace(bad.find(":12:"), 4, ":99:x");
    fs::path badFile = dir / "bad.txt";
    std::ofstream(badFile) << bad;
    r = Game(other + " --import-progress " + badFile.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("field 2 (\"GlobleMoney\")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nothing changed"), std::string::npos) << r.out;
    std::ofstream(badFile) << "hello";
    r = Game(other + " --import-progress " + badFile.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("not a progress snapshot"), std::string::npos) << r.out;
    r = Game(other + " --frames 1 --dump-state " + out.string());
    EXPECT_EQ(Dump(out)["prefs"]["GlobleStars"]["value"], 12) << "the bad file changed nothing";
}

TEST_F(Cli, AStartSceneOutsideTheBuildListSaysWhy) {
    GameRun r = Game(D() + " --frames 2 --scene 99");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("cannot start in scene 99: build index 99 is not in the build list"),
              std::string::npos)
        << r.out;
}

TEST_F(Cli, PrefTextThatIsNotUtf8IsRefusedAndAnOldStoreWithItStillDumps) {
    // The shell's printf turns \377 into the byte FF, which cannot occur in UTF-8. The refusal
    // counts as a bad command line, hence code 2.
    GameRun r = Game(D() + " --frames 1 --set-pref \"$(printf 'Name=\\377')\"");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("UTF-8"), std::string::npos) << r.out;

    // A row written by hand (or by an older game) with a bad byte.
    ASSERT_EQ(Game(D() + " --frames 1 --set-pref Name=ok").code, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // The cast makes text of the bytes 41 FF 42 without checking them, which gets past the refusal
    // tested above.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = CAST(x'41ff42' AS TEXT)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fs::path out = dir / "out.json";
    r = Game(D() + " --frames 1 --dump-state " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // The bad byte comes out as U+FFFD, in UTF-8 EF BF BD, between A and B. The literal is split
    // because a B right after \xBD would be read as another hex digit.
    EXPECT_EQ(Dump(out)["prefs"]["Name"]["value"],
              "A\xEF\xBF\xBD"
              "B");
}

// Another process holds the store's write lock for the whole run.
TEST_F(Cli, ALockedStoreNeverAbortsAndFailsTheRunOnlyWhenNothingWasSaved) {
    // Stores 1 while the file is still free; the last run of the test looks for this value.
    ASSERT_EQ(Game(D() + " --frames 1 --set-pref Level=1").code, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    fs::path out = dir / "out.json";
    GameRun r = Game(D() + " --frames 30 --set-pref Level=2 --dump-state " + out.string());
    // The lock is let go before the first check on the run, so a failing assertion cannot leave it
    // held.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.code, 1) << r.out;
    // "terminate" is what the C++ runtime prints when an exception goes uncaught, so this tells a
    // clean exit with code 1 from an abort.
    EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
    size_t first = r.out.find("progress cannot be saved");
    ASSERT_NE(first, std::string::npos) << r.out;
    // Searching on from just past the first hit shows that 30 frames did not repeat the warning.
    // The message checked next is a different one.
    EXPECT_EQ(r.out.find("progress cannot be saved", first + 1), std::string::npos)
        << "said once:\n"
        << r.out;
    EXPECT_NE(r.out.find("progress not saved"), std::string::npos) << r.out;
    EXPECT_EQ(Dump(out)["frame"], 30) << "the run played on";
    // The dump shows the value the run held in memory, although it never reached the store; the
    // run after it reads 1 again.
    EXPECT_EQ(Dump(out)["prefs"]["Level"]["value"], 2);

    r = Game(D() + " --frames 1 --dump-state " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Dump(out)["prefs"]["Level"]["value"], 1) << "the locked run wrote nothing";
}
