// A failed, timed-out or unparsable download changes nothing stored, so the next start tries again
// and the cache of an earlier run stays in use.
// Awaited waits and routines are named locals: g++ 12 destroys a temporary in a co_await operand
// twice when it owns heap memory.
#include "sdk/services/NimbrelAppSettingUtils.h"

#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/DateTime.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"
#include "sdk/services/TextEncoding.h"

namespace NimbrelFoundation::Config {

using Common::NDebug;
using Util::TextEncoding;

namespace {
// Written only when a load ends, so while a later download is still running it shows how the
// previous one ended.
RuntimeDataOutcome s_lastOutcome = RuntimeDataOutcome::NotRun;
}

// With data "ABC" and code "12", 'A' (0x41) ^ '1' (0x31) gives 'p', 'B' ^ '2' gives 'p', and 'C'
// meets '1' again and gives 'r': "ppr".
std::u16string NimbrelAppSettingUtils::XorEncodeString(std::u16string_view data, std::u16string_view code) {
    // Without this return an empty code would make the index below a modulo by zero.
    if (code.empty()) return {};
    std::u16string out(data.size(), u'\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        out[i] = static_cast<char16_t>(data[i] ^ code[i % code.size()]);
    return out;
}

// The code advances per 16-bit unit, not per byte: "é" uses up one unit of it, though it takes two
// bytes in UTF-8.
std::string NimbrelAppSettingUtils::XorEncodeString(std::string_view data, std::string_view code) {
    return TextEncoding::Utf16ToUtf8(
        XorEncodeString(TextEncoding::Utf8ToUtf16(data), TextEncoding::Utf8ToUtf16(code)));
}

// The strings are taken by value because the routine lives on over several frames, when a caller's
// own strings may be gone.
engine::Routine NimbrelAppSettingUtils::LoadRuntimeData(std::string runtimeUrl, std::string runtimeCode,
                                                        float timeoutSeconds) {
    if (runtimeUrl.empty() || runtimeCode.empty()) {
        s_lastOutcome = RuntimeDataOutcome::Skipped;
        co_return;
    }
    engine::Routine fetch = FetchRuntimeData(std::move(runtimeUrl), std::move(runtimeCode), timeoutSeconds);
    co_await std::move(fetch);
}

engine::Routine NimbrelAppSettingUtils::FetchRuntimeData(std::string url, std::string runtimeCode,
                                                         float timeoutSeconds) {
    auto request = engine::HttpRequest::Get(url);
    request->Send();
    float elapsed = 0;
    // Completion is tested before the time-out, so an answer that is there in the last frame still
    // counts. With a limit of 1 s and frames of 0.25 s, the fourth pass reaches 1.0 and gives up
    // after three waits.
    while (!request->isDone()) {
        elapsed += engine::Time::deltaTime();
        if (elapsed >= timeoutSeconds) {
            s_lastOutcome = RuntimeDataOutcome::TimedOut;
            NDebug::LogWarning(
                NDebug::Format("The runtime data from {0} did not arrive in {1} s", url, timeoutSeconds));
            request->Dispose();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (request->result() != engine::HttpResult::Success) {
        s_lastOutcome = RuntimeDataOutcome::RequestFailed;
        NDebug::LogWarning(
            NDebug::Format("The runtime data could not be loaded from {0}: {1}", url, request->error()));
        request->Dispose();
        co_return;
    }
    // The body is copied out before the request is disposed of, as the error text is above.
    const std::string body = TextEncoding::SanitizeUtf8(request->text());
    request->Dispose();
    // Encoded before the XOR, so the cache holds the body still transformed and needs the same
    // runtime code to be read.
    const std::string cached = TextEncoding::Base64Encode(body);
    const std::string document = XorEncodeString(body, runtimeCode);
    // Parsing comes before both stores, so a document that is refused cannot replace a usable
    // cache.
    if (!NimbrelAppSettingsLoader::AppSettings().ParseAdSettings(document)) {
        s_lastOutcome = RuntimeDataOutcome::NotParsed;
        co_return;
    }
    Data::NBLData::SetLastSuccessLoadDynamicID(engine::DateTime::Now());
    Data::NBLData::SetRuntimeDynamicIDs(cached);
    s_lastOutcome = RuntimeDataOutcome::Loaded;
}

RuntimeDataOutcome NimbrelAppSettingUtils::LastLoadOutcome() {
    return s_lastOutcome;
}

void NimbrelAppSettingUtils::ResetForTests() {
    s_lastOutcome = RuntimeDataOutcome::NotRun;
}

// A bad entry is skipped alone and without a log line. The is_string test must come before
// get_ref, which throws on another type.
AdUnitDictionary NimbrelAppSettingUtils::ParseAdUnitDictionary(const nlohmann::json& nativeAdToken) {
    AdUnitDictionary units;
    if (!nativeAdToken.is_object()) return units;
    for (const auto& [name, value] : nativeAdToken.items())
        if (!name.empty() && value.is_string() && !value.get_ref<const std::string&>().empty())
            units[name] = value.get<std::string>();
    return units;
}

}  // namespace NimbrelFoundation::Config
