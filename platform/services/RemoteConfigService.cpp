// All state sits behind one lock; the work of every call runs on the service thread, so calls made
// from any thread are served in the order they were made.
#include "platform/services/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceThread.h"
#include "platform/services/ServicesConfig.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Guarded by s_mutex. Only the cache reaches the file; defaults, the last fetch's status and a
// forced outcome last as long as the process.
struct State {
    bool loaded = false;
    std::map<std::string, std::string> defaults;
    RemoteConfigService::Cache cache;
    RemoteConfigInfo info;
    RemoteConfigService::ForcedFetch forced = RemoteConfigService::ForcedFetch::None;
};

// Never destroyed: the service thread may still be at work while the process exits.
std::mutex& s_mutex = *new std::mutex;
State& s_state = *new State;

// Returns a view into the caller's text, so it must not outlive that text. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Trims the text and drops one leading "+"; false when no number can follow.
bool StripPlus(std::string_view& text) {
    // std::from_chars takes a leading "-" but neither spaces nor a "+", so both are removed here
    // first.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and be read as -5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    return !text.empty();
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::filesystem::path CachePath() {
    return AppDataFolder::Root() / RemoteConfigService::CACHE_FILE_NAME;
}

// Under the lock.
void LoadOnce(State& state) {
    if (state.loaded) return;
    // Set before the read, so a missing or damaged file is tried once and not again on every call.
    state.loaded = true;
    std::string text;
    if (!AppDataFolder::ReadAllText(CachePath(), text)) return;
    if (auto cache = RemoteConfigService::ParseCache(text)) {
        state.cache = std::move(*cache);
        // The info then reports the earlier run's fetch time even before this run fetches.
        state.info.fetchTimeMilliseconds = state.cache.fetchTimeMilliseconds;
    } else {
        Log::Warningf("Remote config: {} is damaged and is ignored", CachePath().string());
    }
}

// Under the lock.
void Save(const State& state) {
    Json record = Json::object();
    record["fetchTime"] = state.cache.fetchTimeMilliseconds;
    // Left out until a fetch has succeeded: ParseCache takes the presence of this member as
    // hasFetched, so a fetch that returned no values still counts as one.
    if (state.cache.hasFetched) record["fetched"] = state.cache.fetched;
    record["active"] = state.cache.active;
    AppDataFolder::WriteAllText(CachePath(), record.dump());
}

// Only the top level becomes keys. A nested object or array is held as its JSON text under its
// key: {"a": {"b": 1}} gives "a" the text {"b":1}.
std::map<std::string, std::string> ServerTexts(const Json& object) {
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : object.items()) values[key] = RemoteConfigService::ServerText(value);
    return values;
}

