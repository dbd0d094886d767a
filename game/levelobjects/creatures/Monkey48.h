// A monkey that fades out when an arrow hits it, through its material's fade property.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

class Monkey48 : public engine::Behaviour {
public:
    static constexpr const char* ARROW_TAG = "Arrow48";
    // Slightly below zero so the sprite shows whole while the fade keyword is on.
    static constexpr float VISIBLE_FADE = -0.1f;
    static constexpr float FADED = 0.75f;
    static constexpr float FADE_SECONDS = 0.25f;

    std::shared_ptr<engine::Material> m_monkey48;
    bool canFaded = true;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
