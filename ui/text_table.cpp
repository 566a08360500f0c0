/*
 * Turns a JSON object of wordings into a table sorted by key and answers look-ups by key and
 * device. Parse completes an entry before storing it, so a half-read one does not reach the table,
 * and Find later picks the device's own wording or the touch one. Problems are reported to the
 * reader during Parse; the look-ups report nothing.
 */
#include "ui/text_table.hpp"

#include "engine/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace Zelmar::UI {

TextTable TextTable::Parse(std::string_view json, engine::JsonReader& reader) {
    using engine::JsonReader;
    TextTable table;
    const std::optional<nlohmann::json> root = reader.Parse(json);
    if (!root) {
        return table;
    }
    for (const auto& [key, value] : root->items()) {
        const std::string location = JsonReader::Join("", key);
        if (key.empty()) {
            reader.Expected(location, "a text key that is not empty", nlohmann::json(key));
            continue;
        }
        Entry entry;
        if (value.is_string()) {
            entry.touch = value.get<std::string>();
        } else if (value.is_object()) {
            // A fault does not end the loop below, so a single pass reports all the bad devices of
            // an entry before the entry is dropped.
            bool sound = true;
            for (const auto& [device, text] : value.items()) {
                std::string* slot = device == "touch"      ? &entry.touch
                                    : device == "keyboard" ? &entry.keyboard
                                    : device == "gamepad"  ? &entry.gamepad
                                                           : nullptr;
                if (slot == nullptr) {
                    reader.Fault(JsonReader::Join(location, device),
                                 "unknown device, expected touch, keyboard or gamepad");
                    sound = false;
                } else if (!reader.ReadString(text, JsonReader::Join(location, device), *slot)) {
                    sound = false;
                }
            }
            // Every other device falls back to the touch wording.
            if (reader.Member(value, location, "touch", JsonReader::Need::Required, "a text") == nullptr) {
                sound = false;
            }
            if (!sound) {
                continue;
            }
        } else {
            reader.Expected(location, "a text, or an object of texts for touch, keyboard and gamepad", value);
            continue;
        }
        table.entries_.emplace(key, std::move(entry));
    }
    return table;
}

bool TextTable::Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

// Judged by whether a wording is present, not by comparing: a keyboard text identical to the touch
// text still counts as varying.
bool TextTable::VariesByDevice(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && (!it->second.keyboard.empty() || !it->second.gamepad.empty());
}

// An empty wording counts as absent, even if the file spells it out as "". With touch "Tap" and
// keyboard "Press", a gamepad gets "Tap". The pointer leads into the table and must not outlive
// it.
const std::string* TextTable::Find(std::string_view key, engine::InputDeviceKind device) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return nullptr;
    }
    const Entry& e = it->second;
    if (device == engine::InputDeviceKind::Keyboard && !e.keyboard.empty()) {
        return &e.keyboard;
    }
    if (device == engine::InputDeviceKind::Gamepad && !e.gamepad.empty()) {
        return &e.gamepad;
    }
    return &e.touch;
}

std::vector<std::string> TextTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace Zelmar::UI
