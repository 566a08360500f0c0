#pragma once

#include <string>
#include <vector>

// The captions of the three tutorials, each list indexed by tutorial step.
// Each entry is a text key (Zelmar::UI::Texts), so the words, and their
// wording per device, live with every other text in data/text/.
class TutorialDescriptionData final {
public:
    const std::string& GetTutDescription(int step) const;
    const std::string& GetChapterTutDes(int step) const;
    const std::string& GetBoosterTutDes(int step) const;

    std::vector<std::string> tutDes;
    std::vector<std::string> chapterTutDes;
    std::vector<std::string> boosterTutDes;
};
