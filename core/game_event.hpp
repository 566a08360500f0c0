#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Zelmar::Core {

// Base of every record carried by the event bus. The bus routes a record by
// its dynamic type, so the class must stay polymorphic even though it holds
// nothing; records add public fields that the raiser fills before each raise.
class GameEvent {
public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent& operator=(const GameEvent&) = default;
    virtual ~GameEvent() = default;

    // How a raise shows in the run's trace. The name defaults (nullptr) to the
    // record's class name as the compiler knows it; the fields to none.
    virtual const char* TypeName() const { return nullptr; }
    // Adds the record's fields as members of `fields`, a JSON object.
    virtual void Describe(nlohmann::json& /*fields*/) const {}
};

} // namespace Zelmar::Core
