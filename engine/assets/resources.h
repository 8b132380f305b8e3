#pragma once
// Resource paths under the game data root: "Prefabs/GFX/Blood" is the file
// <root>/Prefabs/GFX/Blood.json. Asset kinds plug in by providing
//   static std::shared_ptr<T> FromJson(const Json& j, const LoadContext& ctx);
// and are cached by path.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/reflection.h"

namespace cv {

class GameObject;

class Resources {
  public:
    // The game data root (default: the bundled assets/ folder). Changing it clears
    // the caches and the settings. Main thread only, like the rest of this class
    // except FileUnder and ReadJsonFile.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    // The file behind a resource path ("Prefabs/GFX/Blood" -> <root>/Prefabs/GFX/Blood.json).
    static std::filesystem::path FileOf(std::string_view resourcePath,
                                        std::string_view ext = ".json");
    // The same under another root (a worker thread preparing a load keeps its own).
    static std::filesystem::path FileUnder(const std::filesystem::path& root,
                                           std::string_view resourcePath,
                                           std::string_view ext = ".json");
    static bool Exists(std::string_view resourcePath, std::string_view ext = ".json");
    // Parses a JSON file; a missing or malformed file is a LoadError naming it.
    static Json ReadJsonFile(const std::filesystem::path& file);
    static Json ReadJson(std::string_view resourcePath);

    // A cached asset of kind T by resource path; throws LoadError when bad.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view resourcePath) {
        std::string key = std::string(resourcePath);
        auto& slot = cache()[{std::type_index(typeid(T)), key}];
        if (!slot) {
            std::filesystem::path file = FileOf(resourcePath);
            LoadContext ctx(file.string());
            slot = std::shared_ptr<const void>(T::FromJson(ReadJsonFile(file), ctx));
        }
        return std::static_pointer_cast<const T>(slot);
    }

    // A template object by resource path, loaded once and kept dormant; copy it
    // with Instantiate(). Null when the file does not exist; LoadError when bad.
    static GameObject* LoadTemplate(std::string_view resourcePath);
    // Every template file directly in a folder, in name order.
    static std::vector<GameObject*> LoadAllTemplates(std::string_view folder);
    // Reads and checks those templates and loads what they use (sounds, meshes, animators),
    // leaving no object made: a later LoadAllTemplates() only builds, and its objects get the
    // ids they would have got without this. LoadError when a file is bad.
    static void PrepareAllTemplates(std::string_view folder);
    // Drops cached assets and forgets the template index, so the next load reads
    // the files again (template objects already made stay owned by the world).
    static void ClearCache();

  private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& cache();
};

// A field holding an asset: written in data as its resource path string.
template <class T>
struct AssetRef {
    std::string path;
    std::shared_ptr<const T> asset;
    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return bool(asset); }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static void Read(const Json& j, AssetRef<T>& v, const LoadContext& c) {
        v = {};
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("a resource path string", j);
        v.path = j.get<std::string>();
        try {
            v.asset = Resources::Load<T>(v.path);
        } catch (const LoadError&) {
            throw;
        }
    }
    static Json Write(const AssetRef<T>& v) { return v.path.empty() ? Json() : Json(v.path); }
};

}  // namespace cv
