/*
 * Converts Anim and AnimData to and from JSON. Reading wraps each JSON object in a FieldReader,
 * which pairs it with its path and a shared JsonReader, so that a fault names the exact field and
 * reading goes on. Timing fields common to the motions go through the ReadTiming and WriteTiming
 * templates, and each motion then adds its own fields. The name tables serve both directions, so
 * whatever the writers emit by name the readers can match again.
 */
#include "ui/anim_json.hpp"

#include "ui/anim_data.hpp"

#include "engine/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string_view>

namespace Zelmar::UI {

namespace {

using nlohmann::json;

using engine::JsonReader;
constexpr JsonReader::Need OPTIONAL = JsonReader::Need::Optional;

// Reads the optional members of one JSON object (at the JSON pointer
// `where`) through the engine's reader; an absent member keeps its default.
class FieldReader final {
public:
    FieldReader(const json& object, std::string where, JsonReader& reader)
        : object_(object), where_(std::move(where)), reader_(reader) {}

    // Null means absent. A value that is not an object is treated as having no members, which
    // avoids calling find on the wrong kind. The pointer refers into the object and lives no
    // longer than it does.
    const json* Member(std::string_view field) const {
        if (!object_.is_object()) {
            return nullptr;
        }
        auto it = object_.find(field);
        return it == object_.end() ? nullptr : &*it;
    }

    void Bool(std::string_view field, bool& out) const {
        reader_.Bool(object_, where_, field, out, OPTIONAL);
    }
    void Float(std::string_view field, float& out) const {
        reader_.Float(object_, where_, field, out, OPTIONAL);
    }
    void String(std::string_view field, std::string& out) const {
        reader_.String(object_, where_, field, out, OPTIONAL);
    }
    void Vector(std::string_view field, engine::Vector3& out) const {
        reader_.Vector(object_, where_, field, out, OPTIONAL);
    }

    // An enumeration by name (one of `names`, indexed by value) or number
    // (0 … names.size() - 1).
    template <class E, std::size_t N>
    void Enum(std::string_view field, const std::array<std::string_view, N>& names, E& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        // A name's index is its value: "Out" in ANIMATION_TYPES is found at 1 and becomes
        // AnimationType::Out. A string that matches nothing leaves this chain without returning
        // and reaches the report at the end.
        if (v->is_string()) {
            const auto& text = v->get_ref<const std::string&>();
            for (std::size_t i = 0; i < N; ++i) {
                if (names[i] == text) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        } else if (v->is_number()) {
            // The number goes into a local first, so `out` changes only when ReadInt accepts it.
            // For the 14 move directions the accepted range is 0 to 13.
            int n = 0;
            if (reader_.ReadInt(*v, Join(field), n,
                                JsonReader::IntRange::Between(0, static_cast<int>(N) - 1))) {
                out = static_cast<E>(n);
            }
            return;
        }
        reader_.Expected(Join(field), "a value name of the enumeration or its number", *v);
    }

    void EaseField(std::string_view field, engine::Ease& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        // Eases are numbered from 1 up to InOutFlash, so unlike Enum both the name search and the
        // numeric range start at 1. InOutFlash must stay the last value, or eases after it could
        // be neither read nor written by name.
        constexpr int LAST = static_cast<int>(engine::Ease::InOutFlash);
        if (v->is_string()) {
            const auto& text = v->get_ref<const std::string&>();
            for (int i = 1; i <= LAST; ++i) {
                const auto e = static_cast<engine::Ease>(i);
                if (engine::Easing::Name(e) == text) {
                    out = e;
                    return;
                }
            }
        } else if (v->is_number()) {
            int n = 0;
            if (reader_.ReadInt(*v, Join(field), n, JsonReader::IntRange::Between(1, LAST))) {
                out = static_cast<engine::Ease>(n);
            }
            return;
        }
        reader_.Expected(Join(field), "an ease name or number", *v);
    }

    // An absent field leaves `out` alone, but an object replaces the whole curve instead of
    // merging with it: `{}` yields a Cubic curve with no keys.
    void Curve(std::string_view field, engine::AnimationCurve& out) const {
        const json* v = Member(field);
        if (!v) {
            return;
        }
        if (!v->is_object()) {
            reader_.Expected(Join(field), "an object with \"keys\"", *v);
            return;
        }
        FieldReader curve(*v, Join(field), reader_);
        static constexpr std::array<std::string_view, 2> MODES{"Linear", "Cubic"};
        // Stays in force when "interpolation" is absent or rejected.
        auto mode = engine::AnimationCurve::Interpolation::Cubic;
        curve.Enum("interpolation", MODES, mode);
        std::vector<engine::Keyframe> keys;
        if (const json* list = reader_.Array(*v, curve.where_, "keys", OPTIONAL)) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                // Puts the zero-based position into the path, so a fault in the second key is
                // reported under index 1.
                const std::string at = JsonReader::Index(curve.Join("keys"), i);
                if (!(*list)[i].is_object()) {
                    reader_.Expected(at, "a key object", (*list)[i]);
                }
                FieldReader key((*list)[i], at, reader_);
                engine::Keyframe k;
                key.Float("time", k.time);
                key.Float("value", k.value);
                key.Float("inTangent", k.inTangent);
                key.Float("outTangent", k.outTangent);
                // Keys are kept in file order, and fields missing from a key keep the Keyframe
                // defaults.
                keys.push_back(k);
            }
        }
        out = engine::AnimationCurve(std::move(keys), mode);
    }

