// Feeds a texts file (data/text/<language>.json) to the table the text
// lookup reads: whatever the bytes, reading ends with problems or entries,
// every entry it keeps has a wording for every device, and putting values
// into each wording ends.
#include "ui/text_table.hpp"
#include "ui/texts.hpp"

#include "engine/json_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    std::vector<engine::JsonFault> faults;
    engine::JsonReader reader("text/fuzz.json", faults);
    const Zelmar::UI::TextTable table = Zelmar::UI::TextTable::Parse(json, reader);
    // The values come from the input too, marks and all.
    const std::vector<Zelmar::UI::TextArg> args{{"number", 7}, {"score", std::string(json.substr(0, 16))}};
    for (const std::string& key : table.Keys()) {
        if (!table.Has(key)) {
            std::abort();
        }
        for (engine::InputDeviceKind device :
             {engine::InputDeviceKind::Touch, engine::InputDeviceKind::Keyboard, engine::InputDeviceKind::Gamepad}) {
            const std::string* text = table.Find(key, device);
            if (text == nullptr) {
                std::abort();
            }
            (void)Zelmar::UI::Texts::Substitute(*text, args);
        }
    }
    return 0;
}
