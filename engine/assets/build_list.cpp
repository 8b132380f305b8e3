/*
 * Reads the ordered list of scenes from its JSON file and answers lookups by index, name or path.
 * Load checks the entries one by one against the files on disk and against the entries already
 * accepted, so a list that comes back holds existing files with distinct names. IndexOf depends on
 * that: a bare name can then mean one scene.
 */
#include "engine/assets/build_list.h"

#include "engine/assets/resources.h"

namespace cv {

BuildList BuildList::Load(const std::filesystem::path& root) {
    BuildList list;
    std::filesystem::path file = root / "scenes" / "build.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return list;
    Json doc = Resources::ReadJsonFile(file);
    LoadContext ctx(file.string());
    if (!doc.is_object()) ctx.Fail("an object {\"scenes\": [...]}", doc);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes")
            ctx.Child(it.key()).Fail("unknown key \"" + it.key() + "\"; expected only \"scenes\"");
    auto scenes = doc.find("scenes");
    if (scenes == doc.end()) ctx.Fail("missing key \"scenes\"");
    LoadContext sctx = ctx.Child("scenes");
    if (!scenes->is_array()) sctx.Fail("an array of scene resource paths", *scenes);
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        LoadContext at = sctx.Child(i);
        if (!s.is_string()) at.Fail("a scene resource path such as \"scenes/Menu\"", s);
        std::string path = s.get<std::string>();
        if (!std::filesystem::is_regular_file(Resources::FileUnder(root, path), ec))
            at.Fail("no scene " + path + " (no file " + Resources::FileUnder(root, path).string() +
                    ")");
        // The last path parts are compared, so "scenes/a/Menu" and "scenes/b/Menu" clash even
        // though their files differ.
        if (list.IndexOf(NameOf(path)) >= 0)
            at.Fail("scene names must be unique in the build list; \"" + NameOf(path) +
                    "\" is listed twice");
        list.scenes_.push_back(std::move(path));
    }
    return list;
}

const std::string& BuildList::path(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return index >= 0 && index < count() ? scenes_[index] : none;
}

int BuildList::IndexOf(std::string_view nameOrPath) const {
    for (int i = 0; i < count(); ++i)
        if (scenes_[i] == nameOrPath || NameOf(scenes_[i]) == nameOrPath) return i;
    return -1;
}

// A path without a slash is its own name.
std::string BuildList::NameOf(std::string_view resourcePath) {
    size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath
                                                       : resourcePath.substr(slash + 1));
}

}  // namespace cv
