/*
 * Reads and writes a mesh field as data: a primitive's name becomes the shared mesh that
 * Mesh::Primitive returns, and null stays no mesh.
 */
#include "engine/render/mesh_filter.h"

namespace cv {

CV_REGISTER(MeshFilter, r) {
    r.Field("mesh", &MeshFilter::mesh);
}

void FieldCodec<std::shared_ptr<const Mesh>>::Read(const Json& j, std::shared_ptr<const Mesh>& v,
                                                   const LoadContext& c) {
    v.reset();
    if (j.is_null()) return;
    PrimitiveType type;
    if (!j.is_string() || !Mesh::PrimitiveFromName(j.get<std::string>(), type))
        c.Fail("\"box\", \"sphere\", \"capsule\", \"cylinder\", \"plane\" or null", j);
    v = Mesh::Primitive(type);
}

Json FieldCodec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& v) {
    if (!v) return nullptr;
    // Primitives are shared, so comparing pointers finds the name; 5 is the number of
    // PrimitiveType values and must grow with the enum.
    for (int i = 0; i < 5; ++i) {
        auto t = static_cast<PrimitiveType>(i);
        if (Mesh::Primitive(t) == v) return Mesh::PrimitiveName(t);
    }
    return v->name();
}

}  // namespace cv
