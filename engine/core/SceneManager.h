#pragma once
// Loads scenes by name from a registry of builder functions, always as the only scene: every object of
// the old scene is destroyed except those marked to survive scene changes (DontDestroyOnLoad), which live
// in a scene of their own. A load is requested now and carried out at the end of the frame; awaiting the
// returned SceneLoad resumes on the frame after that.
#include "engine/tasks/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;
class SceneObject;

class SceneLoad final {
public:
    struct State {
        std::string name;
        bool done{false};
        bool succeeded{false};
        std::string error;
    };

    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<State> state) : _state(std::move(state)) {}

    [[nodiscard]] bool IsDone() const { return !_state || _state->done; }
    [[nodiscard]] bool Succeeded() const { return _state && _state->succeeded; }
    [[nodiscard]] const std::string& Error() const;

    struct Awaiter {
        WaitState wait;
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(Task::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return {{WaitKind::Poll}, _state}; }

private:
    std::shared_ptr<State> _state;
};

class SceneManager final {
public:
    // A builder creates the scene's objects and sets every field; components are created after it returns.
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(const std::string& name, Builder builder);
    [[nodiscard]] bool IsRegistered(const std::string& name) const;

    // Unknown names log an error and give a load that is already done and failed; the scene stays.
    SceneLoad LoadScene(const std::string& name);
    // Builds the scene at once (start-up and tests). Returns false, logging why, when it fails.
    bool LoadSceneNow(const std::string& name);

    [[nodiscard]] Scene& ActiveScene() const { return *_active; }
    [[nodiscard]] Scene& PersistentScene() const { return *_persistent; }
    void DontDestroyOnLoad(SceneObject& object); // a root object (a child takes its root along)

    void ProcessPendingLoad(); // called by the frame loop at the end of a frame

private:
    bool Build(const std::string& name, std::string& error);

    Engine& _engine;
    std::map<std::string, Builder> _builders;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::shared_ptr<SceneLoad::State> _pending;
};

} // namespace engine
