#pragma once
// The build list, <root>/scenes/build.json: {"scenes": ["scenes/Loading", ...]}.
// A scene's build index is its position in the list; its name is the last part
// of its resource path ("scenes/Level02" is "Level02").

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class BuildList {
  public:
    // Reads and checks the list under `root`: an empty list when the file is
    // absent, a LoadError when it is malformed, names a scene twice or names
    // a scene file that does not exist.
    static BuildList Load(const std::filesystem::path& root);

    int count() const { return static_cast<int>(scenes_.size()); }
    // The resource path at `index`; empty when out of range.
    const std::string& path(int index) const;
    // The index of a scene by name ("Level02") or resource path ("scenes/Level02"); -1 if none.
    int IndexOf(std::string_view nameOrPath) const;
    static std::string NameOf(std::string_view resourcePath);

    const std::vector<std::string>& scenes() const { return scenes_; }

  private:
    std::vector<std::string> scenes_;
};

}  // namespace cv
