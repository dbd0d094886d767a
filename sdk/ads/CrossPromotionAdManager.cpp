// The list is asked for once at a time; a response or a cache that is not a list of ads is treated
// as no list, so the next request asks again.
#include "sdk/ads/CrossPromotionAdManager.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/device/Application.h"
#include "platform/storage/AppDataFolder.h"
#include "sdk/ads/AdActionRequestBody.h"
#include "sdk/services/JsonHelper.h"
#include "sdk/services/MMPManager.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/RestClient.h"

namespace NimbrelFoundation::CrossPromotion {

using Common::NDebug;

namespace {

// Main thread only.
std::string& HostSetting() {
    // Built on first use, so it does not depend on the order in which static objects of different
    // sources are initialized.
    static std::string host;
    return host;
}

bool IsReserved(unsigned char c) {
    static constexpr std::string_view RESERVED = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return RESERVED.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::unique_ptr<CrossPromotionAdManager> CrossPromotionAdManager::s_instance;
std::mutex CrossPromotionAdManager::s_lockObj;

AdRequestCallback::AdRequestCallback(std::function<void(const NBLAd&)> call) : _call(std::move(call)) {
    _target = this;
}

void AdRequestCallback::operator()(const NBLAd& ad) const {
    // A callback with a life mark goes quiet once its owner is no longer alive; one without a mark
    // has no such check.
    if (_life && !_life->alive) return;
    if (_call) _call(ad);
}

CrossPromotionAdManager::CrossPromotionAdManager() : _random(std::random_device{}()) {}

CrossPromotionAdManager& CrossPromotionAdManager::Instance() {
    if (!s_instance) {
        std::lock_guard lock(s_lockObj);
        if (!s_instance) s_instance.reset(new CrossPromotionAdManager());
    }
    return *s_instance;
}

// A new instance drops the held list, the waiting requests and the flags, and the fixed seed makes
// the picks repeatable. A host set through SetHost stays, as it is kept outside the instance.
void CrossPromotionAdManager::ResetForTests(std::uint32_t seed) {
    std::lock_guard lock(s_lockObj);
    s_instance.reset(new CrossPromotionAdManager());
    s_instance->_random.seed(seed);
}

// Setting an empty host brings back the built-in one. The URLs are put together on each call, so a
// change applies from the next request.
std::string CrossPromotionAdManager::Host() {
    return HostSetting().empty() ? std::string(INKWARD_CROSS_PROMOTION_HOST) : HostSetting();
}

void CrossPromotionAdManager::SetHost(std::string host) {
    HostSetting() = std::move(host);
}

std::string CrossPromotionAdManager::ADS_URL() {
    return Host() + ADS_PATH;
}

std::string CrossPromotionAdManager::AD_ACTION_URL() {
    return Host() + AD_ACTION_PATH;
}

std::string CrossPromotionAdManager::CacheFilePath() const {
    return engine::Application::persistentDataPath() + "/" + CACHE_FILE_NAME;
}

std::optional<std::vector<NBLAd>> CrossPromotionAdManager::ParseAdList(std::string_view text) {
    return Util::JsonHelper::getJsonArray<NBLAd>(text);
}

// Encodes byte by byte, so a UTF-8 letter of two bytes becomes two escapes: C3 A9 gives "%c3%a9".
// A space becomes '+', and a real '+' is reserved and becomes "%2b", so the two stay distinct.
std::string CrossPromotionAdManager::EscapeUrlText(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string escaped;
    // Three characters per byte is the worst case, so the string need not grow in the loop.
    escaped.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a byte above 127 would be negative and give a wrong index into
        // HEX.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            escaped.push_back('+');
        } else if (c < 32 || c > 126 || IsReserved(c)) {
            escaped.push_back('%');
            escaped.push_back(HEX[c >> 4]);
            escaped.push_back(HEX[c & 0x0F]);
        } else {
            escaped.push_back(ch);
        }
    }
    return escaped;
}

void CrossPromotionAdManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    LoadAds();
}

// With a list held, the callback runs before this returns; otherwise it waits, and a load starts
// unless one is already under way.
void CrossPromotionAdManager::RequestAd(AdRequestCallback callback) {
    if (_ads) {
        PickRandomAd(callback);
        return;
    }
    _pendingAdRequestActions.push_back(std::move(callback));
    if (!_adLoading) LoadAds();
}

void CrossPromotionAdManager::RemovePendingListener(const AdRequestCallback& callback) {
    const auto found = std::find(_pendingAdRequestActions.begin(), _pendingAdRequestActions.end(), callback);
    // Removes one matching entry at most; a callback that was already answered is not found, and
    // nothing happens.
    if (found != _pendingAdRequestActions.end()) _pendingAdRequestActions.erase(found);
}

