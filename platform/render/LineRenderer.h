// A polyline drawn as ink: positions (world space, or the object's space), width running from
// startWidth to endWidth along its length, a colour gradient along its length, round caps and
// round joins. Optional dashes turn it into a dotted guide.
#pragma once

#include <span>
#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

void RegisterRenderTypes();

class LineRenderer : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient;
    bool useWorldSpace = true;
    // Joins the last position back to the first.
    bool loop = false;
    // World units of each dash and of the gaps between them; a dash length of 0 draws solid.
    float dashLength = 0;
    float gapLength = 0;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Growing keeps the existing positions and adds zeros; shrinking drops the last ones.
    void SetPositionCount(int count);
    // An index outside 0..positionCount-1 is reported and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Replaces all positions (the count becomes the list's size).
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return _positions; }

    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }
    // A two-key gradient from `start` to `end`.
    void SetColors(Color start, Color end);
    void SetColorGradient(const Gradient& g) { colorGradient = g; }

    void Draw(RenderContext& context) override;

private:
    friend void RegisterRenderTypes();
    std::vector<Vector3> _positions;
};

}  // namespace engine
