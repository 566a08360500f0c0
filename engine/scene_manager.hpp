#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload. `progress` runs from 0
// to 0.9 while loading and reaches 1 when the scene is in place.
class AsyncOperation final {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Called once when the operation completes (at once if already done).
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::function<void()>> callbacks_;
};

// Registry of the build's scenes and the set of loaded ones. A scene is a
// builder function that creates its root objects; they wake together, in
// execution order, once the whole scene is built.
class SceneManager final {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static int RegisteredCount();

    // Synchronous load; Single unloads every other scene but the one kept
    // across scene changes. Returns nullptr (with an error line) when the
    // scene is unknown.
    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames (progress moves every frame), then builds
    // and wakes the scene. Null for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    // Destroys the scene's objects and removes it at the end of the frame.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene that holds objects kept across scene changes.
    static Scene* KeptScene();

    // Moves a root object (with its subtree) to another loaded scene.
    static void MoveGameObjectToScene(SceneObject* object, Scene* scene);

    // Frames an asynchronous load takes before it builds (default 3).
    static void SetAsyncLoadFrames(int frames);

private:
    friend class Engine;
    static void AdvanceAsync();
    static void FinishUnloads();
    static void Reset();
};

// Moves a root object (and its subtree) into the scene kept across changes.
void DontDestroyOnLoad(SceneObject* object);

} // namespace engine