// The server's values from the configured address, fetched on the service thread; nothing (with
// the reason in `error`) when the server cannot give them.
std::optional<std::map<std::string, std::string>> FetchFromServer(const std::string& url,
                                                                  std::string& error) {
    // The service thread is blocked until the request is done, so tasks posted meanwhile wait
    // behind it.
    auto request = HttpRequest::Get(url, {}, RemoteConfigService::HTTP_TIMEOUT_SECONDS);
    request->Send();
    while (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (request->result() != HttpResult::Success) {
        error = request->error();
        return std::nullopt;
    }
    // The values are printed back to texts, which recurses: the nesting is checked first.
    std::string problem;
    const std::optional<Json> body = ParseJsonText(request->text(), problem);
    if (!body || !body->is_object()) {
        error = "the answer is not a JSON object of values" + (body ? std::string() : " (" + problem + ")");
        return std::nullopt;
    }
    return ServerTexts(*body);
}

// Call under the lock. The cache and fetch time stay as they were, so values from an earlier fetch
// can still be read and activated.
void Fail(State& state, FetchFailureReason reason) {
    state.info.lastFetchStatus = FetchStatus::Failure;
    state.info.lastFetchFailureReason = reason;
}

// Tries in turn a forced outcome, a fresh enough cache, the network check and then the real fetch.
// Every path unlocks before it finishes the task, because continuations run right here on this
// thread and one that calls GetValue would lock s_mutex a second time.
void RunFetch(const ServiceTask<>& task, double cacheExpirationSeconds) {
    std::unique_lock lock(s_mutex);
    LoadOnce(s_state);
    // Taken before the request, so the age of the values counts from when the fetch began, not
    // from when the answer came.
    const std::int64_t now = ServiceClock::NowMilliseconds();
    // Reading the forced outcome also clears it, so it applies to one fetch only.
    const RemoteConfigService::ForcedFetch forced =
        std::exchange(s_state.forced, RemoteConfigService::ForcedFetch::None);
    switch (forced) {
        case RemoteConfigService::ForcedFetch::Failure:
            Fail(s_state, FetchFailureReason::Error);
            lock.unlock();
            task.SetFaulted("the fetch failed");
            return;
        case RemoteConfigService::ForcedFetch::Throttled:
            Fail(s_state, FetchFailureReason::Throttled);
            // One hour ahead: 60 * 60 * 1000 = 3,600,000 ms.
            s_state.info.throttledEndTimeMilliseconds = now + 60 * 60 * 1000;
            lock.unlock();
            task.SetFaulted("fetches are throttled");
            return;
        // The task completes normally although the status says Pending; callers have to look at
        // Info to tell this from a success.
        case RemoteConfigService::ForcedFetch::Pending:
            s_state.info.lastFetchStatus = FetchStatus::Pending;
            lock.unlock();
            task.SetResult({});
            return;
        case RemoteConfigService::ForcedFetch::None:
            break;
    }
    // Milliseconds to seconds: fetched at 1,000,000 and now 1,030,000 gives an age of 30. An
    // expiration of 60 is answered from the cache, one of 30 is not, and 0 always goes on to
    // fetch. A negative age means the clock was set back, and the cache is then not relied on.
    const double age = static_cast<double>(now - s_state.cache.fetchTimeMilliseconds) / 1000.0;
    if (s_state.cache.hasFetched && age >= 0 && age < cacheExpirationSeconds) {
        s_state.info.lastFetchStatus = FetchStatus::Success;
        s_state.info.lastFetchFailureReason = FetchFailureReason::None;
        lock.unlock();
        task.SetResult({});
        return;
    }
    // Checked after the cache, so an offline device still succeeds while its last fetch is fresh.
    if (Reachability::Current() == NetworkReachability::NotReachable) {
        Fail(s_state, FetchFailureReason::Error);
        lock.unlock();
        task.SetFaulted("the device has no network");
        return;
    }
    const ServicesConfig config = ServicesConfig::Current();
    std::optional<std::map<std::string, std::string>> values;
    std::string error;
    if (config.remoteConfigUrl.empty()) {
        // No waiting is involved here, so the lock stays held.
        values = ServerTexts(config.remoteConfig);
    } else {
        // The lock is not held across the request, so readers are not kept waiting on the network.
        lock.unlock();
        values = FetchFromServer(config.remoteConfigUrl, error);
        lock.lock();
    }
    // Only the request path can leave this empty. The lock is held again by now, as Fail needs.
    if (!values) {
        Log::Warningf("Remote config: the fetch from {} failed: {}", config.remoteConfigUrl, error);
        Fail(s_state, FetchFailureReason::Error);
        lock.unlock();
        task.SetFaulted(error);
        return;
    }
    // Replaces the whole set, so keys the server no longer sends disappear. GetValue keeps
    // answering from the active set until ActivateAsync runs.
    s_state.cache.fetched = std::move(*values);
    s_state.cache.hasFetched = true;
    s_state.cache.fetchTimeMilliseconds = now;
    s_state.info.fetchTimeMilliseconds = now;
    s_state.info.lastFetchStatus = FetchStatus::Success;
    s_state.info.lastFetchFailureReason = FetchFailureReason::None;
    // Written before the task finishes, so a continuation finds the file already updated.
    Save(s_state);
    lock.unlock();
    task.SetResult({});
}

}  // namespace

// Blank text reads as false, while a number such as "2" is neither and gives nothing.
std::optional<bool> RemoteConfigValue::ParseBoolean(std::string_view text) {
    const std::string word = Lower(Trim(text));
    if (word == "true" || word == "t" || word == "yes" || word == "y" || word == "on" || word == "1")
        return true;
    if (word == "false" || word == "f" || word == "no" || word == "n" || word == "off" || word == "0" ||
        word.empty())
        return false;
    return std::nullopt;
}

