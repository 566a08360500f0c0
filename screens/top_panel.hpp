#pragma once

#include "ui/base_ui.hpp"

#include "engine/object.hpp"

namespace engine {
class Text;
}
class AddCointEvent;

// The coin counter shown outside levels. Every coin change brings it back,
// so a gain made while it is hidden shows it again.
class TopPanel final : public Zelmar::UI::BaseUI {
public:
    TopPanel();
    ~TopPanel() override;

    // Shows the balance, then the panel.
    void SetInfo(int coint);

    engine::Ref<engine::Text> coinText;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void AddCoinHandle(const AddCointEvent& record);
};
