#include "services/ads/ads_settings.hpp"

#include "services/ads/ad_manager.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::Ads {

namespace {

using nlohmann::json;

// Reads optional members of one JSON object, remembering the first fault.
class Reader {
public:
    Reader(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    bool Ok() const { return error_.empty(); }

    const json* Member(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    void Bool(const char* name, bool& out) {
        if (const json* v = Member(name)) {
            v->is_boolean() ? void(out = v->get<bool>()) : Fail(name, "a boolean");
        }
    }
    void Float(const char* name, float& out) {
        if (const json* v = Member(name)) {
            v->is_number() ? void(out = v->get<float>()) : Fail(name, "a number");
        }
    }
    // A share from 0 to 1.
    void Rate(const char* name, float& out) {
        if (const json* v = Member(name)) {
            if (v->is_number() && v->get<double>() >= 0.0 && v->get<double>() <= 1.0) {
                out = v->get<float>();
            } else {
                Fail(name, "a number from 0 to 1");
            }
        }
    }
    void Double(const char* name, double& out) {
        if (const json* v = Member(name)) {
            v->is_number() ? void(out = v->get<double>()) : Fail(name, "a number");
        }
    }
    void Int(const char* name, int32_t& out) {
        if (const json* v = Member(name)) {
            if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX) {
                out = v->get<int32_t>();
            } else {
                Fail(name, "a 32-bit integer");
            }
        }
    }
    void String(const char* name, std::string& out) {
        if (const json* v = Member(name)) {
            v->is_string() ? void(out = v->get<std::string>()) : Fail(name, "a string");
        }
    }
    void Color(const char* name, engine::Color& out) {
        if (const json* v = Member(name)) {
            engine::Color c;
            if (v->is_string() && engine::Color::FromHex(v->get<std::string>(), c)) {
                out = c;
            } else {
                Fail(name, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
            }
        }
    }
    void Fail(const char* name, const char* expected) {
        if (error_.empty()) {
            error_ = path_ + "." + name + " is not " + expected;
        }
    }

private:
    const json& object_;
    std::string path_;
    std::string& error_;
};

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

bool ReadUnitIds(const json& object, const std::string& path, IAdsModule::UnitIds& out, std::string& error) {
    if (!object.is_object()) {
        error = path + " is not an object";
        return false;
    }
    IAdsModule::UnitIds ids;
    for (const auto& [name, value] : object.items()) {
        AdsType type{};
        if (!AdsTypeFromName(name, type)) {
            error = path + "." + name + " is not an advertisement kind";
            return false;
        }
        if (!value.is_string()) {
            error = path + "." + name + " is not a string";
            return false;
        }
        ids[type] = value.get<std::string>();
    }
    out = std::move(ids);
    return true;
}

} // namespace

bool AdsSettings::FromJson(const json& document, AdsSettings& out, std::string& error) {
    error.clear();
    if (!document.is_object()) {
        error = "the document is not an object";
        return false;
    }
    AdsSettings s;
    Reader top(document, "ads", error);
    top.Bool("isFakeAds", s.isFakeAds);

    if (const json* net = top.Member("adsNetworkConfig"); net && top.Ok()) {
        if (!net->is_object()) {
            top.Fail("adsNetworkConfig", "an object");
        } else {
            std::string module = "ApplovinMax";
            Reader r(*net, "ads.adsNetworkConfig", error);
            r.String("adsModule", module);
            if (module == "ApplovinMax") {
                s.adsNetworkConfig.adsModule = AdsModuleType::ApplovinMax;
            } else if (module == "YodoAds") {
                s.adsNetworkConfig.adsModule = AdsModuleType::YodoAds;
            } else {
                r.Fail("adsModule", "ApplovinMax or YodoAds");
            }
            if (const json* extras = r.Member("extras"); extras && r.Ok()) {
                if (!extras->is_array() || !std::all_of(extras->begin(), extras->end(),
                                                        [](const json& e) { return e.is_string(); })) {
                    r.Fail("extras", "a list of strings");
                } else {
                    s.adsNetworkConfig.extras = extras->get<std::vector<std::string>>();
                }
            }
        }
    }

    if (const json* cfg = top.Member("adsConfig"); cfg && top.Ok()) {
        if (!cfg->is_object()) {
            top.Fail("adsConfig", "an object");
        } else {
            AdsConfig& c = s.adsConfig;
            Reader r(*cfg, "ads.adsConfig", error);
            r.Bool("isTestAds", c.isTestAds);
            r.Float("checkLoadAdsInterval", c.checkLoadAdsInterval);
            r.Bool("shouldShowBanner", c.shouldShowBanner);
            std::string pos;
            r.String("bannerPos", pos);
            if (!pos.empty()) {
                const char* names[] = {"Top", "Bottom", "Left", "Right"};
                auto it = std::find(std::begin(names), std::end(names), pos);
                if (it == std::end(names)) {
                    r.Fail("bannerPos", "Top, Bottom, Left or Right");
                } else {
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

    if (const json* ids = top.Member("AndroidUnitId"); ids && top.Ok()) {
        ReadUnitIds(*ids, "ads.AndroidUnitId", s.AndroidUnitId, error);
    }
    if (const json* ids = top.Member("IOSUnitId"); ids && top.Ok()) {
        ReadUnitIds(*ids, "ads.IOSUnitId", s.IOSUnitId, error);
    }

    if (const json* sim = top.Member("simulatedNetwork"); sim && top.Ok()) {
        if (!sim->is_object()) {
            top.Fail("simulatedNetwork", "an object");
        } else {
            SimulatedNetworkSettings& n = s.simulatedNetwork;
            Reader r(*sim, "ads.simulatedNetwork", error);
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

    if (!error.empty()) {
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
    const json document = json::parse(*text, nullptr, false);
    std::string error;
    if (document.is_discarded()) {
        error = "not valid JSON";
    } else if (FromJson(document, settings, error)) {
        return settings;
    }
    engine::Log::Error("Ads settings " + std::string(relativePath) + ": " + error + "; using the defaults");
    return AdsSettings();
}

void AdsSettings::ApplyTo(AdManager& manager) const {
    manager.isFakeAds = isFakeAds;
    manager.adsNetworkConfig = adsNetworkConfig;
    manager.adsConfig = adsConfig;
    manager.AndroidUnitId = AndroidUnitId;
    manager.SetIosUnitId(IOSUnitId);
}

} // namespace Zelmar::Ads
