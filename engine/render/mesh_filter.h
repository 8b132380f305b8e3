#pragma once
// The mesh of an object, drawn by its MeshRenderer. In data, a primitive by
// name: "mesh": "capsule".

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace cv {

template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static void Read(const Json& j, std::shared_ptr<const Mesh>& v, const LoadContext& c);
    static Json Write(const std::shared_ptr<const Mesh>& v);
};

class MeshFilter : public Component {
    CV_COMPONENT(MeshFilter)
  public:
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace cv
