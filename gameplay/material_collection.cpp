/*
 * Uses the skin's enum value as an index into the upper or lower name list, and passes the list's
 * own name along with each lookup.
 */
#include "gameplay/material_collection.hpp"

#include "gameplay/asset_name_list.hpp"

const std::string& MaterialCollection::GetUpperSkinMaterial(ImposterSkinType skinType) const {
    return AssetNameAt(upperSkinMaterials, static_cast<long long>(skinType),
                       "MaterialCollection.upperSkinMaterials");
}

const std::string& MaterialCollection::GetLowerSkinMaterial(ImposterSkinType skinType) const {
    return AssetNameAt(lowerSkinMaterials, static_cast<long long>(skinType),
                       "MaterialCollection.lowerSkinMaterials");
}
