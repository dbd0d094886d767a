/*
 * Forwards a pointer click to the shared audio manager, if one exists.
 */
#include "game/shell/IW5_ButtonSoundOnly.h"

#include "game/shell/AudioManage.h"

void IW5_ButtonSoundOnly::OnPointerClick(const engine::PointerEventData&) {
    if (auto* audio = AudioManage::Instance.Get()) audio->PlayerClickSound();
}
