/*
 * Maps resource paths to files under the data root and keeps what was loaded from them. Assets sit
 * in one cache by type and path. Templates pass through two stages, a checked document that is
 * kept and a live object built from it, so an object lost with its world is rebuilt without
 * reading the file again. Changing the root drops these caches, because the same path then means
 * another file.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/scene_loader.h"
#include "engine/assets/settings.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"

#ifndef CV_DEFAULT_ASSETS
#define CV_DEFAULT_ASSETS "assets"
#endif

namespace cv {

namespace {

std::filesystem::path& RootSlot() {
    static std::filesystem::path root = CV_DEFAULT_ASSETS;
    return root;
}

// Template roots by resource path. Refs read null once the world that owned
// them is gone, so a new world simply rebuilds its templates.
struct TemplateIndex {
    std::map<std::string, Ref<GameObject>> roots;
    // Paths whose build has started and not yet ended.
    std::set<std::string> loading;
    std::map<std::string, std::shared_ptr<const PreparedFile>> prepared;  // read and checked
};
TemplateIndex& Templates() {
    static TemplateIndex t;
    return t;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    RootSlot() = root;
    ClearCache();
    Settings::Reload();
}

const std::filesystem::path& Resources::root() {
    return RootSlot();
}

std::filesystem::path Resources::FileOf(std::string_view resourcePath, std::string_view ext) {
    return FileUnder(root(), resourcePath, ext);
}

std::filesystem::path Resources::FileUnder(const std::filesystem::path& root,
                                           std::string_view resourcePath, std::string_view ext) {
    std::string rel(resourcePath);
    // A path that already ends in the extension is left alone: "Prefabs/Blood" and
    // "Prefabs/Blood.json" give the same file.
    if (!ext.empty() && !rel.ends_with(ext)) rel += ext;
    return root / rel;
}

bool Resources::Exists(std::string_view resourcePath, std::string_view ext) {
    std::error_code ec;
    // With an error code a file system error reads as "not there" instead of throwing.
    return std::filesystem::is_regular_file(FileOf(resourcePath, ext), ec);
}

Json Resources::ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string(), "", "cannot open the file");
    std::stringstream buf;
    buf << in.rdbuf();
    return ParseJsonText(buf.str(), file.string());
}

Json Resources::ReadJson(std::string_view resourcePath) {
    return ReadJsonFile(FileOf(resourcePath));
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    TemplateIndex& index = Templates();
    std::string key(resourcePath);
    if (auto it = index.roots.find(key); it != index.roots.end()) {
        if (GameObject* go = it->second.get()) return go;
        // The entry outlived its object; drop it and build again below.
        index.roots.erase(it);
    }
    if (!Exists(key)) return nullptr;
    // Roots were looked up first, so a reference back to a template whose root is registered gets
    // that root. This catches a request that comes while the build has no live root to give.
    if (index.loading.count(key))
        throw LoadError(FileOf(key).string(), "", "the template refers to itself while loading");

    auto& kept = index.prepared[key];
    // If the check throws, the slot stays null and the next call tries again.
    if (!kept)
        kept = std::make_shared<const PreparedFile>(SceneLoader::PrepareTemplate(root(), key));
    const std::shared_ptr<const PreparedFile> held = kept;  // the map may change below
    const PreparedFile& prepared = *held;
    index.loading.insert(key);
    try {
        // Registered before its references resolve, so two templates may refer
        // to each other through {"template": ...} fields.
        GameObject* go = SceneLoader::BuildTemplate(
            prepared, [&](GameObject* rootObject) { index.roots[key] = rootObject; });
        index.loading.erase(key);
        return go;
    } catch (...) {
        // Both entries go, so a later call neither finds the failed root nor takes the path for
        // one still loading.
        index.loading.erase(key);
        index.roots.erase(key);
        throw;
    }
}

std::vector<GameObject*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::path dir = root() / std::string(folder);
    // A missing folder sets the error code and gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting fixes the order in which the objects are made, and
    // with it their ids.
    std::sort(names.begin(), names.end());
    std::vector<GameObject*> out;
    std::string prefix(folder);
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    for (const auto& n : names)
        if (GameObject* go = LoadTemplate(prefix + n)) out.push_back(go);
    return out;
}

void Resources::PrepareAllTemplates(std::string_view folder) {
    TemplateIndex& index = Templates();
    // Templates alive before this call stay; what the call adds is taken down.
    std::set<std::string> had;
    for (const auto& [key, r] : index.roots)
        if (r) had.insert(key);
    World& world = World::current();
    const Object::IdMark mark = Object::MarkIds();
    LoadAllTemplates(folder);
    // Built to fill the caches, then taken down again, nested templates too, so the spawn that
    // loads them later makes the same objects with the same ids.
    for (auto it = index.roots.begin(); it != index.roots.end();) {
        if (had.count(it->first)) {
            ++it;
            continue;
        }
        if (GameObject* go = it->second.get()) world.DestroyImmediate(go);
        it = index.roots.erase(it);
    }
    // Put back after the temporary objects are destroyed, so the ids they used can be given out
    // again.
    Object::RestoreIds(mark);
}

void Resources::ClearCache() {
    cache().clear();
    // The loading set is left alone, as it describes builds still running.
    Templates().roots.clear();
    Templates().prepared.clear();
}

// The type is part of the key, so one path loaded as two kinds gets two entries and the cast in
// Load matches what was stored.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Resources::cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> c;
    return c;
}

}  // namespace cv
