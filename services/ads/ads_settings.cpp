/*
 * Turns the authored JSON into AdsSettings and copies the result onto the manager. Load reads and
 * parses the text, then FromJson fills a local object through Reader, which wraps the engine's
 * JsonReader. Faults from all sections collect in one list, so a single run reports every bad
 * member it meets. The local object replaces the output only if no fault was added, so settings
 * are never half applied.
 */
#include "services/ads/ads_settings.hpp"

#include "services/ads/ad_manager.hpp"

#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::Ads {

namespace {

using nlohmann::json;

using engine::JsonReader;
constexpr JsonReader::Need OPTIONAL = JsonReader::Need::Optional;

// Reads optional members of one JSON object (at the JSON pointer `path`)
// through the engine's reader.
class Reader {
public:
    // Keeps references to the JSON object and the engine reader, so both must outlive this one.
    // Only the path is owned.
    Reader(const json& object, std::string path, JsonReader& reader)
        : object_(object), path_(std::move(path)), reader_(reader) {}

    // The pointer leads into the document itself and is null for an absent member, which lets
    // callers tell absent from wrong.
    const json* Member(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    void Bool(const char* name, bool& out) { reader_.Bool(object_, path_, name, out, OPTIONAL); }
    void Float(const char* name, float& out) { reader_.Float(object_, path_, name, out, OPTIONAL); }
    // A share from 0 to 1.
    void Rate(const char* name, float& out) {
        // A value outside the range counts as a fault and so rejects the whole document: a
        // fillRate of 1.2 is refused, not clamped.
        reader_.Float(object_, path_, name, out, OPTIONAL, JsonReader::NumberRange::Between(0.0, 1.0));
    }
    void Double(const char* name, double& out) { reader_.Double(object_, path_, name, out, OPTIONAL); }
    void Int(const char* name, int32_t& out) { reader_.Int(object_, path_, name, out, OPTIONAL); }
    void String(const char* name, std::string& out) { reader_.String(object_, path_, name, out, OPTIONAL); }
    void Color(const char* name, engine::Color& out) {
        if (const json* v = Member(name)) {
            // Parsed into a local first, so a malformed colour leaves the caller's default in
            // place and only adds a fault.
            engine::Color c;
            if (v->is_string() && engine::Color::FromHex(v->get<std::string>(), c)) {
                out = c;
            } else {
                Fail(name, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
            }
        }
    }
    void Fail(const char* name, const char* expected) {
        // Looks the member up again to show the offending value in the fault; an absent member is
        // reported as JSON null.
        const json* v = Member(name);
        reader_.Expected(JsonReader::Join(path_, name), expected, v != nullptr ? *v : json());
    }
    std::string Path(const char* name) const { return JsonReader::Join(path_, name); }

private:
    const json& object_;
    std::string path_;
    JsonReader& reader_;
};

// Searches the known kinds by their AdsTypeName text, so names are matched exactly, including
// case. A new AdsType has to be added to this list too, or its key would be refused in the unit id
// tables.
bool AdsTypeFromName(const std::string& name, AdsType& out) {
    for (AdsType t :
         {AdsType::Banner, AdsType::Interstitial, AdsType::Rewarded, AdsType::AppOpen, AdsType::MRec}) {
        if (name == AdsTypeName(t)) {
            out = t;
            return true;
        }
    }
    return false;
}

// Collects ids in a local map and goes on after a bad entry, so all faults of the table are
// reported together. The output is replaced only if every entry was good.
bool ReadUnitIds(const json& object, const std::string& path, IAdsModule::UnitIds& out, JsonReader& reader) {
    if (!object.is_object()) {
        reader.Expected(path, "an object", object);
        return false;
    }
    IAdsModule::UnitIds ids;
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        AdsType type{};
        if (!AdsTypeFromName(it.key(), type)) {
            // Keys are data here, so each is checked. A misspelt "Rewardd" becomes a fault instead
            // of silently leaving Rewarded without an id.
            reader.Fault(
                JsonReader::Join(path, it.key()),
                "unknown field (expected an advertisement kind: Banner, Interstitial, Rewarded, AppOpen "
                "or MRec)");
            ok = false;
            continue;
        }
        std::string id;
        if (reader.ReadString(*it, JsonReader::Join(path, it.key()), id)) {
            ids[type] = std::move(id);
        } else {
            ok = false;
        }
    }
    if (ok) {
        out = std::move(ids);
    }
    return ok;
}

} // namespace

// Keeps only the first fault for callers that want one message. On success the list is empty,
// which also clears any old text in error.
bool AdsSettings::FromJson(const json& document, AdsSettings& out, std::string& error) {
    std::vector<engine::JsonFault> faults;
    const bool ok = FromJson(document, out, faults);
    error = faults.empty() ? std::string() : faults.front().Text();
    return ok;
}

bool AdsSettings::FromJson(const json& document, AdsSettings& out, std::vector<engine::JsonFault>& faults,
                           std::string_view file) {
    // The caller's list may already hold faults, so success is judged by growth: 2 before and 2
    // after is accepted, 2 before and 3 after is rejected.
    const std::size_t faultsBefore = faults.size();
    JsonReader reader(std::string(file), faults);
    if (!document.is_object()) {
        reader.Expected("", "an object at the top of the file", document);
        return false;
    }
    // Starts from defaults, not from the values in the output. A document that names one field
    // therefore resets all others once it is accepted; nothing is merged.
    AdsSettings s;
    Reader top(document, "", reader);
    top.Bool("isFakeAds", s.isFakeAds);

    if (const json* net = top.Member("adsNetworkConfig"); net) {
        if (!net->is_object()) {
            top.Fail("adsNetworkConfig", "an object");
        } else {
            // The preset name makes an absent adsModule select ApplovinMax through the same
            // comparison as a written one.
            std::string module = "ApplovinMax";
            const std::string netPath = top.Path("adsNetworkConfig");
            Reader r(*net, netPath, reader);
            r.String("adsModule", module);
            if (module == "ApplovinMax") {
                s.adsNetworkConfig.adsModule = AdsModuleType::ApplovinMax;
            } else if (module == "YodoAds") {
                s.adsNetworkConfig.adsModule = AdsModuleType::YodoAds;
            } else {
                r.Fail("adsModule", "ApplovinMax or YodoAds");
            }
            std::vector<std::string> extras;
            if (reader.StringList(*net, netPath, "extras", extras, OPTIONAL)) {
                s.adsNetworkConfig.extras = std::move(extras);
            }
        }
    }

    if (const json* cfg = top.Member("adsConfig"); cfg) {
        if (!cfg->is_object()) {
            top.Fail("adsConfig", "an object");
        } else {
            AdsConfig& c = s.adsConfig;
            Reader r(*cfg, top.Path("adsConfig"), reader);
            r.Bool("isTestAds", c.isTestAds);
            r.Float("checkLoadAdsInterval", c.checkLoadAdsInterval);
            r.Bool("shouldShowBanner", c.shouldShowBanner);
            std::string pos;
            r.String("bannerPos", pos);
            // Still empty when the member is absent, and then the default position stays.
            if (!pos.empty()) {
                const char* names[] = {"Top", "Bottom", "Left", "Right"};
                auto it = std::find(std::begin(names), std::end(names), pos);
                if (it == std::end(names)) {
                    r.Fail("bannerPos", "Top, Bottom, Left or Right");
                } else {
                    // The index in names becomes the enum value, "Bottom" at index 1 for example,
                    // so the order of names must match the values of BannerPos.
                    c.bannerPos = static_cast<BannerPos>(it - std::begin(names));
                }
            }
            r.Color("bannerBackgroundColor", c.bannerBackgroundColor);
            r.Bool("shouldShowAppOpen", c.shouldShowAppOpen);
            r.Float("appOpenAdsInterval", c.appOpenAdsInterval);
            r.Bool("shouldShowInter", c.shouldShowInter);
            r.Float("interAdsIntervalTime", c.interAdsIntervalTime);
            r.Float("interAfterRewardTime", c.interAfterRewardTime);
            r.Bool("isShowInterWhenNoReward", c.isShowInterWhenNoReward);
            r.Int("rewardReplaceInterCount", c.rewardReplaceInterCount);
        }
    }

    if (const json* ids = top.Member("AndroidUnitId"); ids) {
        // The result can be dropped: a failed table has added a fault, and the count at the end
        // rejects the document.
        ReadUnitIds(*ids, top.Path("AndroidUnitId"), s.AndroidUnitId, reader);
    }
    if (const json* ids = top.Member("IOSUnitId"); ids) {
        ReadUnitIds(*ids, top.Path("IOSUnitId"), s.IOSUnitId, reader);
    }

    // Only read into the settings object; ApplyTo does not pass this section to the manager.
    if (const json* sim = top.Member("simulatedNetwork"); sim) {
        if (!sim->is_object()) {
            top.Fail("simulatedNetwork", "an object");
        } else {
            SimulatedNetworkSettings& n = s.simulatedNetwork;
            Reader r(*sim, top.Path("simulatedNetwork"), reader);
            r.Float("initDelaySeconds", n.initDelaySeconds);
            r.Float("loadDelaySeconds", n.loadDelaySeconds);
            r.Float("interstitialSeconds", n.interstitialSeconds);
            r.Float("rewardedSeconds", n.rewardedSeconds);
            r.Float("appOpenSeconds", n.appOpenSeconds);
            r.Bool("rewardedSkippable", n.rewardedSkippable);
            r.Double("interstitialRevenue", n.interstitialRevenue);
            r.Double("rewardedRevenue", n.rewardedRevenue);
            r.Double("appOpenRevenue", n.appOpenRevenue);
            r.Double("bannerRevenue", n.bannerRevenue);
            r.Float("bannerRevenueIntervalSeconds", n.bannerRevenueIntervalSeconds);
            r.String("networkName", n.networkName);
            r.Rate("fillRate", n.fillRate);
            r.Rate("loadFailureRate", n.loadFailureRate);
        }
    }

    // The one place where success is decided. The sections above just record faults and carry on.
    if (faults.size() != faultsBefore) {
        return false;
    }
    out = std::move(s);
    return true;
}

AdsSettings AdsSettings::Load(std::string_view relativePath) {
    AdsSettings settings;
    const std::optional<std::string> text = engine::Resources::ReadText(relativePath);
    if (!text) {
        return settings;
    }
    std::vector<engine::JsonFault> faults;
    // The parser and FromJson append to the same list, so syntax faults and bad members are logged
    // by one loop. FromJson is not called when parsing gave no document.
    const std::optional<json> document = JsonReader(std::string(relativePath), faults).Parse(*text);
    if (document && FromJson(*document, settings, faults, relativePath)) {
        return settings;
    }
    // One bad member makes the whole file suspect: every default it is.
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error(fault.Text() + "; using the defaults");
    }
    return AdsSettings();
}

// Has to run before AdManager::Init, which creates the module and passes it the unit ids and
// extras. It also overwrites isFakeAds; the manager puts a development override back when it next
// applies it, in Init or Start.
void AdsSettings::ApplyTo(AdManager& manager) const {
    manager.isFakeAds = isFakeAds;
    manager.adsNetworkConfig = adsNetworkConfig;
    manager.adsConfig = adsConfig;
    manager.AndroidUnitId = AndroidUnitId;
    manager.SetIosUnitId(IOSUnitId);
}

} // namespace Zelmar::Ads
