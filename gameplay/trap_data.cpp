/*
 * Finds a kind's row by linear scan; the returned pointer aims into rawData.trapRaws, so it dies
 * if that vector reallocates.
 */
#include "gameplay/trap_data.hpp"

const TrapRaw* TrapData::GetTrap(TrapType trapType) const {
    for (const TrapRaw& row : rawData.trapRaws) {
        if (row.type == trapType) {
            return &row;
        }
    }
    return nullptr;
}
