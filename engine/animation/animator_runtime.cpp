/*
 * Plays an AnimatorController: it holds the live parameter values and each layer's state and
 * position, and moves them on by elapsed time. Advance steps the layers in index order, and
 * AdvanceLayer hops from one event or exit point to the next, firing events through the sink
 * before PickTransition may change the state. An event may call back into Play or SetController,
 * so a layer epoch and a controller epoch tell the running step that its position or its data was
 * replaced. values_ runs parallel to the controller's parameters and layers_ to its layers, and
 * SetController rebuilds both together. A position is a cycle number plus a phase in seconds of
 * state time.
 */
#include "engine/animation/animator_runtime.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace cv {

namespace {

// Moments one layer may pass in one step: a frame of seconds over a state of
// a millisecond with events would otherwise stall the game.
constexpr int kMaxMomentsPerStep = 100000;

const char* TypeName(AnimatorParamType t) {
    switch (t) {
        case AnimatorParamType::Bool:
            return "bool";
        case AnimatorParamType::Int:
            return "int";
        case AnimatorParamType::Float:
            return "float";
        case AnimatorParamType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

double AnimatorStateInfo::Phase() const {
    // Without a state the phase is 0. A non-looping state stays at 1 once past its end, while a
    // looping one keeps only the fraction: 2.25 gives 0.25, and exactly 1 gives 0.
    if (!state) return 0;
    if (!loop) return std::min(1.0, normalizedTime);
    double f = normalizedTime - std::floor(normalizedTime);
    return f;
}

// --- parameters ---

const AnimatorParameter* AnimatorRuntime::Param(std::string_view name, AnimatorParamType want,
                                                const char* what) const {
    if (!controller_) {
        Log::WarnOnce(std::string("animator-none:") + what + ":" + std::string(name),
                      fmt::format("{} \"{}\" on an animator without a controller", what, name));
        return nullptr;
    }
    int i = controller_->FindParameter(name);
    if (i < 0 || controller_->parameters[i].type != want) {
        // The key holds the controller path and parameter name but not the calling method, so
        // different calls on the same bad name share one key.
        std::string key = "animator-param:" + controller_->path + ":" + std::string(name);
        if (i < 0)
            Log::WarnOnce(
                key, fmt::format("{}: no parameter \"{}\" ({})", controller_->path, name, what));
        else
            Log::WarnOnce(
                key,
                fmt::format("{}: parameter \"{}\" is a {}, not a {} ({})", controller_->path, name,
                            TypeName(controller_->parameters[i].type), TypeName(want), what));
        return nullptr;
    }
    return &controller_->parameters[i];
}

AnimatorValue* AnimatorRuntime::Value(std::string_view name, AnimatorParamType want,
                                      const char* what) {
    const AnimatorParameter* p = Param(name, want, what);
    // Param returns a pointer into the controller's parameter vector, so subtracting the start
    // gives the index, which is the same in values_.
    return p ? &values_[p - controller_->parameters.data()] : nullptr;
}

void AnimatorRuntime::SetBool(std::string_view name, bool v) {
    if (AnimatorValue* x = Value(name, AnimatorParamType::Bool, "SetBool")) x->b = v;
}
bool AnimatorRuntime::GetBool(std::string_view name) const {
    // Triggers are answered here first, because Param would reject them as not being bools.
    // SetBool has no such exception.
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i >= 0 && controller_->parameters[i].type == AnimatorParamType::Trigger)
        return values_[i].b;
    const AnimatorParameter* p = Param(name, AnimatorParamType::Bool, "GetBool");
    return p && values_[p - controller_->parameters.data()].b;
}
void AnimatorRuntime::SetInteger(std::string_view name, int v) {
    if (AnimatorValue* x = Value(name, AnimatorParamType::Int, "SetInteger")) x->i = v;
}
int AnimatorRuntime::GetInteger(std::string_view name) const {
    const AnimatorParameter* p = Param(name, AnimatorParamType::Int, "GetInteger");
    return p ? values_[p - controller_->parameters.data()].i : 0;
}
void AnimatorRuntime::SetFloat(std::string_view name, float v) {
    if (AnimatorValue* x = Value(name, AnimatorParamType::Float, "SetFloat")) x->f = v;
}
float AnimatorRuntime::GetFloat(std::string_view name) const {
    const AnimatorParameter* p = Param(name, AnimatorParamType::Float, "GetFloat");
    return p ? values_[p - controller_->parameters.data()].f : 0.0f;
}
void AnimatorRuntime::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition with a condition on it is taken, ResetTrigger
    // clears it, or a new controller does not carry it over.
    if (AnimatorValue* x = Value(name, AnimatorParamType::Trigger, "SetTrigger")) x->b = true;
}
void AnimatorRuntime::ResetTrigger(std::string_view name) {
    if (AnimatorValue* x = Value(name, AnimatorParamType::Trigger, "ResetTrigger")) x->b = false;
}
bool AnimatorRuntime::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// --- controller and layers ---

void AnimatorRuntime::SetController(std::shared_ptr<const AnimatorController> c) {
    // The new values are gathered before controller_ is replaced, since the old controller is
    // needed to find the old indices. A parameter with the same name and type keeps its current
    // value, including a pending trigger; the others start from their defaults.
    std::vector<AnimatorValue> values;
    if (c) {
        values.reserve(c->parameters.size());
        for (const AnimatorParameter& p : c->parameters) {
            AnimatorValue v = p.defaultValue;
            if (controller_) {
                int old = controller_->FindParameter(p.name);
                if (old >= 0 && controller_->parameters[old].type == p.type) v = values_[old];
            }
            values.push_back(v);
        }
    }
    controller_ = std::move(c);
    values_ = std::move(values);
    // Layers are rebuilt from the data, so states, positions and weights set at run time are not
    // carried over, even when the same controller is set again.
    layers_.clear();
    if (controller_)
        for (const AnimatorLayerData& l : controller_->layers) {
            Layer layer;
            layer.state = l.defaultState;
            layer.weight = l.weight;
            layers_.push_back(layer);
        }
    // Tells an AdvanceLayer that is still running further up the stack that its layer and
    // parameter indices no longer apply.
    ++controller_epoch_;
}

int AnimatorRuntime::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float AnimatorRuntime::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[layer].weight;
}

