#pragma once

#include "engine/template.hpp"

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The resource store: templates and read-only data assets by name, and the
// data directory the authored files are read from.
class Resources final {
public:
    static void RegisterTemplate(Template t);
    // nullptr when no template has that name.
    static const Template* LoadTemplate(std::string_view name);
    // Every registered template's name, in name order (the data check
    // builds each one).
    static std::vector<std::string> TemplateNames();

    template <class T>
    static void RegisterAsset(std::string name, std::shared_ptr<T> asset) {
        RegisterAny(std::move(name), std::any(std::shared_ptr<const T>(std::move(asset))));
    }
    // nullptr when absent or of another type.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        const std::any* a = FindAny(name);
        if (!a) {
            return nullptr;
        }
        if (auto p = std::any_cast<std::shared_ptr<const T>>(a)) {
            return *p;
        }
        return nullptr;
    }

    static void SetDataDirectory(std::filesystem::path dir);
    static const std::filesystem::path& DataDirectory();
    // Reads a file under the data directory; nullopt (with an error line) if
    // it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relativePath);

    static void Clear();

private:
    static void RegisterAny(std::string name, std::any asset);
    static const std::any* FindAny(std::string_view name);
};

} // namespace engine
