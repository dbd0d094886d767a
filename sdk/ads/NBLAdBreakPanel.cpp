/*
 * Shows and hides one overlay held in s_Instance. Show switches the held panel on or makes one
 * from a template, and OnDestroy drops the reference so that the next Show makes another.
 */
#include "sdk/ads/NBLAdBreakPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Screen.h"

void NBLAdBreakPanel::Show() {
    if (auto* panel = s_Instance.Get()) {
        panel->gameObject()->SetActive(true);
        return;
    }
    // A square screen takes the portrait template.
    const char* path =
        engine::Screen::width() > engine::Screen::height() ? AD_BREAK_LANDSCAPE_PATH : AD_BREAK_PORTRAIT_PATH;
    const auto templ = engine::Resources::Load(path);
    if (!templ) return;  // the loader has said why
    engine::GameObject* object = engine::Instantiate(*templ);
    NBLAdBreakPanel* panel = object ? object->GetComponent<NBLAdBreakPanel>() : nullptr;
    if (!panel) {
        engine::Log::Errorf("{}: the template's root has no NBLAdBreakPanel", path);
        return;
    }
    s_Instance = panel;
}

void NBLAdBreakPanel::Hide() {
    if (auto* panel = s_Instance.Get()) panel->gameObject()->SetActive(false);
}

void NBLAdBreakPanel::Awake() {
    s_Instance = this;
}

void NBLAdBreakPanel::OnDestroy() {
    // A panel that is not the held one must leave the reference alone when destroyed.
    if (s_Instance.Get() == this) s_Instance.Reset();
}
