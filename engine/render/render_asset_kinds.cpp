// The folder of material data, so cv-validate checks every file.

#include "engine/assets/asset_kinds.h"
#include "engine/assets/resources.h"
#include "engine/render/material.h"

namespace cv {
namespace {
const bool kMaterials =
    AssetKinds::Add("Materials", [](const std::string& p) { Resources::Load<Material>(p); });
}  // namespace
}  // namespace cv
