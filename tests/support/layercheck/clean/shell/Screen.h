// A higher layer may include the lower one.
#pragma once

#include "core/Level.h"