    std::string Join(std::string_view field) const { return JsonReader::Join(where_, field); }

private:
    // Held by reference, so the JSON value and the reader must outlive this object. The path is an
    // owned string because callers pass temporaries such as the result of Join.
    const json& object_;
    std::string where_;
    JsonReader& reader_;
};

// In this table and the ones below, an entry's position is the value it stands for, for reading
// and writing alike. Moving an entry would silently change the meaning of existing files.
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
    // AnimationType 2 is written as "State", while a value of 7 has no entry and is written as the
    // number 7, which keeps it visible in the file and avoids indexing past the table.
    const auto n = static_cast<int64_t>(value);
    if (n >= 0 && n < static_cast<int64_t>(N)) {
        return std::string(names[static_cast<std::size_t>(n)]);
    }
    return n;
}

json WriteEase(engine::Ease ease) {
    const auto n = static_cast<int>(ease);
    // Same bounds as EaseField; a value outside them is written as a plain number.
    if (n >= 1 && n <= static_cast<int>(engine::Ease::InOutFlash)) {
        return std::string(engine::Easing::Name(ease));
    }
    return n;
}

json WriteVector(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

json WriteCurve(const engine::AnimationCurve& curve) {
    json keys = json::array();
    for (const auto& k : curve.keys()) {
        // nlohmann turns a braced list of pairs that each start with a string into an object, so
        // every key becomes an object with four named members, not an array.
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

void AnimJson::ReadAnim(const json& data, const std::string& where, Anim& anim, JsonReader& reader) {
    // Leaves `anim` exactly as it was when the value has the wrong kind.
    if (!data.is_object()) {
        reader.Expected(where, "an object", data);
        return;
    }
    FieldReader root(data, where, reader);
    // The type already held by `anim` is the fallback when the file gives none. It must be read
    // before the assignment below, which discards everything else `anim` held; fields absent from
    // the file therefore take the record defaults, not earlier values.
    AnimationType type = anim.animationType;
    root.Enum("animationType", ANIMATION_TYPES, type);
    // The four motions always carry their owner's type.
    anim = Anim(type);

    // An absent motion keeps the state the Anim constructor gave it. The nested reader carries the
    // longer path, so the scale vector of a preset is reported under /data/scale/scale.
    if (const json* v = reader.Object(data, where, "move", OPTIONAL)) {
        FieldReader r(*v, root.Join("move"), reader);
        ReadTiming(r, anim.move);
        r.Enum("moveDirection", MOVE_DIRECTIONS, anim.move.moveDirection);
        r.Vector("customPosition", anim.move.customPosition);
    }
    if (const json* v = reader.Object(data, where, "rotate", OPTIONAL)) {
        FieldReader r(*v, root.Join("rotate"), reader);
        ReadTiming(r, anim.rotate);
        r.Vector("rotation", anim.rotate.rotation);
        r.Enum("rotateMode", ROTATE_MODES, anim.rotate.rotateMode);
    }
    if (const json* v = reader.Object(data, where, "scale", OPTIONAL)) {
        FieldReader r(*v, root.Join("scale"), reader);
        ReadTiming(r, anim.scale);
        r.Vector("scale", anim.scale.scale);
    }
    if (const json* v = reader.Object(data, where, "fade", OPTIONAL)) {
        FieldReader r(*v, root.Join("fade"), reader);
        ReadTiming(r, anim.fade);
        r.Float("alpha", anim.fade.alpha);
    }
}

// Only a root that is not an object gives false. A missing "data" goes to the reader as a fault,
// and the result is still true with `out.data` unchanged. Empty names are not checked here;
// LoadText does that.
bool AnimJson::ReadAnimData(const json& root, AnimData& out, JsonReader& reader) {
    if (!root.is_object()) {
        reader.Expected("", "an object at the top of the file", root);
        return false;
    }
    FieldReader r(root, "", reader);
    r.String("presetCategory", out.presetCategory);
    r.String("presetName", out.presetName);
    if (const json* data = reader.Member(root, "", "data", JsonReader::Need::Required, "an object")) {
        ReadAnim(*data, "/data", out.data, reader);
    }
    return true;
}

// Motions are written whether enabled or not, so the settings of a disabled one survive a save and
// reload. The type is written once at the top, since ReadAnim hands it to the four motions again.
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
