// Field names are the ones level templates use, odd spellings included.
#include "game/levelobjects/creatures/CreaturesTypes.h"

#include "game/levelobjects/creatures/Balloon74.h"
#include "game/levelobjects/creatures/BeeControl98.h"
#include "game/levelobjects/creatures/Lava91.h"
#include "game/levelobjects/creatures/Mermaid63.h"
#include "game/levelobjects/creatures/Monkey48.h"
#include "game/levelobjects/creatures/NewCloud.h"
#include "game/levelobjects/creatures/NewRain.h"
#include "game/levelobjects/creatures/Nose74.h"
#include "game/levelobjects/creatures/Planet76.h"
#include "game/levelobjects/creatures/Snow35.h"
#include "game/levelobjects/creatures/Tazan90.h"
#include "platform/engine/Reflection.h"

// Enters the creature components into the reflection registry, each under a string name with the
// members that can be reached by name. Field binds data and Method binds a callable handler, which
// only Balloon74 and Planet76 have. The compiler checks the member pointers but not the strings,
// so a mistyped key still builds.
void RegisterCreaturesTypes() {
    using engine::Register;
    // StartVisualBee needs no entry, since OnLineFinished calls it directly.
    Register<BeeControl98>("BeeControl98").Field("bees", &BeeControl98::bees);
    // Balloon74 has no trigger of its own, so the pop depends on a call from outside; this entry
    // makes DestroyBallon reachable by name.
    Register<Balloon74>("Balloon74")
        .Field("rb", &Balloon74::rb)
        .Method("DestroyBallon", &Balloon74::DestroyBallon);
    // A chain belongs to the type in the Register at its head, so a new field must go before the
    // closing semicolon.
    Register<Nose74>("Nose74")
        .Field("targetPos", &Nose74::targetPos)
        .Field("targetScale", &Nose74::targetScale)
        .Field("timeToScale", &Nose74::timeToScale)
        .Field("originPos", &Nose74::originPos)
        .Field("originScale", &Nose74::originScale);
    Register<Mermaid63>("Mermaid63")
        .Field("forceDir", &Mermaid63::forceDir)
        .Field("startPos", &Mermaid63::startPos)
        .Field("canAction", &Mermaid63::canAction)
        .Field("rb", &Mermaid63::rb);
    // The key keeps the m_ prefix, matching the member exactly.
    Register<Monkey48>("Monkey48")
        .Field("m_monkey48", &Monkey48::m_monkey48)
        .Field("canFaded", &Monkey48::canFaded);
    Register<Tazan90>("Tazan90")
        .Field("timeTravel", &Tazan90::timeTravel)
        .Field("target", &Tazan90::target)
        .Field("man", &Tazan90::man)
        .Field("torqueForce", &Tazan90::torqueForce)
        .Field("originTransform", &Tazan90::originTransform);
    Register<Planet76>("Planet76")
        .Field("rb", &Planet76::rb)
        .Field("desPlanetFx", &Planet76::desPlanetFx)
        .Method("DestroyPlanet", &Planet76::DestroyPlanet);
    Register<Snow35>("Snow35")
        .Field("forceX", &Snow35::forceX)
        .Field("forceY", &Snow35::forceY)
        .Field("rb", &Snow35::rb);
    // The spelling of rainDropPrefaps is part of the key; correcting the string alone would lose
    // data stored under it.
    Register<NewRain>("NewRain")
        .Field("rainDropPrefaps", &NewRain::rainDropPrefaps)
        .Field("valueX", &NewRain::valueX)
        .Field("valueY", &NewRain::valueY)
        .Field("canDrop", &NewRain::canDrop);
    Register<NewCloud>("NewCloud")
        .Field("target", &NewCloud::target)
        .Field("timeMoving", &NewCloud::timeMoving);
    // Members named here must stay accessible to this free function, or their pointers no longer
    // compile.
    Register<Lava91>("Lava91").Field("forceDir", &Lava91::forceDir).Field("rb", &Lava91::rb);
}
