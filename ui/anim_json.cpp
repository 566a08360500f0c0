#include "ui/anim_json.hpp"

#include "ui/anim_data.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string_view>

namespace Zelmar::UI {

namespace {

using nlohmann::json;

// Reads the members of one JSON object into fields, noting every problem
// under a dotted location ("data.move.duration").
class FieldReader final {
public:
    FieldReader(const json& object, std::string where, std::vector<std::string>& problems)
        : object_(object), where_(std::move(where)), problems_(problems) {}

    const json* Member(std::string_view field) const {
        if (!object_.is_object()) {
            return nullptr;
        }
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }

    void Bool(std::string_view field, bool& out) const {
        if (const json* v = Member(field)) {
            if (v->is_boolean()) {
                out = v->get<bool>();
            } else {
                Problem(field, "expected true or false");
            }
        }
    }

    void Float(std::string_view field, float& out) const {
        if (const json* v = Member(field)) {
            if (v->is_number()) {
                out = v->get<float>();
            } else {
                Problem(field, "expected a number");
            }
        }
    }

    void Int(std::string_view field, int& out) const {
        if (const json* v = Member(field)) {
            if (v->is_number_integer()) {
                out = v->get<int>();
            } else {
                Problem(field, "expected an integer");
            }
        }
    }

    void String(std::string_view field, std::string& out) const {
        if (const json* v = Member(field)) {
            if (v->is_string()) {
                out = v->get<std::string>();
            } else {
                Problem(field, "expected a string");
            }
        }
    }

    void Vector(std::string_view field, engine::Vector3& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
            !(*v)[2].is_number()) {
            Problem(field, "expected an array of three numbers");
            return;
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }

    // An enumeration by name (one of `names`, indexed by value) or number
    // (0 … names.size() - 1).
    template <class E, std::size_t N>
    void Enum(std::string_view field, const std::array<std::string_view, N>& names, E& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        if (v->is_number_integer()) {
            const auto n = v->get<int64_t>();
            if (n >= 0 && n < static_cast<int64_t>(N)) {
                out = static_cast<E>(n);
                return;
            }
        } else if (v->is_string()) {
            const auto& text = v->get_ref<const std::string&>();
            for (std::size_t i = 0; i < N; ++i) {
                if (names[i] == text) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        }
        Problem(field, "not a value of the enumeration: " + v->dump());
    }

    void EaseField(std::string_view field, engine::Ease& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        if (v->is_number_integer()) {
            const auto n = v->get<int64_t>();
            if (n >= 1 && n <= static_cast<int64_t>(engine::Ease::InOutFlash)) {
                out = static_cast<engine::Ease>(n);
                return;
            }
        } else if (v->is_string()) {
            const auto& text = v->get_ref<const std::string&>();
            for (int i = 1; i <= static_cast<int>(engine::Ease::InOutFlash); ++i) {
                const auto e = static_cast<engine::Ease>(i);
                if (engine::Easing::Name(e) == text) {
                    out = e;
                    return;
                }
            }
        }
        Problem(field, "not an ease: " + v->dump());
    }

    void Curve(std::string_view field, engine::AnimationCurve& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        if (!v->is_object()) {
            Problem(field, "expected an object with \"keys\"");
            return;
        }
        FieldReader curve(*v, Join(field), problems_);
        static constexpr std::array<std::string_view, 2> MODES{"Linear", "Cubic"};
        auto mode = engine::AnimationCurve::Interpolation::Cubic;
        curve.Enum("interpolation", MODES, mode);
        std::vector<engine::Keyframe> keys;
        if (const json* list = curve.Member("keys")) {
            if (!list->is_array()) {
                curve.Problem("keys", "expected an array");
            } else {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    FieldReader key((*list)[i], curve.Join("keys") + "[" + std::to_string(i) + "]", problems_);
                    engine::Keyframe k;
                    key.Float("time", k.time);
                    key.Float("value", k.value);
                    key.Float("inTangent", k.inTangent);
                    key.Float("outTangent", k.outTangent);
                    keys.push_back(k);
                }
            }
        }
        out = engine::AnimationCurve(std::move(keys), mode);
    }

    void Problem(std::string_view field, const std::string& message) const {
        problems_.push_back(Join(field) + ": " + message);
    }

