// Work handed between the service stand-ins' threads and the main thread. It is kept inline wherever
// it waits (a network's queue, the services host's hand-overs and delays), so handing work over
// allocates nothing: an ad network answers while a level's hazards run. A callback and the few
// values it carries fit; a larger capture does not compile (wrap rare ones in a std::function).
#pragma once

#include "platform/engine/InlineFunction.h"

namespace engine {

using ServiceCallback = InlineFunction<void(), 96>;

}  // namespace engine