void AnimatorRuntime::SetLayerWeight(int layer, float w) {
    if (layer < 0 || layer >= layerCount()) {
        Log::WarnOnce("animator-layer:" + (controller_ ? controller_->path : std::string()) + ":" +
                          std::to_string(layer),
                      fmt::format("SetLayerWeight: no layer {}", layer));
        return;
    }
    // NaN and infinities become 0 instead of reaching Clamp01.
    layers_[layer].weight = std::isfinite(w) ? Clamp01(w) : 0.0f;
}

// A negative layer searches the layers in index order and takes the first that has the state. When
// no state is found, nothing changes and the result is false.
bool AnimatorRuntime::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return false;
    int li = -1, si = -1;
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        si = controller_->layers[i].FindState(state);
        if (si >= 0) {
            li = i;
            break;
        }
    }
    if (li < 0) {
        Log::WarnOnce(
            "animator-play:" + controller_->path + ":" + std::string(state),
            fmt::format("{}: Play: no state \"{}\" in layer {}", controller_->path, state, layer));
        return false;
    }
    Enter(li, si);
    const AnimatorStateData& s = controller_->layers[li].states[si];
    double n = std::isfinite(normalizedTime) ? std::max(0.0, double(normalizedTime)) : 0.0;
    Layer& L = layers_[li];
    // A looping state splits the time into cycle and phase: 2.25 with length 2 gives cycle 2,
    // phase 0.5. A non-looping state stays in cycle 0 and its phase may pass the length, here 4.5.
    if (s.loop) {
        double whole = std::floor(n);
        L.pos = {static_cast<int64_t>(whole), (n - whole) * s.length};
    } else {
        L.pos = {0, n * s.length};
    }
    // Makes a step now running on this layer stop after the current event, so it does not move the
    // position set here.
    ++L.epoch;
    return true;
}