    std::string Join(std::string_view field) const {
        return where_.empty() ? std::string(field) : where_ + "." + std::string(field);
    }

private:
    const json& object_;
    std::string where_;
    std::vector<std::string>& problems_;
};

constexpr std::array<std::string_view, 3> ANIMATION_TYPES{"In", "Out", "State"};
constexpr std::array<std::string_view, 14> MOVE_DIRECTIONS{
    "Left",       "Right",        "Top",         "Bottom",     "TopLeft",      "TopCenter",   "TopRight",
    "MiddleLeft", "MiddleCenter", "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight", "CustomPosition"};
constexpr std::array<std::string_view, 2> EASE_TYPES{"Ease", "AnimationCurve"};
constexpr std::array<std::string_view, 4> ROTATE_MODES{"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"};

// The fields every motion record shares.
template <class Record>
void ReadTiming(const FieldReader& r, Record& record) {
    r.Bool("enabled", record.enabled);
    r.Enum("easeType", EASE_TYPES, record.easeType);
    r.EaseField("ease", record.ease);
    r.Curve("animationCurve", record.animationCurve);
    r.Float("startDelay", record.startDelay);
    r.Float("duration", record.duration);
}

// The value's name, or its number when it lies outside the names.
template <class E, std::size_t N>
json WriteEnum(const std::array<std::string_view, N>& names, E value) {
    const auto n = static_cast<int64_t>(value);
    if (n >= 0 && n < static_cast<int64_t>(N)) {
        return std::string(names[static_cast<std::size_t>(n)]);
    }
    return n;
}

json WriteEase(engine::Ease ease) {
    const auto n = static_cast<int>(ease);
    if (n >= 1 && n <= static_cast<int>(engine::Ease::InOutFlash)) {
        return std::string(engine::Easing::Name(ease));
    }
    return n;
}

json WriteVector(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

json WriteCurve(const engine::AnimationCurve& curve) {
    json keys = json::array();
    for (const auto& k : curve.keys()) {
        keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    }
    const bool linear = curve.interpolation() == engine::AnimationCurve::Interpolation::Linear;
    return {{"interpolation", linear ? "Linear" : "Cubic"}, {"keys", std::move(keys)}};
}

template <class Record>
json WriteTiming(const Record& record) {
    json out;
    out["enabled"] = record.enabled;
    out["easeType"] = WriteEnum(EASE_TYPES, record.easeType);
    out["ease"] = WriteEase(record.ease);
    out["animationCurve"] = WriteCurve(record.animationCurve);
    out["startDelay"] = record.startDelay;
    out["duration"] = record.duration;
    return out;
}

} // namespace

void AnimJson::ReadAnim(const json& data, Anim& anim, std::vector<std::string>& problems) {
    FieldReader root(data, "data", problems);
    if (!data.is_object()) {
        problems.push_back("data: expected an object");
        return;
    }
    AnimationType type = anim.animationType;
    root.Enum("animationType", ANIMATION_TYPES, type);
    // The four motions always carry their owner's type.
    anim = Anim(type);

    if (const json* v = root.Member("move")) {
        FieldReader r(*v, root.Join("move"), problems);
        ReadTiming(r, anim.move);
        r.Enum("moveDirection", MOVE_DIRECTIONS, anim.move.moveDirection);
        r.Vector("customPosition", anim.move.customPosition);
    }
    if (const json* v = root.Member("rotate")) {
        FieldReader r(*v, root.Join("rotate"), problems);
        ReadTiming(r, anim.rotate);
        r.Vector("rotation", anim.rotate.rotation);
        r.Enum("rotateMode", ROTATE_MODES, anim.rotate.rotateMode);
    }
    if (const json* v = root.Member("scale")) {
        FieldReader r(*v, root.Join("scale"), problems);
        ReadTiming(r, anim.scale);
        r.Vector("scale", anim.scale.scale);
    }
    if (const json* v = root.Member("fade")) {
        FieldReader r(*v, root.Join("fade"), problems);
        ReadTiming(r, anim.fade);
        r.Float("alpha", anim.fade.alpha);
    }
}

bool AnimJson::ReadAnimData(const json& root, AnimData& out, std::vector<std::string>& problems) {
    if (!root.is_object()) {
        problems.push_back("expected an object at the top");
        return false;
    }
    FieldReader r(root, "", problems);
    r.String("presetCategory", out.presetCategory);
    r.String("presetName", out.presetName);
    if (const json* data = r.Member("data")) {
        ReadAnim(*data, out.data, problems);
    } else {
        problems.push_back("data: missing");
    }
    return true;
}

json AnimJson::WriteAnim(const Anim& anim) {
    json out;
    out["animationType"] = WriteEnum(ANIMATION_TYPES, anim.animationType);
    json move = WriteTiming(anim.move);
    move["moveDirection"] = WriteEnum(MOVE_DIRECTIONS, anim.move.moveDirection);
    move["customPosition"] = WriteVector(anim.move.customPosition);
    out["move"] = std::move(move);
    json rotate = WriteTiming(anim.rotate);
    rotate["rotation"] = WriteVector(anim.rotate.rotation);
    rotate["rotateMode"] = WriteEnum(ROTATE_MODES, anim.rotate.rotateMode);
    out["rotate"] = std::move(rotate);
    json scale = WriteTiming(anim.scale);
    scale["scale"] = WriteVector(anim.scale.scale);
    out["scale"] = std::move(scale);
    json fade = WriteTiming(anim.fade);
    fade["alpha"] = anim.fade.alpha;
    out["fade"] = std::move(fade);
    return out;
}

json AnimJson::WriteAnimData(const AnimData& preset) {
    return {{"presetCategory", preset.presetCategory}, {"presetName", preset.presetName},
            {"data", WriteAnim(preset.data)}};
}

} // namespace Zelmar::UI
