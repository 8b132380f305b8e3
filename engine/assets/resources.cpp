#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/scene_loader.h"
#include "engine/assets/settings.h"
#include "engine/core/game_object.h"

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
    std::set<std::string> loading;
};
TemplateIndex& Templates() {
    static TemplateIndex t;
    return t;
}

// nlohmann's parse messages start with "[json.exception.parse_error.101] parse
// error at line 3, column 5: "; we give the line ourselves and keep the rest.
std::string ParseDetail(const std::string& what) {
    std::string s = what;
    if (auto b = s.find("] "); b != std::string::npos && s.starts_with("[json."))
        s = s.substr(b + 2);
    if (s.starts_with("parse error at line"))
        if (auto c = s.find(": "); c != std::string::npos) s = s.substr(c + 2);
    return s;
}

// nlohmann keeps the last of two equal keys without a word; in hand-written
// data that is nearly always a copy-paste slip, so it is an error here.
class DuplicateKeyCheck {
  public:
    explicit DuplicateKeyCheck(std::string file) : file_(std::move(file)) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                Element();
                frames_.push_back({event == E::object_start, {}, {}, 0});
                break;
            case E::object_end:
            case E::array_end:
                frames_.pop_back();
                break;
            case E::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second)
                    throw LoadError(file_, Pointer(),
                                    "duplicate key \"" + f.key + "\"; give each key once");
                break;
            }
            case E::value:
                Element();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;  // the key being read, in an object
        size_t count;     // elements begun so far, in an array
    };
    void Element() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
    }
    std::string Pointer() const {
        std::string p;
        for (const Frame& f : frames_) {
            p += '/';
            if (!f.object) {
                p += std::to_string(f.count - 1);
                continue;
            }
            for (char ch : f.key) p += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
        }
        return p;
    }
    std::string file_;
    std::vector<Frame> frames_;
};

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
    if (!ext.empty() && !rel.ends_with(ext)) rel += ext;
    return root / rel;
}

bool Resources::Exists(std::string_view resourcePath, std::string_view ext) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(resourcePath, ext), ec);
}

Json Resources::ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string(), "", "cannot open the file");
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    try {
        return Json::parse(text, DuplicateKeyCheck(file.string()));
    } catch (const Json::parse_error& e) {
        // e.byte is one past the offending character, counted from 1.
        size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
        size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        size_t column = lineStart == std::string::npos || at == 0 ? at + 1 : at - lineStart;
        throw LoadError(file.string(), "",
                        "line " + std::to_string(line) + ", column " + std::to_string(column) +
                            ": malformed JSON: " + ParseDetail(e.what()));
    }
}

Json Resources::ReadJson(std::string_view resourcePath) {
    return ReadJsonFile(FileOf(resourcePath));
}

GameObject* Resources::LoadTemplate(std::string_view resourcePath) {
    TemplateIndex& index = Templates();
    std::string key(resourcePath);
    if (auto it = index.roots.find(key); it != index.roots.end()) {
        if (GameObject* go = it->second.get()) return go;
        index.roots.erase(it);
    }
    if (!Exists(key)) return nullptr;
    if (index.loading.count(key))
        throw LoadError(FileOf(key).string(), "", "the template refers to itself while loading");

    PreparedFile prepared = SceneLoader::PrepareTemplate(root(), key);
    index.loading.insert(key);
    try {
        // Registered before its references resolve, so two templates may refer
        // to each other through {"template": ...} fields.
        GameObject* go = SceneLoader::BuildTemplate(
            prepared, [&](GameObject* rootObject) { index.roots[key] = rootObject; });
        index.loading.erase(key);
        return go;
    } catch (...) {
        index.loading.erase(key);
        index.roots.erase(key);
        throw;
    }
}

std::vector<GameObject*> Resources::LoadAllTemplates(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::path dir = root() / std::string(folder);
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    std::vector<GameObject*> out;
    std::string prefix(folder);
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    for (const auto& n : names)
        if (GameObject* go = LoadTemplate(prefix + n)) out.push_back(go);
    return out;
}

void Resources::ClearCache() {
    cache().clear();
    Templates().roots.clear();
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Resources::cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> c;
    return c;
}

}  // namespace cv
