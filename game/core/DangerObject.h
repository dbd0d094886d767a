// Marks an object as deadly to the character: TriggerWithDangerObj kills on a collision with any
// object carrying it. The marker has no data and no behaviour of its own.
#pragma once

#include "platform/engine/Component.h"

class DangerObject final : public engine::Behaviour {};
