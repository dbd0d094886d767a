#include "game/shell/IW_PanelScaleFx.h"

#include "game/shell/PopIn.h"

void IW_PanelScaleFx::OnEnable() {
    // Real time: a popup shown while an ad holds the game still pops in all the same.
    _sequence = PopIn(this, visualElements, timeVisualize, PopInEase::EachElement);
    _sequence.SetUpdate(true);
}

void IW_PanelScaleFx::OnDisable() {
    // A panel closed mid-animation opens whole next time: the elements end at full size.
    _sequence.Kill(true);
}
