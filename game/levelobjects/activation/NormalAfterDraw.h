// A marker some level templates carry on objects that simply stay as placed; nothing reads it.
#pragma once

#include "platform/engine/Component.h"

class NormalAfterDraw : public engine::Behaviour {};
