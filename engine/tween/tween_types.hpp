#pragma once

#include <cstdint>

namespace engine {

// How a tween with more than one loop repeats. Stored as 32-bit integers in
// authored motion records, so the order is fixed.
enum class LoopType : int32_t {
    Restart = 0,     // each loop starts again from the start value
    Yoyo = 1,        // every other loop plays backwards
    Incremental = 2, // each loop continues from where the last one ended
};

// How a rotation tween reads its end angles (Euler degrees). Same names and
// order as the authored rotate modes of the UI motion records.
enum class RotateMode : int32_t {
    Fast = 0,          // to the end angles by the shortest way on each axis (never more than 180°)
    FastBeyond360 = 1, // to the end angles exactly as given: (0, 720, 0) turns twice
    WorldAxisAdd = 2,  // the angles are added to the start rotation about the world axes
    LocalAxisAdd = 3,  // the angles are added to the start rotation about the object's own axes
};

} // namespace engine
