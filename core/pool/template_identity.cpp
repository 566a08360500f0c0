#include "core/pool/template_identity.hpp"

#include "engine/object.hpp"
#include "engine/template.hpp"

#include <memory>
#include <unordered_map>

namespace Zelmar::Core::Runtime::Pool {

namespace {

// Holds an engine object id for a template, which is not itself an object.
class IdToken final : public engine::Object {};

std::unordered_map<const engine::Template*, std::unique_ptr<IdToken>>& Tokens() {
    static auto* tokens = new std::unordered_map<const engine::Template*, std::unique_ptr<IdToken>>();
    return *tokens;
}

} // namespace

int32_t TemplateIdentity::InstanceIdOf(const engine::Template& source) {
    auto& tokens = Tokens();
    auto found = tokens.find(&source);
    if (found == tokens.end()) {
        found = tokens.emplace(&source, std::make_unique<IdToken>()).first;
    }
    return found->second->GetInstanceID();
}

} // namespace Zelmar::Core::Runtime::Pool
