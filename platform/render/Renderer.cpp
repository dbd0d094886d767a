// Renderer registration and materials.
#include "platform/render/Renderer.h"

#include <algorithm>

namespace engine {

// Keeps the static list of enabled renderers that frames are drawn from, and each renderer's
// choice between a shared material and its own copy. The destructor also leaves the list, so no
// dead pointer stays in it.
Renderer::~Renderer() {
    std::erase(s_enabled, this);
}

void Renderer::OnEnable() {
    // Enabling twice must not make the renderer draw twice.
    if (std::find(s_enabled.begin(), s_enabled.end(), this) == s_enabled.end()) s_enabled.push_back(this);
    OnRendererEnabled();
}

void Renderer::OnDisable() {
    std::erase(s_enabled, this);
    OnRendererDisabled();
}

// The copy replaces sharedMaterial itself, so drawing needs no second case. Calling
// SetSharedMaterial drops the copy, and the next call here clones the new material.
Material* Renderer::material() {
    if (!_ownMaterial) {
        sharedMaterial =
            sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Default (Instance)");
        _ownMaterial = true;
    }
    return sharedMaterial.get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    _ownMaterial = false;
}

Color Renderer::MaterialTint() const {
    if (!sharedMaterial) return Color::white();
    Color c = sharedMaterial->color;
    // The fade multiplies the alpha: 0.8 at a fade of 0.5 gives 0.4.
    c.a *= sharedMaterial->FadeFactor();
    return c;
}

}  // namespace engine
