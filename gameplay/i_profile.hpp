#pragma once

// Something whose state lives in the stored settings: Load reads it back,
// Save writes it (the caller decides when the store itself is flushed).
class IProfile {
public:
    virtual ~IProfile() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;

protected:
    IProfile() = default;
    IProfile(const IProfile&) = default;
    IProfile& operator=(const IProfile&) = default;
};
