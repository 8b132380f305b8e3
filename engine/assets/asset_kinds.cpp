/*
 * Keeps one process-wide list of folders with their loaders and picks the loader for a resource
 * path by the longest folder that contains it.
 */
#include "engine/assets/asset_kinds.h"

#include "engine/assets/resources.h"
#include "engine/core/reflection.h"

namespace cv {

namespace {
std::vector<AssetKinds::Kind>& Kinds() {
    static std::vector<AssetKinds::Kind> kinds{
        {"Prefabs", [](const std::string& p) {
             if (!Resources::LoadTemplate(p))
                 throw LoadError(Resources::FileOf(p).string(), "", "no such template");
         }}};
    return kinds;
}
}  // namespace

bool AssetKinds::Add(std::string folder, Loader load) {
    // Growing the list may move its elements, so a pointer from an earlier Find does not survive
    // an Add.
    Kinds().push_back({std::move(folder), std::move(load)});
    return true;
}

const AssetKinds::Kind* AssetKinds::Find(std::string_view resourcePath) {
    const Kind* best = nullptr;
    for (const Kind& k : Kinds()) {
        // The slash test keeps "SoundFX/Hit" out of the folder "Sound".
        bool inside = resourcePath.size() > k.folder.size() && resourcePath.starts_with(k.folder) &&
                      resourcePath[k.folder.size()] == '/';
        if (inside && (!best || k.folder.size() > best->folder.size())) best = &k;
    }
    return best;
}

const std::vector<AssetKinds::Kind>& AssetKinds::All() {
    return Kinds();
}

}  // namespace cv
