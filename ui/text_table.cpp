#include "ui/text_table.hpp"

#include <nlohmann/json.hpp>

namespace Zelmar::UI {

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

} // namespace

TextTable TextTable::Parse(std::string_view json, std::vector<std::string>& problems) {
    TextTable table;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax faults, and numbers too large to hold ("1e400"), which the
        // parser reports as out of range.
        // nlohmann's message begins with its own error code, of no use here.
        std::string what = e.what();
        if (const size_t code = what.find("] "); what.rfind("[json.exception", 0) == 0 && code != std::string::npos) {
            what.erase(0, code + 2);
        }
        problems.push_back("not valid JSON: " + what);
        return table;
    }
    if (!root.is_object()) {
        problems.push_back("must hold one object of text keys and their texts");
        return table;
    }
    for (const auto& [key, value] : root.items()) {
        if (key.empty()) {
            problems.push_back("has an empty text key");
            continue;
        }
        Entry entry;
        if (value.is_string()) {
            entry.touch = value.get<std::string>();
        } else if (value.is_object()) {
            bool sound = true;
            for (const auto& [device, text] : value.items()) {
                std::string* slot = device == "touch"      ? &entry.touch
                                    : device == "keyboard" ? &entry.keyboard
                                    : device == "gamepad"  ? &entry.gamepad
                                                           : nullptr;
                if (slot == nullptr) {
                    problems.push_back(Quoted(key) + " names an unknown device " + Quoted(device) +
                                       " (touch, keyboard or gamepad)");
                    sound = false;
                } else if (!text.is_string()) {
                    problems.push_back(Quoted(key) + "." + device + " must be a text");
                    sound = false;
                } else {
                    *slot = text.get<std::string>();
                }
            }
            if (!value.contains("touch")) {
                problems.push_back(Quoted(key) + " has wordings per device but none for \"touch\"");
                sound = false;
            }
            if (!sound) {
                continue;
            }
        } else {
            problems.push_back(Quoted(key) +
                               " must be a text, or an object of texts for touch, keyboard and gamepad");
            continue;
        }
        table.entries_.emplace(key, std::move(entry));
    }
    return table;
}

bool TextTable::Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

bool TextTable::VariesByDevice(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && (!it->second.keyboard.empty() || !it->second.gamepad.empty());
}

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
