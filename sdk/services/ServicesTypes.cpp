/*
 * Makes the services components known to the engine by name and builds the object that starts the
 * SDK. Registration ties a text name to each class and, for some, to the fields and methods that
 * data may refer to. CreateSdkStartupObject adds its two components by C++ type instead, so it
 * does not look them up by those names.
 */
#include "sdk/services/ServicesTypes.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "sdk/services/FirebaseInit.h"
#include "sdk/services/IW3_AdjustTrack.h"
#include "sdk/services/InAppReviewController.h"
#include "sdk/services/InAppReviewService.h"
#include "sdk/services/InAppUpdateController.h"
#include "sdk/services/NBLMainThreadDispatcher.h"
#include "sdk/services/NimbrelSDK.h"
#include "sdk/services/RestClient.h"
#include "sdk/services/SDKInitializer.h"

void RegisterServicesTypes() {
    using engine::Register;
    using namespace NimbrelFoundation;
    Register<Common::NBLMainThreadDispatcher>("NBLMainThreadDispatcher");
    Register<SDKInitializer>("SDKInitializer");
    Register<NimbrelSDK>("NimbrelSDK");
    Register<Network::RestClient>("RestClient");
    // The texts here are what data refers to, while the member pointers are checked by the
    // compiler. Renaming a member in C++ therefore needs only its pointer changed; changing the
    // text breaks the data that uses it.
    Register<Util::InAppUpdateController>("InAppUpdateController")
        .Field("_onAppNotUpdated", &Util::InAppUpdateController::_onAppNotUpdated)
        .Method("StartUpdate", &Util::InAppUpdateController::StartUpdate);
    Register<Util::InAppReviewService>("InAppReviewService");
    Register<Util::InAppReviewController>("InAppReviewController")
        .Method("StartReview", &Util::InAppReviewController::StartReview);
    Register<IW3_AdjustTrack>("IW3_AdjustTrack")
        .Field("t_levelStart", &IW3_AdjustTrack::t_levelStart)
        .Field("t_levelPassed", &IW3_AdjustTrack::t_levelPassed)
        .Field("t_levelFailed", &IW3_AdjustTrack::t_levelFailed)
        .Method("TrackWithToken", &IW3_AdjustTrack::TrackWithToken);
    Register<FirebaseInit>("FirebaseInit")
        .Method("FetchMyData", &FirebaseInit::FetchMyData)
        .Method("DisplayData", &FirebaseInit::DisplayData)
        .Method("AddLevelStartLog", &FirebaseInit::AddLevelStartLog)
        .Method("AddLevelFailLog", &FirebaseInit::AddLevelFailLog)
        .Method("AddLevelWinLog", &FirebaseInit::AddLevelWinLog)
        .Method("AddWatchFullAds", &FirebaseInit::AddWatchFullAds)
        .Method("AddWatchRewarded", &FirebaseInit::AddWatchRewarded);
}

engine::GameObject* CreateSdkStartupObject() {
    // Engine::Current() is reached only once an engine exists; callers get null otherwise.
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject* object = engine::Engine::Current().CreateGameObject("SDK");
    // Marked persistent before the components are added, so any work they do on being added
    // already runs on a persistent object.
    engine::DontDestroyOnLoad(object);
    object->AddComponent<SDKInitializer>();
    object->AddComponent<NimbrelFoundation::NimbrelSDK>();
    return object;
}
