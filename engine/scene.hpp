#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
namespace runtime {
void FreePending();
}

// A loaded scene: a name, a build index and the root objects it owns.
class Scene final {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Set by the scene manager when the scene is loaded or unloading.
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // Live root objects, in order.
    void GetRootGameObjects(std::vector<SceneObject*>& out) const;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Transform;
    friend class Engine;
    friend void runtime::FreePending();
    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine
