// A lower layer that reaches up by root path.

#include "shell/Screen.h"
