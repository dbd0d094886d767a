// Also fires on the first activation, and again after every deactivate/activate of the object.
#include "game/levelobjects/activation/IW5_CallOnEnable.h"

void IW5_CallOnEnable::OnEnable() {
    callOn.Invoke();
}