void AnimatorRuntime::Enter(int li, int state) {
    Layer& L = layers_[li];
    L.state = state;
    // Sets the start position and marks it as not yet handled, so events at phase 0 still fire.
    // Play calls this first and then overwrites the position.
    L.pos = {};
    L.entering = true;
}

AnimatorStateInfo AnimatorRuntime::GetStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= layerCount()) return info;
    const Layer& L = layers_[layer];
    const AnimatorStateData& s = controller_->layers[layer].states[L.state];
    info.state = &s;
    // For cycle 2, phase 0.5 and length 2 this gives time 4.5 and normalizedTime 2.25.
    info.time = double(L.pos.cycle) * s.length + L.pos.phase;
    info.normalizedTime = double(L.pos.cycle) + L.pos.phase / s.length;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    return info;
}

// --- evaluation ---

bool AnimatorRuntime::ConditionsHold(const AnimatorTransition& t) const {
    using Op = AnimatorCondition::Op;
    // All conditions must hold, so an empty list counts as true. Numbers are compared as doubles
    // with no tolerance; for bools and triggers x is not used.
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter& p = controller_->parameters[c.param];
        const AnimatorValue& v = values_[c.param];
        double x = p.type == AnimatorParamType::Int ? double(v.i) : double(v.f);
        bool ok = false;
        switch (c.op) {
            case Op::If:
                ok = v.b;
                break;
            case Op::IfNot:
                ok = !v.b;
                break;
            case Op::Greater:
                ok = x > c.value;
                break;
            case Op::Less:
                ok = x < c.value;
                break;
            case Op::Equals:
                ok = x == c.value;
                break;
            case Op::NotEqual:
                ok = x != c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

namespace {

// The exit moment of a transition as a recurring point: phase `q` in every
// cycle from `first` on. Whole fractions end a cycle: exit time 1 is the end
// of cycle 0, not the start of cycle 1.
struct Recurring {
    int64_t first;
    double q;
};

Recurring ExitPoint(double exitTime, double length) {
    double whole = std::floor(exitTime);
    // With length 2, exit time 2 becomes cycle 1, phase 2, while 2.5 becomes cycle 2, phase 1.
    // Exit time 0 skips this branch and gives cycle 0, phase 0.
    if (exitTime >= 1 && whole == exitTime) return {static_cast<int64_t>(whole) - 1, length};
    return {static_cast<int64_t>(whole), (exitTime - whole) * length};
}

// The first time at or after (inclusive) / after `from` that a point at phase
// `q` recurs, from cycle `first` on; non-looping states have only cycle 0.
template <class P>
std::optional<P> NextOccurrence(int64_t first, double q, const P& from, bool inclusive, bool loop) {
    auto after = [&](const P& c) { return inclusive ? !(c < from) : from < c; };
    if (!loop) {
        P c{0, q};
        if (after(c)) return c;
        return std::nullopt;
    }
    // Tries the current cycle, or first if that is later, and moves on one cycle if the point is
    // already behind. For q 0.5 and from at cycle 3, phase 1, the answer is cycle 4, phase 0.5.
    // This relies on P ordering by cycle before phase.
    P c{std::max(first, from.cycle), q};
    if (!after(c)) c = P{c.cycle + 1, q};
    return c;
}

}  // namespace

// Returns the index of the first transition that applies, or -1. prev and inclusive must be the
// values with which the current moment was found, so that the exit point computed here comes out
// identical.
int AnimatorRuntime::PickTransition(int li, bool atPoint, Pos prev, bool inclusive) const {
    const AnimatorLayerData& data = controller_->layers[li];
    const Layer& L = layers_[li];
    const AnimatorStateData& s = data.states[L.state];
    for (size_t i = 0; i < data.transitions.size(); ++i) {
        const AnimatorTransition& t = data.transitions[i];
        if (t.from == AnimatorTransition::kAnyState) {
            // Without toSelf, a transition from "any" would restart its target as long as its
            // conditions held.
            if (t.to == L.state && !t.toSelf) continue;
        } else if (t.from != L.state) {
            continue;
        }
        if (t.hasExitTime) {
            if (s.loop) {
                // In a looping state an exit time counts only at the very moment it is reached. If
                // the conditions become true later in the cycle, the transition waits for the next
                // recurrence.
                if (!atPoint) continue;
                Recurring r = ExitPoint(t.exitTime, s.length);
                auto at = NextOccurrence(r.first, r.q, prev, inclusive, true);
                if (!at || *at != L.pos) continue;
            } else if (L.pos.phase < t.exitTime * s.length) {
                continue;
            }
        }
        if (ConditionsHold(t)) return static_cast<int>(i);
    }
    return -1;
}

// Each pass finds the nearest moment ahead, tries a transition at the current position, then moves
// to that moment or as far as the time allows. With length 1, an event at 0.5 and dt 1.2 from
// phase 0, it stops at 0.5 with 0.7 left and ends in cycle 1 at phase 0.2, short of the next
// event.
AnimatorRuntime::Step AnimatorRuntime::AdvanceLayer(int li, double dt, const EventSink& sink) {
    // Held here: an event may swap the controller under us.
    const std::shared_ptr<const AnimatorController> ctrl = controller_;
    const uint32_t controllerEpoch = controller_epoch_;
    const uint32_t layerEpoch = layers_[li].epoch;
    const AnimatorLayerData& data = ctrl->layers[li];

    double budget = dt;        // animator seconds left in this step
    bool enteredHere = false;  // by a transition, at the current moment
    bool atPoint = false;      // the layer stands on a moment it just reached
    Pos prev;
    bool prevInclusive = false;
    std::vector<size_t> due;

    // Fires the events lying exactly at `at`, reached from `from`.
    auto fire = [&](const AnimatorStateData& s, Pos from, bool inclusive, Pos at) -> Step {
        due.clear();
        for (size_t i = 0; i < s.events.size(); ++i) {
            auto p = NextOccurrence<Pos>(0, s.events[i].time, from, inclusive, s.loop);
            // Exact equality works because `at` came from the same function with the same inputs.
            if (p && *p == at) due.push_back(i);
        }
        for (size_t i : due) {
            // The order of these tests matters: after a stop no member may be touched, and after a
            // controller change layers_[li] may no longer exist.
            if (!sink(s.events[i])) return Step::Stop;  // `this` may be gone
            if (controller_epoch_ != controllerEpoch) return Step::Replaced;
            if (layers_[li].epoch != layerEpoch) return Step::Done;
        }
        return Step::Done;
    };

    for (int moments = 0;; ++moments) {
        // Passes that only enter a state count as well. The layer stays at the last moment it
        // reached.
        if (moments >= kMaxMomentsPerStep) {
            Log::WarnOnce("animator-moments:" + ctrl->path,
                          fmt::format("{}: layer \"{}\" passed too many events in one step; the "
                                      "rest of the step is dropped",
                                      ctrl->path, data.name));
            return Step::Done;
        }
        Layer& L = layers_[li];
        const AnimatorStateData& s = data.states[L.state];
        // Just after entry the position itself counts as ahead, so an event at phase 0 fires;
        // later passes look strictly past it.
        const bool inclusive = L.entering;
        const Pos from = L.pos;

        // The next moment: the earliest event or exit point still ahead.
        std::optional<Pos> next;
        auto consider = [&](const std::optional<Pos>& p) {
            if (p && (!next || *p < *next)) next = p;
        };
        for (const AnimationEvent& e : s.events)
            consider(NextOccurrence<Pos>(0, e.time, from, inclusive, s.loop));
        for (const AnimatorTransition& t : data.transitions) {
            if (!t.hasExitTime) continue;
            // These filters must agree with PickTransition. Exit points whose conditions fail are
            // not stopped at, which spares needless moments.
            if (t.from != L.state && t.from != AnimatorTransition::kAnyState) continue;
            if (t.from == AnimatorTransition::kAnyState && t.to == L.state && !t.toSelf) continue;
            if (!ConditionsHold(t)) continue;  // only events change them within a step
            if (s.loop) {
                Recurring r = ExitPoint(t.exitTime, s.length);
                consider(NextOccurrence<Pos>(r.first, r.q, from, inclusive, true));
            } else {
                consider(NextOccurrence<Pos>(0, t.exitTime * s.length, from, inclusive, false));
            }
        }
        // Cleared before any event fires, so that the entry events fire once and a Play made by an
        // event can set the flag again.
        L.entering = false;

        // The entry position itself: its events fire before anything is checked.
        if (next && *next == from) {
            prev = from;
            prevInclusive = true;
            atPoint = true;
            if (Step r = fire(s, from, true, from);
                r != Step::Done || layers_[li].epoch != layerEpoch)
                return r;
            continue;
        }

        // At most one transition is taken per moment, so states whose conditions lead to each
        // other cannot cycle forever without time passing.
        if (!enteredHere) {
            int ti = PickTransition(li, atPoint, prev, prevInclusive);
            if (ti >= 0) {
                const AnimatorTransition& t = data.transitions[ti];
                // Triggers are used up by the transition that tests them. Values are shared by the
                // layers, so a layer with a higher index no longer sees the trigger.
                for (const AnimatorCondition& c : t.conditions)
                    if (ctrl->parameters[c.param].type == AnimatorParamType::Trigger)
                        values_[c.param].b = false;
                Enter(li, t.to);
                enteredHere = true;
                atPoint = false;
                continue;
            }
        }

        // Turns the remaining seconds into seconds of state time. At speed 0 the position stays
        // put.
        const double reach = s.speed > 0 ? std::max(0.0, budget) * s.speed : 0.0;
        Pos to = from;
        if (reach > 0) {
            if (s.loop) {
                double p = from.phase + reach;
                if (p >= s.length) {
                    // Wraps over as many cycles as needed: from cycle 2, phase 0.25, with length
                    // 0.5 and reach 1, p is 1.25, n is 2 and the result is cycle 4, phase 0.25.
                    // The two corrections below keep rounding from leaving r outside 0 up to the
                    // length.
                    double n = std::floor(p / s.length);
                    double r = p - n * s.length;
                    if (r < 0) r = 0;
                    if (r >= s.length) {
                        r = 0;
                        n += 1;
                    }
                    to = {from.cycle + static_cast<int64_t>(n), r};
                } else {
                    to = {from.cycle, p};
                }
            } else {
                to = {0, from.phase + reach};
            }
        }
        // Rounding may put `to` on or past the moment; never step over one.
        if (!next || to < *next) {
            L.pos = to;
            return Step::Done;
        }

        // Move to the moment and fire what lies there; checks follow.
        if (s.speed > 0) {
            // Counts the cycles between the points: from cycle 1, phase 0.4 to cycle 2, phase 0.1
            // with length 0.5 is 0.2, which costs 0.1 seconds of budget at speed 2.
            double dist = double(next->cycle - from.cycle) * s.length + (next->phase - from.phase);
            budget = std::max(0.0, budget - dist / s.speed);
        }
        prev = from;
        prevInclusive = false;
        atPoint = true;
        enteredHere = false;
        // Set before firing, so that an event asking for the state info sees its own moment and a
        // Play from it is not overwritten.
        L.pos = *next;
        if (Step r = fire(s, from, false, *next);
            r != Step::Done || layers_[li].epoch != layerEpoch)
            return r;
    }
}

// Returns false only when the sink asked to stop, in which case the caller must assume this object
// may be gone.
bool AnimatorRuntime::Advance(double dt, const EventSink& sink) {
    if (!controller_) return true;
    // Negative and NaN steps become 0. The layers are still visited, so entry events fire and
    // transitions are checked.
    if (!(dt > 0)) dt = 0;
    const uint32_t epoch = controller_epoch_;
    for (int li = 0; li < layerCount(); ++li) {
        switch (AdvanceLayer(li, dt, sink)) {
            case Step::Stop:
                return false;
            case Step::Replaced:
                // The new controller's layers are not stepped with the rest of this call; they
                // start moving at the next Advance.
                return true;
            case Step::Done:
                break;
        }
        if (controller_epoch_ != epoch) return true;
    }
    return true;
}

}  // namespace cv
