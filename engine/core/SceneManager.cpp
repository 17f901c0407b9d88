/*
 * Carries out scene changes: LoadScene records a request, ProcessPendingLoad later runs it through
 * Build, and the caller follows it through a State shared with its SceneLoad. At most one request
 * waits at a time. Build replaces the active scene, runs the builder inside an engine batch, and
 * lets the batch finish only if every component validates.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

const std::string& SceneLoad::Error() const {
    // Error returns a reference, so a load without a state needs a string that outlives the call.
    static const std::string none;
    return _state ? _state->error : none;
}

void SceneLoad::Awaiter::await_suspend(Task::Handle h) noexcept {
    wait.poll = [](const void* s) { return static_cast<const State*>(s)->done; };
    // This is a raw pointer; the awaiter's own shared_ptr keeps the state alive while the task is
    // suspended, even after the manager has dropped the request.
    wait.pollContext = state.get();
    detail::SuspendOn(h, wait);
}

// The nameless empty scene gives ActiveScene something to return before the first load.
SceneManager::SceneManager(Engine& engine)
    : _engine(engine), _active(std::make_unique<Scene>("", engine)),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", engine)) {}

SceneManager::~SceneManager() {
    // Member order alone would destroy the persistent scene first. This way, objects of the active
    // scene can still reach the surviving ones in their last callbacks.
    _active.reset();
    _persistent.reset();
}

void SceneManager::Register(const std::string& name, Builder builder) {
    _builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return _builders.count(name) != 0;
}

SceneLoad SceneManager::LoadScene(const std::string& name) {
    auto state = std::make_shared<SceneLoad::State>();
    state->name = name;
    if (!IsRegistered(name)) {
        state->error = "unknown scene '" + name + "'";
        Log::Error("cannot load scene: {}", state->error);
        state->done = true;
        return SceneLoad(state);
    }
    if (_pending && !_pending->done) {
        // A newer request replaces an older one that has not been carried out yet.
        _pending->error = "replaced by a load of '" + name + "'";
        _pending->done = true;
    }
    _pending = state;
    return SceneLoad(state);
}

// Leaves a waiting LoadScene request in place, to be carried out later. The error text is dropped
// here because Build has already logged it.
bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("cannot load scene: unknown scene '{}'", name);
        return false;
    }
    std::string error;
    return Build(name, error);
}

void SceneManager::ProcessPendingLoad() {
    if (!_pending) return;
    // The request is taken out before Build runs, so a LoadScene call made by a builder or
    // callback is kept for the next round and does not mark this load as replaced.
    std::shared_ptr<SceneLoad::State> state = std::move(_pending);
    _pending.reset();
    if (state->done) return;
    state->succeeded = Build(state->name, state->error);
    // Set last, because a waiting task polls this flag and reads the result once it is true.
    state->done = true;
}

bool SceneManager::Build(const std::string& name, std::string& error) {
    // The old scene goes first, all of it; survivors live in the persistent scene and are untouched.
    _active.reset();
    _active = std::make_unique<Scene>(name, _engine);
    _engine.BeginBatch();
    // The name must be registered: operator[] would otherwise insert an empty builder, and calling
    // that throws.
    _builders[name](*_active);

    std::vector<std::string> problems;
    for (const auto& o : _active->Objects()) {
        for (const auto& c : o->Components()) {
            Validation v;
            c->Validate(v);
            // An object Door whose Hinge component lacks the field axis is reported as
            // "Door/Hinge.axis". All problems are gathered so that one failed load names them
            // together.
            for (const std::string& field : v.Missing())
                problems.push_back(o->Name() + "/" + c->TypeName() + "." + field);
        }
    }
    if (!problems.empty()) {
        error = "scene '" + name + "' leaves required references unset:";
        for (const std::string& p : problems)
            error += " " + p;
        Log::Error("{}", error);
        // The batch ends before the scene is replaced, since the engine was given raw pointers to
        // the objects that are freed next. The old scene is already gone, so a failed load leaves
        // an empty one.
        _engine.EndBatch(false); // nothing was created yet, and nothing will be
        _active = std::make_unique<Scene>(name + " (failed)", _engine);
        return false;
    }
    _engine.EndBatch();
    return true;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object.GetTransform().Root().Object();
    // A second call for the same tree ends here.
    if (&root->GetScene() == _persistent.get()) return;
    // Fetched before the move, because Adopt changes the root's scene while its descendants still
    // have to be released from the old one.
    Scene& from = root->GetScene();
    // Move the root and every descendant, keeping their order.
    std::vector<SceneObject*> subtree;
    std::vector<Transform*> stack{&root->GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->Object());
        for (Transform* c : t->Children())
            stack.push_back(c);
    }
    // Only ownership moves; the objects keep their addresses, so the parent and child links stay
    // valid.
    for (SceneObject* o : subtree)
        if (auto owned = from.Release(o)) _persistent->Adopt(std::move(owned));
}

} // namespace engine
