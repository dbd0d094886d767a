// Runs the designer's calls each time the component becomes enabled.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"

class IW5_CallOnEnable : public engine::Behaviour {
public:
    engine::EditorEvent<> callOn;

    void OnEnable() override;
};
