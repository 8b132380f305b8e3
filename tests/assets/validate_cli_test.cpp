/*
 * Runs the cv-validate program on small asset trees written to the temp directory and checks its
 * exit code and message. MakeRoot writes a tree, Validate runs the tool on it, and an Outcome
 * carries both results back to the test. A good tree must exit 0; one bad value or key must exit 1
 * and name the file and the JSON pointer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string output;
};

Outcome Validate(const fs::path& root) {
    // Error output is folded into standard output, because popen reads only the latter.
    std::string cmd =
        std::string(CV_BIN_DIR) + "/cv-validate --assets '" + root.string() + "' 2>&1";
    // The code stays -1 when the command cannot be started or does not exit normally, so it
    // matches neither 0 nor 1.
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

fs::path MakeRoot(const std::string& name, const std::string& scene, const std::string& prefab) {
    fs::path dir = fs::path(::testing::TempDir()) / ("cv_validate_" + name);
    // Clears what an earlier run left under the same name, so stale files cannot change the
    // verdict.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "Prefabs");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the tool reads them.
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["scenes/Demo"]})";
    std::ofstream(dir / "scenes/Demo.json") << scene;
    std::ofstream(dir / "Prefabs/Thing.json") << prefab;
    return dir;
}

TEST(CvValidate, ExitsNonZeroWithTheFirstBadFile) {
    const std::string goodScene =
        R"({"name": "Demo", "objects": [{"name": "A", "components": [{"type": "Spinner"}]}]})";
    const std::string goodPrefab = R"({"name": "Thing"})";

    Outcome ok = Validate(MakeRoot("good", goodScene, goodPrefab));
    EXPECT_EQ(ok.code, 0) << ok.output;

    Outcome badScene =
        Validate(MakeRoot("scene",
                          R"({"name": "Demo", "objects": [{"name": "A", "components": [
            {"type": "Spinner", "degreesPerSecond": "fast"}]}]})",
                          goodPrefab));
    EXPECT_EQ(badScene.code, 1);
    EXPECT_NE(badScene.output.find(
                  "scenes/Demo.json: /objects/0/components/0/degreesPerSecond: expected an array "
                  "of 3 numbers, got \"fast\""),
              std::string::npos)
        << badScene.output;

    Outcome badPrefab =
        Validate(MakeRoot("prefab", goodScene, R"({"name": "Thing", "colour": 1})"));
    EXPECT_EQ(badPrefab.code, 1);
    EXPECT_NE(badPrefab.output.find("Prefabs/Thing.json: /colour: unknown key"), std::string::npos)
        << badPrefab.output;
}

}  // namespace
