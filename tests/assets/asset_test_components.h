#pragma once
// Components the asset tests build from fixture files.

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace cvtest {

class AssetProbe : public cv::Component {
    CV_COMPONENT(AssetProbe)
  public:
    static inline int _Shared = 0;
    // "label+" when Awake already saw its target, "label-" otherwise.
    static inline std::vector<std::string> awakened;

    int count = 0;
    float speed = 0;
    std::string label;
    cv::Vec3 offset;
    cv::Ref<cv::GameObject> target;
    cv::Ref<AssetProbe> peer;
    cv::Ref<cv::GameObject> prefab;

    void Awake() override { awakened.push_back(label + (target ? "+" : "-")); }
};

class AssetMarker : public cv::Component {
    CV_COMPONENT(AssetMarker)
};

}  // namespace cvtest
