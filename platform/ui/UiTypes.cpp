// Field and method registration of rect transforms, canvases, graphics, buttons and the event system.
#include "platform/ui/UiTypes.h"

#include "platform/engine/EditorEvent.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

// Binds the names used in data and by editor events to C++ members. The strings are separate from
// the member names, so a member can be renamed freely while changing its string breaks data that
// uses it. Enums come before the types here that use them, and Graphic before Image and Text,
// which name it as their base; a new field or type has to be added here to be reachable by name.
void RegisterUiTypes() {
    RegisterEnum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                   {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    RegisterEnum<ImageType>(
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    // The method decides how the plain number in fillOrigin is read: 1 is the right for Horizontal
    // and Radial360 but the top for Vertical.
    RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                              {"Vertical", FillMethod::Vertical},
                              {"Radial360", FillMethod::Radial360}});
    // Each name is paired with its value, so the order of this list is free, unlike the order of
    // the enum itself, which text placement computes with.
    RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                              {"UpperCenter", TextAnchor::UpperCenter},
                              {"UpperRight", TextAnchor::UpperRight},
                              {"MiddleLeft", TextAnchor::MiddleLeft},
                              {"MiddleCenter", TextAnchor::MiddleCenter},
                              {"MiddleRight", TextAnchor::MiddleRight},
                              {"LowerLeft", TextAnchor::LowerLeft},
                              {"LowerCenter", TextAnchor::LowerCenter},
                              {"LowerRight", TextAnchor::LowerRight}});

    // The fields are bound directly, without setters, which works because layout is computed from
    // them when asked. visualScale is left out: it belongs to drawing at run time and cannot be
    // set by name here.
    Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // Alpha is offered twice: as a field for data and as a method that an event can call with a
    // value.
    Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Method("SetAlpha", &CanvasGroup::SetAlpha);
    // Graphic is abstract, so this entry serves as the shared part that Image and Text pull in
    // through Base. SetEnabled comes from Behaviour and is listed here once for both. The state
    // tint is not registered, as selectables set it at run time.
    Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Method("SetEnabled", &Behaviour::SetEnabled);
    // The fillAmount field is written as given, while the SetFillAmount method clamps before
    // storing. A value of 1.5 stays 1.5 through the field and becomes 1 through the method; both
    // draw a full image, since drawing clamps too.
    Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnit", &Image::pixelsPerUnit)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("outlineColor", &Image::outlineColor)
        .Field("outlineWidth", &Image::outlineWidth)
        .Method("SetFillAmount", &Image::SetFillAmount);
    // The method called SetText in events is SetTextValue in C++, which takes the string by value
    // as events pass it; the C++ SetText takes a string view and is not reachable by name.
    Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Field("shrinkToFit", &Text::shrinkToFit)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset)
        .Method("SetText", &Text::SetTextValue);
    // No base is named here, so SetEnabled has to be listed again rather than coming from the
    // Graphic entry.
    Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale)
        .Field("fadeDuration", &Button::fadeDuration)
        .Method("SetInteractable", &Button::SetInteractable)
        .Method("Press", &Button::Press)
        .Method("SetEnabled", &Behaviour::SetEnabled);
    // Only the type name is registered. The pointer feed is a function, wired in code through
    // SetPointerFeed, and the press state lives only at run time.
    Register<EventSystem>("EventSystem");
}

}  // namespace engine
