#pragma once

#include <string>
#include <vector>

// Captions of the three tutorials, each list indexed by tutorial step.
class TutorialDescriptionData final {
public:
    const std::string& GetTutDescription(int step) const;
    const std::string& GetChapterTutDes(int step) const;
    const std::string& GetBoosterTutDes(int step) const;

    std::vector<std::string> tutDes;
    std::vector<std::string> chapterTutDes;
    std::vector<std::string> boosterTutDes;
};