// The whole text must be used up: " +42 " gives 42, but "1.5" stops at the point and gives
// nothing, as does a number beyond 64 bits.
std::optional<std::int64_t> RemoteConfigValue::ParseLong(std::string_view text) {
    if (!StripPlus(text)) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Exponents are accepted, so "1e3" gives 1000. std::from_chars also reads "inf" and "nan", which
// the isfinite check turns away.
std::optional<double> RemoteConfigValue::ParseDouble(std::string_view text) {
    if (!StripPlus(text)) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Numbers are printed as JSON, so the double 1.0 becomes "1.0", which ParseDouble reads but
// ParseLong does not.
std::string RemoteConfigService::DefaultText(const RemoteConfigDefault& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else
                return Json(v).dump();
        },
        value);
}

// A string is taken without its JSON quotes, and null becomes the empty text, which ParseBoolean
// reads as false. Invalid UTF-8 is replaced when dumping instead of throwing.
std::string RemoteConfigService::ServerText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RemoteConfigService::Cache> RemoteConfigService::ParseCache(std::string_view text) {
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    Cache cache;
    if (auto it = root.find("fetchTime"); it != root.end() && it->is_number_integer())
        cache.fetchTimeMilliseconds = it->get<std::int64_t>();
    // Tells whether the member is there as an object; entries in it that are not strings are
    // skipped.
    const auto readTexts = [&root](const char* name, std::map<std::string, std::string>& out) {
        const auto it = root.find(name);
        if (it == root.end() || !it->is_object()) return false;
        for (const auto& [key, value] : it->items())
            if (value.is_string()) out[key] = value.get<std::string>();
        return true;
    };
    cache.hasFetched = readTexts("fetched", cache.fetched);
    readTexts("active", cache.active);
    return cache;
}

ServiceTask<> RemoteConfigService::SetDefaultsAsync(
    const std::map<std::string, RemoteConfigDefault>& defaults) {
    // Converted on the caller's thread, so the caller's map is not needed after the return.
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : defaults) texts[key] = DefaultText(value);
    ServiceTask<> task;
    ServiceThread::Post([task, texts = std::move(texts)]() mutable {
        {
            std::lock_guard lock(s_mutex);
            LoadOnce(s_state);
            // The whole map is replaced, not merged: keys set earlier and absent now are gone.
            s_state.defaults = std::move(texts);
        }
        task.SetResult({});
    });
    return task;
}

ServiceTask<> RemoteConfigService::FetchAsync(double cacheExpirationSeconds) {
    ServiceTask<> task;
    ServiceThread::Post([task, cacheExpirationSeconds] { RunFetch(task, cacheExpirationSeconds); });
    return task;
}

ServiceTask<bool> RemoteConfigService::ActivateAsync() {
    ServiceTask<bool> task;
    ServiceThread::Post([task] {
        bool changed = false;
        {
            std::lock_guard lock(s_mutex);
            LoadOnce(s_state);
            // With nothing ever fetched the active values stay and the result is false.
            if (s_state.cache.hasFetched) {
                // Compared before the copy overwrites the active set. The fetched set is copied,
                // not moved, so a second activation finds both equal and returns false.
                changed = s_state.cache.active != s_state.cache.fetched;
                s_state.cache.active = s_state.cache.fetched;
                if (changed) Save(s_state);
            }
        }
        task.SetResult(changed);
    });
    return task;
}

// Runs on the calling thread, and the first use may read the file there. An active value wins over
// a default even when its text is empty.
RemoteConfigValue RemoteConfigService::GetValue(const std::string& key) {
    std::lock_guard lock(s_mutex);
    LoadOnce(s_state);
    if (auto it = s_state.cache.active.find(key); it != s_state.cache.active.end())
        return {it->second, ValueSource::RemoteValue};
    if (auto it = s_state.defaults.find(key); it != s_state.defaults.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

RemoteConfigInfo RemoteConfigService::Info() {
    std::lock_guard lock(s_mutex);
    LoadOnce(s_state);
    return s_state.info;
}

// Taken up by the next fetch to run, which may be one already queued on the service thread.
void RemoteConfigService::ForceNextFetch(ForcedFetch outcome) {
    std::lock_guard lock(s_mutex);
    s_state.forced = outcome;
}

void RemoteConfigService::ResetForTests() {
    // Must come before the lock: queued work takes s_mutex itself, so waiting while holding it
    // could never end.
    ServiceThread::WaitIdle();
    std::lock_guard lock(s_mutex);
    // Clears `loaded` too, which is what makes the next use read the file again.
    s_state = State{};
}

}  // namespace engine
