// Registration of the services components for data, and the SDK start-up object every run of the
// app begins with.
#pragma once

namespace engine {
class GameObject;
}

void RegisterServicesTypes();

// A persistent object carrying SDKInitializer and NimbrelSDK, created in the running engine before
// the first scene; creating it runs the whole SDK start-up.
engine::GameObject* CreateSdkStartupObject();
