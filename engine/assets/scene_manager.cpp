/*
 * Queues scene loads by build index or name and carries them out in request order when
 * ProcessPending runs. The static SceneManager calls forward to a SceneSystem held by the current
 * World, which owns the queue, the build list, the active scene and the last error. An async
 * request prepares its file on a worker thread at once, while a plain one prepares it when its
 * turn comes; both then meet in Activate, which builds the new scene before unloading the old. A
 * load that fails leaves the active scene in place.
 */
#include "engine/assets/scene_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace cv {

namespace {
SceneSystem& Sys() {
    World& w = World::current();
    if (SceneSystem* s = w.GetSystem<SceneSystem>()) return *s;
    return w.AddSystem<SceneSystem>();
}
}  // namespace

AsyncOperation::~AsyncOperation() {
    // The worker writes to this object through a raw pointer, so it must finish before the members
    // go; destroying a joinable std::thread would also end the process.
    if (worker_.joinable()) worker_.join();
}

void SceneManager::LoadScene(int buildIndex) {
    Sys().Request(buildIndex, nullptr);
}

void SceneManager::LoadScene(std::string_view name) {
    SceneSystem& s = Sys();
    int i = s.IndexOf(name);
    if (i >= 0) s.Request(i, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // The queue and the caller share the operation. A rejected index gives null, since an
    // operation that was never queued would never become done.
    return Sys().Request(buildIndex, op) ? op : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    SceneSystem& s = Sys();
    int i = s.IndexOf(name);
    if (i < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    return s.Request(i, op) ? op : nullptr;
}

Scene SceneManager::GetActiveScene() {
    // Unlike the calls that go through Sys(), this query creates no system and accepts having no
    // world, giving an empty Scene in either case.
    World* w = World::currentOrNull();
    if (!w) return {};
    SceneSystem* s = w->GetSystem<SceneSystem>();
    return s ? s->active() : Scene{};
}

int SceneManager::sceneCountInBuildSettings() {
    return Sys().builds().count();
}

const std::string& SceneManager::lastError() {
    return Sys().lastError();
}

// ---------------------------------------------------------------- system

SceneSystem::~SceneSystem() {
    for (auto& p : queue_)
        if (p.op && p.op->worker_.joinable()) p.op->worker_.join();
}

const BuildList& SceneSystem::builds() {
    // The list is cached until the data root changes. A failed load caches an empty list, so the
    // file is not read again on each call and every index is then out of range.
    if (!builds_ || builds_root_ != Resources::root()) {
        builds_root_ = Resources::root();
        try {
            builds_ = BuildList::Load(builds_root_);
        } catch (const LoadError& e) {
            last_error_ = e.what();
            Log::Error("Scene loading: {}", last_error_);
            builds_ = BuildList{};
        }
    }
    return *builds_;
}

std::string SceneSystem::ActiveName() const {
    return active_.IsValid() ? "\"" + active_.name + "\"" : "no scene";
}

int SceneSystem::IndexOf(std::string_view name) {
    int i = builds().IndexOf(name);
    if (i < 0) {
        last_error_ =
            fmt::format("no scene \"{}\" in the build list ({} scenes)", name, builds().count());
        Log::Error("Scene loading: {}; staying in {}", last_error_, ActiveName());
    }
    return i;
}

bool SceneSystem::Request(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    const BuildList& list = builds();
    if (buildIndex < 0 || buildIndex >= list.count()) {
        last_error_ = fmt::format("build index {} is not in the build list ({} scenes)", buildIndex,
                                  list.count());
        Log::Error("Scene loading: {}; staying in {}", last_error_, ActiveName());
        return false;
    }
    Pending p{buildIndex, list.path(buildIndex), std::move(op)};
    if (p.op) {
        AsyncOperation* raw = p.op.get();
        // Root and path are captured by value, because p is moved into the queue while the thread
        // may still be running.
        raw->worker_ = std::thread([raw, root = Resources::root(), path = p.path] {
            try {
                raw->result_ = SceneLoader::PrepareScene(
                    root, path, [raw](float f) { raw->worker_progress_.store(f); });
            } catch (const std::exception& e) {
                raw->worker_error_ = e.what();
            }
            // Set on failure too, or the queue would wait forever. The release store pairs with
            // the acquire load in ProcessPending, making result_ and worker_error_ visible there.
            raw->prepared_.store(true, std::memory_order_release);
        });
    }
    queue_.push_back(std::move(p));
    return true;
}

void SceneSystem::ProcessPending() {
    // Loads asked for while these run (say from an Awake) wait for the next frame.
    size_t due = queue_.size();
    while (due-- > 0 && !queue_.empty()) {
        std::optional<PreparedFile> prepared;
        Pending& head = queue_.front();
        if (AsyncOperation* op = head.op.get()) {
            // Waiting here makes the load ready on this pass whatever the thread timing;
            // allowSceneActivation can still hold it.
            if (SceneManager::deterministicAsync() && op->worker_.joinable()) op->worker_.join();
            bool ready = op->prepared_.load(std::memory_order_acquire);
            // Preparing fills the first 0.9: a worker at 0.5 shows 0.45, a finished but held load
            // 0.9. Activate sets 1.0.
            op->progress_ = 0.9f * (ready ? 1.0f : op->worker_progress_.load());
            // A held load also holds every load asked for after it.
            if (!ready || !op->allowSceneActivation) return;
            if (op->worker_.joinable()) op->worker_.join();
            if (!op->worker_error_.empty()) {
                Pending p = std::move(head);
                queue_.pop_front();
                Fail(p, p.op->worker_error_);
                continue;
            }
            prepared = std::move(op->result_);
        } else {
            try {
                prepared = SceneLoader::PrepareScene(Resources::root(), head.path);
            } catch (const std::exception& e) {
                Pending p = std::move(head);
                queue_.pop_front();
                Fail(p, e.what());
                continue;
            }
        }
        // Moved out before the pop, which leaves head dangling; p also keeps the operation alive
        // through Activate.
        Pending p = std::move(head);
        queue_.pop_front();
        Activate(p, *prepared);
    }
}

void SceneSystem::Activate(const Pending& p, const PreparedFile& prepared) {
    World& w = World::current();
    // Build the new scene dormant first, so a bad file leaves the current one in place.
    BuiltScene built;
    try {
        built = SceneLoader::BuildScene(prepared, false);
    } catch (const LoadError& e) {
        Fail(p, e.what());
        return;
    }
    // Systems are told before the old scene's objects are unloaded.
    w.ForEachSystem([](WorldSystem& s) { s.OnSceneUnload(); });
    w.UnloadScene();
    // Set before waking, so Awake and Start see the scene they belong to.
    active_ = Scene{p.index, built.name, p.path, built.settings};
    // Waking one root can run code that destroys a later one, hence the check on each.
    for (GameObject* r : built.roots)
        if (!r->IsDestroyed()) w.Wake(r);
    if (p.op) {
        p.op->progress_ = 1.0f;
        p.op->done_ = true;
    }
    w.ForEachSystem([](WorldSystem& s) { s.OnSceneLoaded(); });
}

void SceneSystem::Fail(const Pending& p, const std::string& message) {
    last_error_ = message;
    // active_ changes only after a successful build, so ActiveName() still gives the scene that
    // stays.
    Log::Error("Scene loading: {} (build index {}) failed: {}; now in {}", p.path, p.index, message,
               ActiveName());
    if (p.op) {
        p.op->error_ = message;
        p.op->done_ = true;
    }
}

}  // namespace cv
