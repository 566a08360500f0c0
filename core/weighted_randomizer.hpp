#pragma once

#include "core/weighted_chance.hpp"

#include "engine/random.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace Zelmar::Core {

// Draws one value with a probability proportional to its integer weight,
// from the engine's shared generator. Each entry owns the band
// [previous running total, own running total); a draw is one random integer
// and a walk to the first band above it, so a weight of 0 is never drawn.
// Values are matched with T's own ==. Weights must not be negative.
template <class T>
class WeightedRandomizer final {
public:
    // maxValue is the initial room in the list, not a limit. A non-zero seed
    // reseeds the shared generator, and so every other user of it.
    explicit WeightedRandomizer(int maxValue = 10, int _seed = 0);

    // Kept for callers of the original interface; the shared generator is
    // seeded through the constructor only.
    void SetSeed(int /*newSeed*/) {}

    // Empties the list without recomputing: TotalWeight keeps the old sum
    // until the next AddOrUpdateValue, and draws return T{} meanwhile.
    void ClearElementList() { elementList.clear(); }
    // An existing value keeps its place and takes the new weight.
    void AddOrUpdateValue(const T& value, int32_t weight);
    int32_t GetWeight(const T& value) const;
    // The first entry holding value, or nullptr.
    const WeightedChance<T>* TryGetValue(const T& value) const;
    // T{} when nothing can be drawn (empty list, or every weight 0).
    T GetRandom() const;

    const std::vector<WeightedChance<T>>& ElementList() const { return elementList; }
    int TotalWeight() const { return totalWeight; }

private:
    void AdjustWeight();

    std::vector<WeightedChance<T>> elementList;
    int totalWeight = 0;
};

template <class T>
WeightedRandomizer<T>::WeightedRandomizer(int maxValue, int _seed) {
    if (maxValue > 0) {
        elementList.reserve(static_cast<std::size_t>(maxValue));
    }
    if (_seed != 0) {
        engine::Random::InitState(static_cast<uint32_t>(_seed));
    }
}

template <class T>
void WeightedRandomizer<T>::AddOrUpdateValue(const T& value, int32_t weight) {
    bool found = false;
    for (auto& entry : elementList) {
        if (entry.Value == value) {
            entry.Weight = weight;
            found = true;
            break;
        }
    }
    if (!found) {
        elementList.emplace_back(value, weight);
    }
    AdjustWeight();
}

template <class T>
int32_t WeightedRandomizer<T>::GetWeight(const T& value) const {
    const WeightedChance<T>* entry = TryGetValue(value);
    return entry ? entry->Weight : 0;
}

template <class T>
const WeightedChance<T>* WeightedRandomizer<T>::TryGetValue(const T& value) const {
    for (const auto& entry : elementList) {
        if (entry.Value == value) {
            return &entry;
        }
    }
    return nullptr;
}

template <class T>
T WeightedRandomizer<T>::GetRandom() const {
    // Range yields its lower bound for an empty range, so a total of 0 draws 0.
    const float r = static_cast<float>(engine::Random::Range(0, totalWeight));
    for (const auto& entry : elementList) {
        if (entry.AdjustedWeight > r) {
            return entry.Value;
        }
    }
    return T{};
}

template <class T>
void WeightedRandomizer<T>::AdjustWeight() {
    totalWeight = 0;
    for (auto& entry : elementList) {
        totalWeight += entry.Weight;
        entry.AdjustedWeight = static_cast<float>(totalWeight);
    }
}

} // namespace Zelmar::Core
