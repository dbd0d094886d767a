// The app settings record: the shipped resource, damaged records, the dynamic-before-static
// properties, the runtime-data document and its cache, the XOR transform and Base64.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"
#include "sdk/services/TextEncoding.h"

namespace {

using NimbrelFoundation::Config::AdUnitDictionary;
using NimbrelFoundation::Config::NimbrelAppSettings;
using NimbrelFoundation::Config::NimbrelAppSettingsLoader;
using NimbrelFoundation::Config::NimbrelAppSettingUtils;
using NimbrelFoundation::Data::NBLData;
using NimbrelFoundation::Util::TextEncoding;

// Binary mode hands the bytes over unchanged. A file that cannot be opened gives an empty text,
// not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NimbrelAppSettingsTest : public SdkServicesTest {
protected:
    // Fills only static ids, so the dynamic fields stay empty and a getter returns the static
    // value until a test adds runtime data.
    static NimbrelAppSettings WithStaticIds() {
        NimbrelAppSettings settings;
        settings.AndroidYandexAoaAdUnitId = "yandex-static";
        settings.AndroidAdmobBannerId = "banner-static";
        settings.AndroidAdmobAppOpenId = "aoa-static";
        settings.AndroidAdmobNativeIds = {{"menu", "native-static-menu"}, {"win", "native-static-win"}};
        settings.runtimeCodeAndroid = "k3y!";
        return settings;
    }
};

