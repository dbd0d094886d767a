// Base of everything drawn in the world: sorting order (higher is drawn later, on top; ties in
// creation order), a material shared with others or the renderer's own copy, and the list of
// enabled renderers the render module draws each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"

namespace engine {

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int sortingOrder = 0;
    // Null draws as a plain white material.
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: made from the shared one the first time it is asked for, after
    // which changes affect only this renderer.
    Material* material();
    void SetSharedMaterial(std::shared_ptr<Material> m);

    virtual void Draw(RenderContext& context) = 0;

    uint64_t creationSerial() const { return _serial; }
    static const std::vector<Renderer*>& Enabled() { return s_enabled; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Called from OnEnable/OnDisable, which renderers cannot override (they keep the draw list).
    virtual void OnRendererEnabled() {}
    virtual void OnRendererDisabled() {}
    // The material's tint with its fade applied to the alpha.
    Color MaterialTint() const;
    // Creation order breaks ties between equal sorting orders.
    static inline uint64_t s_nextSerial = 1;

private:
    static inline std::vector<Renderer*> s_enabled;
    uint64_t _serial = s_nextSerial++;
    bool _ownMaterial = false;
};

}  // namespace engine
