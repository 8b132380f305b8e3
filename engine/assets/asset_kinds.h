#pragma once
// Which loader a data file belongs to, by the folder it sits in, so that
// cv-validate can load every file under the data root as what it is. Templates
// ("Prefabs/...") are built in; the other folders are listed in
// RegisterEngineTypes() (engine/register_engine_types.cpp):
//   cv::AssetKinds::Add("Sound", [](const std::string& p) { cv::Resources::Load<AudioClip>(p); });

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class AssetKinds {
  public:
    // Loads (and so checks) one resource; throws LoadError when bad.
    using Loader = std::function<void(const std::string& resourcePath)>;
    struct Kind {
        std::string folder;  // "Sound" covers "Sound/Shot" and "Sound/UI/Click"
        Loader load;
    };
    static bool Add(std::string folder, Loader load);
    // The kind with the longest folder that contains the path; null if none.
    static const Kind* Find(std::string_view resourcePath);
    static const std::vector<Kind>& All();
};

}  // namespace cv