TEST_F(NimbrelAppSettingsTest, TheShippedRecordLoadsWholeWithItsTokensAndRuntimeAddress) {
    Engine();
    const std::string file = std::string(INKWARD_SOURCE_DIR) + "/assets/resources/NimbrelAppSettings.json";
    engine::LogCapture log;
    const auto settings = NimbrelAppSettings::FromJsonText(ReadFile(file), file);
    ASSERT_TRUE(settings);
    // The message is evaluated only when the check fails, that is when there is a line, so front()
    // is not reached on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_FALSE(settings->AndroidAppSecret.empty());
    EXPECT_FALSE(settings->runtimeCodeAndroid.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the shipped address must point to the local machine.
    EXPECT_EQ(settings->runtimeUrlAndroid.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(settings->AndroidAdjustToken.size(), 12u);
    EXPECT_EQ(settings->AndroidInterShowSuccessEventToken.size(), 6u);
    EXPECT_FALSE(settings->AndroidIronSourceDevKey.empty());
    EXPECT_TRUE(settings->AndroidAdmobNativeIdsDynamic.empty())
        << "dynamic ids come from the runtime data only";
}

TEST_F(NimbrelAppSettingsTest, TheLoaderReadsTheResourceOfTheEnginesAssetsAndNamesNoSecret) {
    _assets.Write(
        "resources/NimbrelAppSettings.json",
        R"({"AndroidAppSecret": "s3cr3t-value", "runtimeCodeAndroid": ["xor-key"], "AndroidAdjustToken": "tok",
                      "AdaptiveBannerEnabled": "yes", "AndroidAdmobNativeIds": {"menu": 5}, "Unheard": 1})");
    Engine();
    // Drops any settings already in place, so that the next AppSettings() has to read the resource
    // written above.
    NimbrelAppSettingsLoader::SetAppSettings(std::nullopt);
    engine::LogCapture log;
    const NimbrelAppSettings& settings = NimbrelAppSettingsLoader::AppSettings();
    EXPECT_EQ(settings.AndroidAppSecret, "s3cr3t-value");
    EXPECT_EQ(settings.AndroidAdjustToken, "tok");
    EXPECT_EQ(settings.runtimeCodeAndroid, "") << "a field of the wrong type stays empty";
    EXPECT_FALSE(settings.AdaptiveBannerEnabled);
    EXPECT_TRUE(settings.AndroidAdmobNativeIds.empty());
    EXPECT_TRUE(log.Contains("\"runtimeCodeAndroid\" must be a text", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("\"AdaptiveBannerEnabled\" must be true or false", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("\"Unheard\"", engine::LogLevel::Warning));
    // Messages may name a field but not show its value. This includes the value inside the field
    // of the wrong type, where printing the offending JSON would reveal it.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("xor-key"), std::string::npos) << line.text;
    }
    EXPECT_EQ(&NimbrelAppSettingsLoader::AppSettings(), &settings) << "loaded once for the run";

    _assets.Write("resources/NimbrelAppSettings.json", "not json");
    // Init() reads the resource again into the same object, so references handed out earlier stay
    // valid and see the new values.
    NimbrelAppSettingsLoader::Init();
    EXPECT_EQ(settings.AndroidAdjustToken, "") << "an unreadable record gives an empty one";
}

// A getter prefers the dynamic id and falls back to the static one for that id alone. For "win"
// the dynamic value is empty, so the static unit is returned; "shop" is in neither map and gives
// an empty text.
TEST_F(NimbrelAppSettingsTest, RuntimeDataFillsTheDynamicIdsAndAMissingMemberFallsBackToTheStaticId) {
    NimbrelAppSettings settings = WithStaticIds();
    ASSERT_TRUE(settings.ParseAdSettings(
        R"({"admob": {"appOpen": "aoa-dyn", "banner": "banner-dyn", "nativeAd": {"menu": "native-dyn", "": "x", "win": ""}},
            "yandex": {"appOpen": "yandex-dyn"}})"));
    EXPECT_EQ(settings.AdmobAOAAdUnitId(), "aoa-dyn");
    EXPECT_EQ(settings.AdmobBannerAdUnitId(), "banner-dyn");
    EXPECT_EQ(settings.YandexAoaAdUnitId(), "yandex-dyn");
    EXPECT_EQ(settings.GetAdmobNativeAdUnitForPlacement("menu"), "native-dyn");
    EXPECT_EQ(settings.GetAdmobNativeAdUnitForPlacement("win"), "native-static-win")
        << "an empty value is not taken";
    EXPECT_EQ(settings.GetAdmobNativeAdUnitForPlacement("shop"), "");

    // A new document replaces the earlier dynamic ids and is not merged with them. It names only
    // the banner, so the app-open and native ids of the first document are cleared and the static
    // ones return.
    ASSERT_TRUE(settings.ParseAdSettings(R"({"admob": {"banner": "banner-dyn2"}})"));
    EXPECT_EQ(settings.AndroidYandexAoaAdUnitIdDynamic, "");
    EXPECT_EQ(settings.YandexAoaAdUnitId(), "yandex-static");
    EXPECT_EQ(settings.AdmobAOAAdUnitId(), "aoa-static");
    EXPECT_EQ(settings.GetAdmobNativeAdUnitForPlacement("menu"), "native-static-menu");
}

// The member is present but unusable, so the old entries are dropped, not kept. The parse as a
// whole still succeeds.
TEST_F(NimbrelAppSettingsTest, ANativeAdMemberThatIsNoObjectGivesAnEmptyMap) {
    for (const char* nativeAd : {"[\"menu\", \"x\"]", "\"menu\"", "7", "null"}) {
        NimbrelAppSettings settings = WithStaticIds();
        settings.AndroidAdmobNativeIdsDynamic = {{"old", "old-unit"}};
        ASSERT_TRUE(settings.ParseAdSettings(std::string(R"({"admob": {"nativeAd": )") + nativeAd + "}}"))
            << nativeAd;
        EXPECT_TRUE(settings.AndroidAdmobNativeIdsDynamic.empty()) << nativeAd;
    }
    // Entries are judged one by one: the number under "b" is left out while "a" stays.
    EXPECT_EQ(NimbrelAppSettingUtils::ParseAdUnitDictionary(nlohmann::json::parse(R"({"a": "1", "b": 2})")),
              (AdUnitDictionary{{"a", "1"}}));
}

// A document that is no object at all is refused before anything is cleared, so the dynamic id
// from before survives. That differs from a valid object with missing members, which resets them.
TEST_F(NimbrelAppSettingsTest, RuntimeDataThatIsNoObjectChangesNothing) {
    engine::LogCapture log;
    for (const char* text : {"", "{\"admob\": ", "[1, 2]", "\"text\""}) {
        NimbrelAppSettings settings = WithStaticIds();
        settings.AndroidAdmobBannerIdDynamic = "kept";
        EXPECT_FALSE(settings.ParseAdSettings(text)) << text;
        EXPECT_EQ(settings.AdmobBannerAdUnitId(), "kept") << text;
    }
    // One error line for each of the four texts.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    NimbrelAppSettings settings = WithStaticIds();
    EXPECT_TRUE(settings.ParseAdSettings(R"({"admob": "banner", "yandex": {"appOpen": 12}})"));
    EXPECT_EQ(settings.AdmobBannerAdUnitId(), "banner-static")
        << "a member of the wrong type counts as missing";
    // The two warnings belong to the admob section that is a text and to the yandex appOpen that
    // is a number.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

// The transform works on UTF-16 units and changes neither their number nor their order. The
// samples include accented and Chinese characters and a surrogate pair, which must come back
// whole.
TEST_F(NimbrelAppSettingsTest, XorTwiceWithTheSameCodeIsTheIdentity) {
    const std::u16string code = u"k3y!";
    for (const std::u16string& data :
         {std::u16string(u"{\"admob\": {}}"), std::u16string(u"\u00e9t\u00e9 \u4e2d"), std::u16string(),
          std::u16string(u"\xD83D\xDE00 pair")}) {
        const std::u16string once = NimbrelAppSettingUtils::XorEncodeString(data, code);
        EXPECT_EQ(once.size(), data.size());
        EXPECT_EQ(NimbrelAppSettingUtils::XorEncodeString(once, code), data);
        // An empty text has nothing to change, so only the others must differ. Each unit of the
        // code is non-zero and therefore changes the unit it meets.
        if (!data.empty()) {
            EXPECT_NE(once, data);
        }
    }
    // 'a' is 0x61 and becomes 0x60, the backtick; 'b' is 0x62 and becomes 0x63, which is 'c'. The
    // code has one unit and is repeated for the second character.
    EXPECT_EQ(NimbrelAppSettingUtils::XorEncodeString(std::u16string(u"ab"), u"\x0001"), u"`c");
    const std::string text = "{\"yandex\": {\"appOpen\": \"caf\xc3\xa9\"}}";
    EXPECT_EQ(NimbrelAppSettingUtils::XorEncodeString(NimbrelAppSettingUtils::XorEncodeString(text, "k3y!"),
                                                      "k3y!"),
              text);
    EXPECT_EQ(NimbrelAppSettingUtils::XorEncodeString(text, ""), "") << "no code, no text";
}

TEST_F(NimbrelAppSettingsTest, Base64RoundTripsAndRefusesWhatIsNotBase64) {
    // One to four bytes cover the padding cases: two signs, one, none, and a full group followed
    // by a short one. The last sample states its length because its leading zero byte would
    // otherwise end the text.
    for (const std::string& bytes : {std::string(""), std::string("f"), std::string("fo"), std::string("foo"),
                                     std::string("foob"), std::string("\x00\xff\x10", 3)}) {
        const std::string encoded = TextEncoding::Base64Encode(bytes);
        EXPECT_EQ(TextEncoding::Base64Decode(encoded), bytes) << encoded;
    }
    EXPECT_EQ(TextEncoding::Base64Encode("foob"), "Zm9vYg==");
    // "foo" encodes to Zm9v and the remaining "b" to Yg==. A line break between the groups is
    // skipped.
    EXPECT_EQ(TextEncoding::Base64Decode("Zm9v\r\nYg=="), "foob");
    // In order: an incomplete group, a character outside the alphabet, a padding sign before the
    // end, nothing but padding, and three padding signs.
    for (const char* bad : {"Zm9", "Zm9v!g==", "Zg=a", "====", "Z==="})
        EXPECT_FALSE(TextEncoding::Base64Decode(bad)) << bad;
    // The byte 0xff cannot occur in UTF-8 and is replaced by U+FFFD, three bytes long. The
    // literals are split because a "b" directly after a hex escape would be read as one more
    // digit.
    EXPECT_EQ(TextEncoding::SanitizeUtf8("a\xff"
                                         "b"),
              "a\xef\xbf\xbd"
              "b");
}

TEST_F(NimbrelAppSettingsTest, TheCacheOfAnEarlierRunIsAppliedAndADamagedOneIsIgnoredWithALogLine) {
    NimbrelAppSettings& settings = Settings();
    const std::string document = R"({"admob": {"rewarded": "rewarded-cached"}})";
    // Builds the stored form: the document is transformed with the runtime code and then written
    // as Base64. Loading undoes the two steps in reverse order.
    NBLData::SetRuntimeDynamicIDs(TextEncoding::Base64Encode(
        NimbrelAppSettingUtils::XorEncodeString(document, settings.runtimeCodeAndroid)));
    settings.LoadCachedDynamicID();
    EXPECT_EQ(settings.AdmobRewardedAdUnitId(), "rewarded-cached");

    engine::LogCapture log;
    // The two texts fail at different stages. The first is no Base64; the second decodes, but the
    // transform turns it into something that is no JSON. In both cases the ids applied before
    // remain.
    for (const std::string& damaged :
         {std::string("%%%not base64"), TextEncoding::Base64Encode("plain text, not transformed")}) {
        NBLData::SetRuntimeDynamicIDs(damaged);
        settings.LoadCachedDynamicID();
        EXPECT_EQ(settings.AdmobRewardedAdUnitId(), "rewarded-cached") << damaged;
    }
    EXPECT_TRUE(log.Contains("not Base64", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("does not parse", engine::LogLevel::Warning));
    // Loading does not erase a cache it cannot use; the last damaged text is still stored as it
    // was.
    EXPECT_EQ(NBLData::RuntimeDynamicIDs(), TextEncoding::Base64Encode("plain text, not transformed"))
        << "nothing stored is lost";
}

}  // namespace
