#include "services/tracking/sdk/analytics_log.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"
#include "engine/time.hpp"
#include "engine/trace.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>
#include <system_error>

namespace Zelmar::Tracking {

namespace {

nlohmann::json ValueJson(const TrackingValue& value) {
    struct Visitor {
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(int32_t i) const { return i; }
        nlohmann::json operator()(int64_t i) const { return i; }
        nlohmann::json operator()(float f) const { return f; }
        nlohmann::json operator()(double d) const { return d; }
        nlohmann::json operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

} // namespace

nlohmann::json AnalyticsLog::ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsParameter& p : parameters) {
        list.push_back({p.name, std::visit([](const auto& v) { return nlohmann::json(v); }, p.value)});
    }
    return list;
}

nlohmann::json AnalyticsLog::ParametersJson(const AppEventParameters& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, value] : parameters.Entries()) {
        list.push_back({name, ValueJson(value)});
    }
    return list;
}

void AnalyticsLog::Write(std::string_view service, const nlohmann::json& record) {
    nlohmann::json traced = {{"service", std::string(service)}};
    traced.update(record);
    engine::Trace::Write("track", traced);

    const std::filesystem::path& saveDir = engine::StoredSettings::Directory();
    if (saveDir.empty()) {
        return;
    }
    const std::filesystem::path dir = saveDir / "analytics";
    const std::filesystem::path file = dir / (std::string(service) + ".jsonl");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    nlohmann::json line = {{"frame", engine::Time::frameCount}};
    line.update(record);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        // Once per file: analytics must never flood the log.
        static std::set<std::string> reported;
        if (reported.insert(file.string()).second) {
            engine::Log::Error("Analytics: cannot write " + file.string());
        }
    }
}

} // namespace Zelmar::Tracking
