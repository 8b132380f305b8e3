#pragma once
// Scene loading by build index or name. A load takes effect at the end of the
// frame that asked for it: every system hears OnSceneUnload, the old scene's
// objects are destroyed (templates and DontDestroyOnLoad objects stay, shared
// statics keep their values, Refs to the old objects read null), the new scene
// is built and woken, then every system hears OnSceneLoaded.

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/assets/build_list.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"

namespace cv {

struct Scene {
    int buildIndex = -1;  // -1 before the first load and after a failed one
    std::string name;     // "Level02"
    std::string path;     // "scenes/Level02"
    Json settings;        // the file's "settings" object as written, or null
    bool IsValid() const { return buildIndex >= 0; }
};

// An asynchronous scene load. Reading and checking the files run on a worker
// thread; building the objects runs on the main thread at the end of a frame
// once allowSceneActivation is true. Use it from the main thread only.
class AsyncOperation {
  public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    ~AsyncOperation();

    // 0..0.9 while the files are read, held at 0.9 while activation waits, 1
    // once the scene is active. Updated at the end of each frame.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Set when the load failed (isDone is then true); names file and pointer.
    const std::string& error() const { return error_; }

    bool allowSceneActivation = true;

  private:
    friend class SceneSystem;
    std::thread worker_;
    std::atomic<float> worker_progress_{0};
    std::atomic<bool> prepared_{false};
    // Written by the worker before `prepared_` is set, read after.
    std::optional<PreparedFile> result_;
    std::string worker_error_;

    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

class SceneManager {
  public:
    // Asks for a load at the end of this frame. An index or name that is not
    // in the build list logs an error and changes nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Null (and an error logged) for an index or name not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    // The message of the last failed load, or empty.
    static const std::string& lastError();

    // When on, the frame that asks for an async load waits at its end for the
    // worker, so the frame a load completes in never depends on thread timing
    // (headless runs with a fixed frame time, tests). Off by default.
    static void SetDeterministicAsync(bool on) { deterministic_async_ = on; }
    static bool deterministicAsync() { return deterministic_async_; }

  private:
    static inline bool deterministic_async_ = false;
};

// Drives the loads asked for through SceneManager, at the end of each frame.
// SceneManager adds it to the current world on first use.
class SceneSystem : public WorldSystem {
  public:
    ~SceneSystem() override;
    void OnEndFrame() override { ProcessPending(); }

    // Runs the loads that are due now. An app calls it once before its first
    // frame so the start scene is in place for frame 1.
    void ProcessPending();

    bool Request(int buildIndex, std::shared_ptr<AsyncOperation> op);
    int IndexOf(std::string_view name);
    const BuildList& builds();
    const Scene& active() const { return active_; }
    const std::string& lastError() const { return last_error_; }

  private:
    struct Pending {
        int index;
        std::string path;
        std::shared_ptr<AsyncOperation> op;  // null for a plain load
    };
    void Activate(const Pending& p, const PreparedFile& prepared);
    void Fail(const Pending& p, const std::string& message);
    std::string ActiveName() const;

    std::deque<Pending> queue_;
    Scene active_;
    std::string last_error_;
    std::optional<BuildList> builds_;
    std::filesystem::path builds_root_;
};

}  // namespace cv
