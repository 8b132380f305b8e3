#include "engine/assets/settings.h"

#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/assets/resources.h"

namespace cv {

namespace {
struct State {
    std::mutex mutex;
    // Readers copy what they need from a section, so a reload frees the old document
    // (keeping each one alive grew without bound when the root changed often).
    std::unique_ptr<Json> doc;
};
State& state() {
    static State s;
    return s;
}
const Json& EmptyObject() {
    static const Json empty = Json::object();
    return empty;
}
}  // namespace

const Json& Settings::All() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.doc) {
        std::filesystem::path file = Resources::root() / "settings.json";
        std::error_code ec;
        Json doc =
            std::filesystem::exists(file, ec) ? Resources::ReadJsonFile(file) : Json::object();
        if (!doc.is_object())
            LoadContext(file.string()).Fail("an object of settings sections", doc);
        s.doc = std::make_unique<Json>(std::move(doc));
    }
    return *s.doc;
}

const Json& Settings::Section(std::string_view name) {
    const Json& all = All();
    auto it = all.find(std::string(name));
    return it == all.end() ? EmptyObject() : *it;
}

void Settings::Reload() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.doc.reset();
}

}  // namespace cv