void CrossPromotionAdManager::PickRandomAd(const AdRequestCallback& callback) {
    // The distribution includes both ends, hence size() - 1; on an empty list that would wrap
    // around to a huge index.
    if (!_ads || _ads->empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, _ads->size() - 1);
    // A copy, because the callback may start a load that replaces the list while the ad is still
    // in use.
    const NBLAd ad = (*_ads)[pick(_random)];
    callback(ad);
}

void CrossPromotionAdManager::OnAdReady() {
    // Answered requests may ask again; they are answered at once, as the list is held now.
    std::vector<AdRequestCallback> waiting = std::move(_pendingAdRequestActions);
    _pendingAdRequestActions.clear();
    for (const AdRequestCallback& callback : waiting) PickRandomAd(callback);
}

void CrossPromotionAdManager::LoadAds() {
    LoadFromCloud(nullptr);
}

void CrossPromotionAdManager::LoadFromCloud(std::function<void(bool)> onDone) {
    // Set before the request goes out, so that callers arriving meanwhile queue up instead of
    // starting a second load.
    _adLoading = true;
    Network::RestClient* client = Network::RestClient::Instance();
    // Shared by three cases: no HTTP client, a failed request and an answer that does not parse.
    // If the cache gives nothing and no list was held, the waiting callbacks stay queued, and the
    // next RequestAd loads again for all of them.
    auto failed = [this, onDone](const std::string& error) {
        NDebug::LogWarning(NDebug::Format("House ads: the list could not be loaded: {0}", error));
        TryLoadFromCache();
        // Views that asked meanwhile get their ad from the kept list: nothing later would answer them.
        if (_ads) OnAdReady();
        _adLoading = false;
        if (onDone) onDone(false);
    };
    if (!client) {
        failed("the SDK's HTTP helper is not running");
        return;
    }
    client->Get(
        ADS_URL(),
        [this, onDone, failed](const std::string& text) {
            auto ads = ParseAdList(text);
            if (!ads) {
                failed("the answer is not a list of ads");
                return;
            }
            _ads = std::move(ads);
            // The raw text is stored only after it has parsed, so a bad answer cannot replace a
            // good cache. A failed write costs only the cache; this run goes on with the list in
            // memory.
            if (!engine::AppDataFolder::WriteAllText(CacheFilePath(), text))
                NDebug::LogWarning("House ads: the list could not be kept for runs without a network");
            OnAdReady();
            _adLoading = false;
            if (onDone) onDone(true);
        },
        failed);
}

void CrossPromotionAdManager::TryLoadFromCache() {
    std::string text;
    // A file that cannot be read, as on a first run, is passed over without a warning. Any list
    // already held stays.
    if (!engine::AppDataFolder::ReadAllText(CacheFilePath(), text)) return;
    auto ads = ParseAdList(text);
    if (!ads) {
        NDebug::LogWarning(
            NDebug::Format("House ads: {0} is not a list of ads; it is not used", CacheFilePath()));
        return;
    }
    _ads = std::move(ads);
}

void CrossPromotionAdManager::ReportImpression(const NBLAd& ad, const std::string& placement) {
    Report(true, ad, placement);
}

void CrossPromotionAdManager::ReportClick(const NBLAd& ad, const std::string& placement) {
    Report(false, ad, placement);
}

void CrossPromotionAdManager::Report(bool impression, const NBLAd& ad, const std::string& placement) {
    // The id is copied out because the advertising id comes through a callback, which may run
    // after the caller's ad is gone.
    const std::int32_t adId = ad.id;
    MMP::MMPManager::Instance().GetAdvertisingId(
        [impression, adId, placement](const std::string& advertisingId) {
            const AdActionRequestBody body =
                impression ? AdActionRequestBody::Builder::CreateImpression(adId, advertisingId, placement)
                           : AdActionRequestBody::Builder::CreateClick(adId, advertisingId, placement);
            // Without a client the report is dropped, and with null handlers the outcome of the
            // post is ignored; nothing is retried here.
            if (auto* client = Network::RestClient::Instance())
                client->Post(AD_ACTION_URL(), body.ToJson(), nullptr, nullptr);
        });
}

std::string CrossPromotionAdManager::GetContextTrackingUrl(const NBLAd& ad,
                                                           const std::string& placement) const {
    // Ad 7 in com.example.game at placement menu gives "7;com.example.game;menu", added as
    // "&adgroup=7%3bcom.example.game%3bmenu". Escaping the whole text keeps an '&' in a placement
    // from starting a new parameter. The tracking URL must already have a query part, since this
    // is joined with '&'.
    const std::string context =
        std::to_string(ad.id) + ";" + engine::Application::identifier() + ";" + placement;
    return ad.trackingUrl + "&adgroup=" + EscapeUrlText(context);
}

}  // namespace NimbrelFoundation::CrossPromotion
