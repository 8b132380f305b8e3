#pragma once
// The engine services of a running game, added to a world in the one order the
// frame loop runs them and configured from the data root's settings file. The
// app builds its world with it, and so do tests that run the game's own scenes.
// Set the data root (Resources::SetRoot) first: the settings are read from it.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/render_backend.h"

namespace cv {

struct GameServices {
    // Built navigation meshes are kept here between runs; empty: built on each load.
    std::filesystem::path navCache;
    // Null: a backend that draws nothing and has no frame built for it (headless runs,
    // most tests).
    std::unique_ptr<RenderBackend> render;
    // Opens the sound device; otherwise audio is mixed silently.
    bool soundDevice = false;
    // Adds the platform stand-ins' systems (sdk/), which the engine cannot name.
    std::function<void(World&)> platform;
};

// Preference flushes, input, UI events, the platform's systems, physics,
// navigation, animation, audio and rendering, in that order.
void AddGameServices(World& world, GameServices services = {});

}  // namespace cv
