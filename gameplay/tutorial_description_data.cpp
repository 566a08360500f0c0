/*
 * Looks up tutorial text keys by step: the three getters differ only in the list they pass to
 * AssetNameAt and the label that goes with it.
 */
#include "gameplay/tutorial_description_data.hpp"

#include "gameplay/asset_name_list.hpp"

const std::string& TutorialDescriptionData::GetTutDescription(int step) const {
    return AssetNameAt(tutDes, step, "TutorialDescriptionData.tutDes");
}

const std::string& TutorialDescriptionData::GetChapterTutDes(int step) const {
    return AssetNameAt(chapterTutDes, step, "TutorialDescriptionData.chapterTutDes");
}

const std::string& TutorialDescriptionData::GetBoosterTutDes(int step) const {
    return AssetNameAt(boosterTutDes, step, "TutorialDescriptionData.boosterTutDes");
}
