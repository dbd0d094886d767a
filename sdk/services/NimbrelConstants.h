// Names the SDK shares between its parts: stored keys, the app settings resource, network names.
#pragma once

namespace NimbrelFoundation {

struct NimbrelConstants {
    static constexpr const char* PREF_NBL_ELIGIBLE_TO_SHOW_ADS = "nbl_eligible_to_show_ads";
    static constexpr const char* PREF_NBL_CONSENT_POPUP_SHOWED = "nbl_consent_popup_showed";
    static constexpr const char* RC_NBL_FIRST_OPEN_DATE = "nbl_first_open_date";
    static constexpr const char* LAST_SUCCESS_LOAD_DYNAMIC_ID = "nbl_last_success_load_dynamic_id";
    static constexpr const char* PREF_DYNAMIC_IDS = "nbl_DynamicIds";
    static constexpr const char* NIMBREL_APP_SETTINGS_NAME = "NimbrelAppSettings";
    static constexpr const char* AD_NETWORK_NAME_NONE = "none";
    static constexpr const char* AD_NETWORK_NAME_ADMOB = "admob";
};

}  // namespace NimbrelFoundation
