// One statement per component.
#include "game/levelobjects/explosives/ExplosivesTypes.h"

#include "game/levelobjects/explosives/Bomb.h"
#include "game/levelobjects/explosives/Bomb67Fix.h"
#include "game/levelobjects/explosives/IW4_NewBomb.h"
#include "game/levelobjects/explosives/IW4_NewBomb2.h"
#include "game/levelobjects/explosives/ManDropBomb49.h"
#include "game/levelobjects/explosives/NewBomb67Fix.h"
#include "platform/engine/Reflection.h"

// Ties the names found in data to the explosive components, one chain per type, with each Field
// adding a member pointer. The private BombBlast members are left out, so data cannot preset
// whether a bomb has exploded.
void RegisterExplosivesTypes() {
    using engine::Register;
    // Awake assigns both canBomb and rb, so values that data gives them are replaced once the bomb
    // wakes.
    Register<Bomb>("Bomb")
        .Field("bombVfxPrefaps", &Bomb::bombVfxPrefaps)
        .Field("canForce", &Bomb::canForce)
        .Field("forcedDir", &Bomb::forcedDir)
        .Field("canBomb", &Bomb::canBomb)
        .Field("rb", &Bomb::rb);
    Register<IW4_NewBomb>("IW4_NewBomb")
        .Field("bombVfxPrefaps", &IW4_NewBomb::bombVfxPrefaps)
        .Field("canForce", &IW4_NewBomb::canForce)
        .Field("forcedDir", &IW4_NewBomb::forcedDir)
        .Field("rb", &IW4_NewBomb::rb)
        .Field("OnBoomed", &IW4_NewBomb::OnBoomed);
    // Here too rb is replaced in Awake by the body found on the bomb's own object.
    Register<IW4_NewBomb2>("IW4_NewBomb2")
        .Field("bombVfxPrefaps", &IW4_NewBomb2::bombVfxPrefaps)
        .Field("OnBoomed", &IW4_NewBomb2::OnBoomed)
        .Field("rb", &IW4_NewBomb2::rb);
    Register<NewBomb67Fix>("NewBomb67Fix").Field("preDesVfx", &NewBomb67Fix::preDesVfx);
    // The type has no fields, but registering it still makes its name known to the registry.
    Register<Bomb67Fix>("Bomb67Fix");
    // The order of rbs in the data is the order in which the bombs are let go.
    Register<ManDropBomb49>("ManDropBomb49")
        .Field("rbs", &ManDropBomb49::rbs)
        .Field("timeMoving", &ManDropBomb49::timeMoving)
        .Field("target", &ManDropBomb49::target);
}
