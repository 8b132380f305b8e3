#pragma once
// Turns scene and template files into objects, in two steps:
//  1. Prepare: read the file and every template it instantiates (nested ones
//     too) and check their shape: keys, value types of the object keys,
//     component types and field names. Touches no World and no global state
//     but the class registry, so it may run on a worker thread.
//  2. Build, on the main thread: create the objects dormant (or as template
//     assets), set every field, resolve object references, then wake the
//     roots of a scene. Field values are checked here, as they are read.
// Every problem is a LoadError naming the file, the JSON pointer and what was
// expected. The format is described in docs/data-format.md.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace cv {

class GameObject;

// Limits a file is checked against (docs/data-format.md): generous for any
// real level, small enough that a hostile file cannot run the game out of
// stack or memory.
inline constexpr int kMaxChildDepth = 32;             // levels of "children" in one file
inline constexpr int kMaxTemplateNesting = 16;        // templates inside templates
inline constexpr size_t kMaxObjectsPerFile = 100000;  // objects, instances expanded

struct TemplateFile {
    std::string file;  // named in errors
    Json doc;
};

// A checked file and the templates it instantiates, ready to build. Made only
// by the Prepare functions.
struct PreparedFile {
    std::filesystem::path root;  // the data root the templates were read under
    std::string resourcePath;    // "scenes/Demo"; empty for a document given in memory
    std::string file;            // named in errors
    Json doc;
    std::map<std::string, std::shared_ptr<const TemplateFile>, std::less<>> templates;
};

struct BuiltScene {
    std::string name;
    Json settings;  // the scene's "settings" object as written, or null
    std::vector<GameObject*> roots;
};

class SceneLoader {
  public:
    // Called with 0..1 as the top-level objects of a scene are checked.
    using Progress = std::function<void(float)>;

    static PreparedFile PrepareScene(const std::filesystem::path& root, std::string_view scenePath,
                                     const Progress& progress = {});
    // A scene document held in memory; `file` is the name errors give.
    static PreparedFile PrepareScene(const std::filesystem::path& root, Json doc, std::string file);
    static PreparedFile PrepareTemplate(const std::filesystem::path& root,
                                        std::string_view templatePath);
    static PreparedFile PrepareTemplate(const std::filesystem::path& root, Json doc,
                                        std::string file);

    // Builds into World::current(). Objects are dormant until every field is
    // set and every reference resolved; then each root wakes (unless `wake` is
    // false, as for a validator that only checks the data). On a LoadError the
    // objects made so far are destroyed before it propagates.
    static BuiltScene BuildScene(const PreparedFile& prepared, bool wake = true);
    // Builds template (asset) objects and returns the root. `onRoot` sees the
    // root as soon as it exists, before references resolve.
    static GameObject* BuildTemplate(const PreparedFile& prepared,
                                     const std::function<void(GameObject*)>& onRoot = {});

    // Prepare and build a scene under Resources::root(), on the main thread.
    static BuiltScene LoadScene(std::string_view scenePath, bool wake = true);
};

}  // namespace cv
