/*
 * Ties a text key to a text object and rewrites the wording when something it depends on changes.
 * Set stores the key and its values and applies them at once; OnEnable applies them again and
 * subscribes to the device and value signals, which both lead back to Apply. OnDisable and the
 * destructor end the subscriptions, a handle of 0 meaning there is none.
 */
#include "ui/localized_text.hpp"

#include "engine/input/input_system.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/text.hpp"

namespace Zelmar::UI {

LocalizedText::LocalizedText() = default;
LocalizedText::~LocalizedText() {
    if (listener_ != 0) {
        engine::InputSystem::Instance().deviceChanged().Remove(listener_);
    }
    if (valuesListener_ != 0) {
        Texts::valuesChanged().Remove(valuesListener_);
    }
}

void LocalizedText::Set(engine::Text* text, std::string_view key, std::vector<TextArg> args) {
    if (text == nullptr) {
        return;
    }
    auto* self = text->gameObject().GetComponent<LocalizedText>();
    if (self == nullptr) {
        self = &text->gameObject().AddComponent<LocalizedText>();
    }
    // Calling Set again on the same text replaces the binding on the component it already has.
    self->key_ = std::string(key);
    self->args_ = std::move(args);
    self->Apply();
}

void LocalizedText::Apply() {
    if (auto* text = gameObject().GetComponent<engine::Text>()) {
        text->SetText(key_.empty() ? std::string() : Texts::Format(key_, args_, engine::InputSystem::Instance().lastDevice()));
    }
}

void LocalizedText::OnEnable() {
    // Signals raised while disabled went unheard, so the wording is refreshed first.
    Apply();
    if (listener_ == 0) {
        engine::Ref<LocalizedText> self(this);
        listener_ = engine::InputSystem::Instance().deviceChanged().Add([self](engine::InputDeviceKind) {
            if (self) {
                self->Apply();
            }
        });
    }
    if (valuesListener_ == 0) {
        engine::Ref<LocalizedText> self(this);
        valuesListener_ = Texts::valuesChanged().Add([self] {
            if (self) {
                self->Apply();
            }
        });
    }
}

void LocalizedText::OnDisable() {
    if (listener_ != 0) {
        engine::InputSystem::Instance().deviceChanged().Remove(listener_);
        // Back to 0, so that the next OnEnable subscribes again.
        listener_ = 0;
    }
    if (valuesListener_ != 0) {
        Texts::valuesChanged().Remove(valuesListener_);
        valuesListener_ = 0;
    }
}

} // namespace Zelmar::UI
