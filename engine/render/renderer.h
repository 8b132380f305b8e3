#pragma once
// The base of everything drawn. A renderer shares a material (the asset) until
// code asks for material(): from then on it draws its own copy, so one
// monster's fade does not fade them all. Assigning another sharedMaterial
// drops the copy.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace cv {

struct CameraPass;

class Renderer : public Component {
    CV_COMPONENT(Renderer)
  public:
    Renderer();
    ~Renderer() override;

    // The shared material; null draws the default white one.
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    // This renderer's own copy of sharedMaterial, made on first use (of the
    // default material when none is shared).
    Material* material();
    // Uses `m` as this renderer's own material (not copied).
    void SetMaterial(std::shared_ptr<Material> m);
    bool hasMaterialInstance() const;
    // What is drawn: the own copy, else the shared material, else the default.
    const Material* drawnMaterial() const;

    // Adds this renderer's draws to a camera's pass (the render system calls it
    // for renderers whose layer the camera draws). A bare Renderer draws nothing.
    virtual void Collect(CameraPass& /*pass*/) const {}

    // Enabled renderers on active objects, in creation order.
    static const std::vector<Renderer*>& Active();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Material> instance_;
    std::shared_ptr<Material> instance_of_;  // the shared material it was copied from
    uint64_t serial_;
};

}  // namespace cv
