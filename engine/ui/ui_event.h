#pragma once
// Widget events (a button's click, a slider's change) and the bindings that
// data attaches to them:
//
//   "onClick": [{"object": "UI_Canvas", "component": "UI_Canvas", "call": "Restart"}]
//   "onValueChanged": [{"object": "UI_Canvas", "component": "UI_Canvas",
//                       "call": "SetVolume", "dynamic": true}]
//
// "object" is a name looked up when the event fires (the first active object of
// that name) or {"ref": "Path/In/File"} resolved at load. "component" names the
// class whose operation "call" runs; without it every component of the object
// that has the operation runs it, as a named message would. "arg" is a fixed
// int, float or string argument; "dynamic": true passes the widget's value
// instead (a float; 1 or 0 for a toggle).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace cv {

struct UiBinding {
    std::string object;
    Ref<GameObject> ref;  // set when the data gave {"ref": ...}
    std::string component;
    std::string call;
    OpArg arg;
    bool dynamic = false;

    // Runs the bound operation with `value` for dynamic bindings. Logs and does
    // nothing when the target object or component is not there.
    void Invoke(const OpArg& value) const;
};

class UiEvent {
  public:
    using Listener = std::function<void(const OpArg& value)>;

    std::vector<UiBinding> bindings;

    // Listeners added from code run after the bindings. They belong to this
    // widget only: a copy made by Instantiate starts without them.
    void AddListener(Listener l) { listeners_.list.push_back(std::move(l)); }
    size_t listenerCount() const { return listeners_.list.size(); }

    void Invoke(const OpArg& value = {}) const;

  private:
    struct Listeners {
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
        std::vector<Listener> list;
    };
    Listeners listeners_;
};

template <>
struct FieldCodec<UiBinding> {
    static void Read(const Json& j, UiBinding& v, const LoadContext& c);
    static Json Write(const UiBinding& v);
    static void Remap(UiBinding& v, const CloneMap& m) { RemapField(v.ref, m); }
};

template <>
struct FieldCodec<UiEvent> {
    static void Read(const Json& j, UiEvent& v, const LoadContext& c) {
        ReadField(j, v.bindings, c);
    }
    static Json Write(const UiEvent& v) { return WriteField(v.bindings); }
    static void Remap(UiEvent& v, const CloneMap& m) { RemapField(v.bindings, m); }
};

}  // namespace cv
