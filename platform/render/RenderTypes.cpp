// Field and method registration of cameras and renderers.
#include "platform/render/RenderTypes.h"

#include "platform/engine/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

// Binds text names to the enum values, fields and methods of cameras and renderers, so that data
// can refer to them. The enums are registered ahead of the components whose fields use them, and
// Renderer ahead of the three types that name it as their base. The strings are what data sees:
// changing one breaks data that holds the old name, while a C++ member can be renamed freely as
// long as its string stays.
void RegisterRenderTypes() {
    // A value added to one of these enums needs its own pair here, or it has no name in data.
    RegisterEnum<SpriteDrawMode>({{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}});
    RegisterEnum<ParticleSimulationSpace>(
        {{"World", ParticleSimulationSpace::World}, {"Local", ParticleSimulationSpace::Local}});
    RegisterEnum<ParticleStopAction>({{"None", ParticleStopAction::None},
                                      {"Disable", ParticleStopAction::Disable},
                                      {"Destroy", ParticleStopAction::Destroy}});

    // Camera names no base here, so it registers SetEnabled itself; the method comes from
    // Behaviour.
    Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Method("SetEnabled", &Behaviour::SetEnabled);
    // Renderer has a pure virtual Draw and cannot be created itself; its entry holds what the
    // concrete renderers share. The name "material" stands for sharedMaterial, so data sets the
    // shared material and not the private copy that material() makes.
    Register<Renderer>("Renderer")
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::sharedMaterial)
        .Method("SetEnabled", &Behaviour::SetEnabled);
    // Sorting order, material and SetEnabled are left to the Renderer entry named as base and are
    // not repeated. The type of drawMode is the SpriteDrawMode enum registered above.
    Register<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
    // The points are bound straight to the member _positions, so this function must keep access to
    // it if its visibility changes.
    Register<LineRenderer>("LineRenderer")
        .Base<Renderer>()
        .Field("positions", &LineRenderer::_positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("dashLength", &LineRenderer::dashLength)
        .Field("gapLength", &LineRenderer::gapLength);
    // simulationSpace and stopAction rely on the two particle enums registered above. A new
    // setting on ParticleSystem stays out of reach of data until it gets a line here.
    Register<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("seed", &ParticleSystem::seed)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Method("Play", &ParticleSystem::Play)
        .Method("Clear", &ParticleSystem::Clear);
}

}  // namespace engine
