#include "engine/ui/sprites.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace engine {

namespace {

std::map<std::string, Sprite, std::less<>>& Registry() {
    static std::map<std::string, Sprite, std::less<>> sprites;
    return sprites;
}

bool Num(const nlohmann::json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    out = j.get<float>();
    return true;
}

} // namespace

size_t Sprites::LoadFromJson(std::string_view json, std::string_view sourceName) {
    const std::string where(sourceName);
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(where + " is not a JSON object; no sprites were read");
        return 0;
    }
    size_t count = 0;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& e = it.value();
        auto bad = [&](const char* why) {
            Log::Warning(where + ": sprite '" + name + "' is skipped: " + why);
        };
        Sprite s;
        s.name = name;
        if (!e.is_object() || !e.contains("w") || !e.contains("h") || !Num(e["w"], s.size.x) ||
            !Num(e["h"], s.size.y)) {
            bad("it needs \"w\" and \"h\" in pixels");
            continue;
        }
        if (s.size.x <= 0.0f || s.size.y <= 0.0f) {
            bad("its size must be above 0");
            continue;
        }
        s.pivot = s.size * 0.5f;
        if (auto p = e.find("pivot"); p != e.end()) {
            if (!p->is_array() || p->size() != 2 || !Num((*p)[0], s.pivot.x) || !Num((*p)[1], s.pivot.y)) {
                bad("\"pivot\" must be [x, y]");
                continue;
            }
        }
        if (auto b = e.find("border"); b != e.end()) {
            if (!b->is_array() || b->size() != 4 || !Num((*b)[0], s.borderLeft) ||
                !Num((*b)[1], s.borderBottom) || !Num((*b)[2], s.borderRight) || !Num((*b)[3], s.borderTop)) {
                bad("\"border\" must be [left, bottom, right, top]");
                continue;
            }
        }
        if (auto f = e.find("file"); f != e.end()) {
            if (!f->is_string()) {
                bad("\"file\" must be a path");
                continue;
            }
            s.file = f->get<std::string>();
        } else {
            s.file = "art/" + name + ".svg";
        }
        if (auto ppu = e.find("pixelsPerUnit"); ppu != e.end()) {
            if (!Num(*ppu, s.pixelsPerUnit) || s.pixelsPerUnit <= 0.0f) {
                bad("\"pixelsPerUnit\" must be above 0");
                continue;
            }
        }
        Register(std::move(s));
        ++count;
    }
    return count;
}

size_t Sprites::Load(std::string_view relativePath) {
    std::optional<std::string> text = Resources::ReadText(relativePath);
    return text ? LoadFromJson(*text, relativePath) : 0;
}

void Sprites::Register(Sprite sprite) {
    std::string key = sprite.name;
    Registry().insert_or_assign(std::move(key), std::move(sprite));
}

const Sprite* Sprites::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

size_t Sprites::Count() {
    return Registry().size();
}

void Sprites::Clear() {
    Registry().clear();
}

} // namespace engine
