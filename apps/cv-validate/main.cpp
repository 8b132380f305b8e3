// cv-validate: loads every scene of the build list and every data file under
// the data root, each in a scratch World with no window, and stops at the first
// bad file with its error (file, JSON pointer, what was expected).
// Exit codes: 0 all good, 1 bad data, 2 bad command line.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/build_list.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/register_game_types.h"

namespace fs = std::filesystem;

namespace {

// Every *.json under the root as a resource path, sorted, so runs are repeatable.
std::vector<std::string> DataFiles(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        fs::path rel = fs::relative(e.path(), root);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void CheckScene(const fs::path& root, const std::string& path) {
    // A scratch world unless one is running; the scene is built but not woken, so the
    // data is checked without running game code, then thrown away.
    std::optional<cv::World> own;
    if (!cv::World::currentOrNull()) own.emplace();
    cv::BuiltScene built =
        cv::SceneLoader::BuildScene(cv::SceneLoader::PrepareScene(root, path), false);
    for (cv::GameObject* r : built.roots) cv::World::current().DestroyImmediate(r);
}

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    CLI::App app{"Checks every scene and data file of a Cindervault data root."};
    std::string assets = CV_DEFAULT_ASSETS;
    app.add_option("--assets", assets, "the data root to check")->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "cv-validate: %s\n%s", e.what(), app.help().c_str());
        return 2;
    }

    const fs::path root = assets;
    cv::Resources::SetRoot(root);
    int scenes = 0, templates = 0, others = 0, unchecked = 0;
    try {
        cv::Settings::All();
        cv::BuildList list = cv::BuildList::Load(root);
        if (list.count() == 0)
            throw cv::LoadError((root / "scenes/build.json").string(), "",
                                "expected a build list naming at least one scene");
        for (const std::string& path : list.scenes()) {
            CheckScene(root, path);
            ++scenes;
        }
        cv::World scratch;
        for (const std::string& path : DataFiles(root)) {
            if (path == "settings" || path == "scenes/build") continue;
            if (path.starts_with("scenes/")) {
                if (list.IndexOf(path) < 0) {
                    CheckScene(root, path);
                    ++scenes;
                }
                continue;
            }
            const cv::AssetKinds::Kind* kind = cv::AssetKinds::Find(path);
            if (!kind) {
                cv::Log::Warn("cv-validate: no loader claims {}; not checked",
                              cv::Resources::FileOf(path).string());
                ++unchecked;
                continue;
            }
            kind->load(path);
            ++(kind->folder == "Prefabs" ? templates : others);
        }
    } catch (const cv::LoadError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cv-validate: %s\n", e.what());
        return 1;
    }
    std::printf("cv-validate: %s: %d scenes, %d templates, %d other assets OK", root.c_str(),
                scenes, templates, others);
    if (unchecked) std::printf(" (%d files no loader claims)", unchecked);
    std::printf("\n");
    return 0;
}
