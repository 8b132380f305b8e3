// One frame of the core loop with N objects each carrying one trivial component.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "game/register_game_types.h"

namespace {

class Spin : public cv::Component {
    CV_COMPONENT(Spin)
  public:
    float angle = 0;
    void Update() override { angle += cv::Time::deltaTime(); }
};
CV_REGISTER(Spin, r) {
    r.Field("angle", &Spin::angle);
}

void BM_FramePerObject(benchmark::State& state) {
    cv::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("O")->AddComponent<Spin>();
    // One step before the timing starts keeps the new objects' first-frame work out of the result.
    world.Step(0.016f);
    for (auto _ : state) world.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
    // The rate is n times the iterations over the elapsed time, then inverted to time per object:
    // 1000 objects in a 50 us frame give 50 ns, held as 5e-8 seconds.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerObject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    cv::World world;
    cv::GameObject* t = world.CreateTemplate("T");
    // Five children under the root make each timed copy six objects and five components. The step
    // inside the loop is timed too.
    for (int i = 0; i < 5; ++i) world.CreateTemplate("Part", t->transform())->AddComponent<Spin>();
    for (auto _ : state) {
        cv::GameObject* go = world.Instantiate(t);
        world.Destroy(go);
        world.Step(0.016f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever is left is a mistake and ends
    // the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
