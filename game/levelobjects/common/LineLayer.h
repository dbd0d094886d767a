// How level objects recognise the finished line (and walls that joined it): the other side of a contact
// is on the layer "LineDrawn", compared by number.
#pragma once

#include "game/core/LinesDrawer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/physics/Collision2D.h"

class LineLayer {
public:
    // Looked up by name once per component; -1 when the project has no such layer (matches nothing).
    static int Lookup() { return engine::LayerMask::NameToLayer(LinesDrawer::LINE_DRAWN_LAYER); }

    // The other object of the contact: the incoming body's object, else the incoming collider's.
    static bool IsOn(const engine::Collision2D& collision, int lineLayer) {
        return lineLayer >= 0 && collision.gameObject && collision.gameObject->layer() == lineLayer;
    }
};
