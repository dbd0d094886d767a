// Keeps a screen's layout clear of the banner (or the MREC) the ads layer shows at the screen's
// edge: an element anchored to that edge moves away from it by the ad's height, a container
// stretched over the screen gives up that much of its height. The ad's height is in screen pixels
// and turned into canvas units by the canvas's scale factor. The banner's room is kept from the
// moment a screen asks for it at that edge, loaded or not, so the layout does not move when it
// arrives.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class BannerSlotLayout : public engine::Behaviour {
public:
    // The height of a standard banner, used while no network has told the real one.
    static constexpr int STANDARD_BANNER_DP = 50;

    // Set from data: the MREC instead of the banner; the top edge instead of the bottom one; room
    // kept beside the ad (canvas units) while one is shown.
    bool mrec = false;
    bool top = false;
    float margin = 0;

    // Canvas units the layout gives up now.
    float AppliedUnits() const { return _appliedUnits; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Screen pixels the ad takes (or is about to take) at this edge; 0 while none is wanted here.
    float AdPixels() const;
    static float StandardBannerPixels();
    void Apply(float units);

    engine::Vector2 _baseAnchoredPosition;
    engine::Vector2 _baseSizeDelta;
    float _appliedPixels = -1;
    int _appliedScreenWidth = 0;
    int _appliedScreenHeight = 0;
    float _appliedUnits = 0;
};
