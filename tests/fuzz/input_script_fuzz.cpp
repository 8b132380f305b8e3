// An input script from arbitrary bytes. What parses must survive the recorder: each
// line written back as the recorder writes it reads again as the same action.
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/input/input_action.h"
#include "engine/input/input_source.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    std::istringstream in{std::string(cvfuzz::Bytes(data, size))};
    cv::InputScript script;
    try {
        script = cv::InputScript::Parse(in, "fuzz.jsonl");
    } catch (const cv::LoadError&) {
        return 0;
    }
    std::ostringstream recorded;
    for (const cv::ScriptLine& l : script.lines())
        recorded << cv::InputActionToJson(l.t, l.action).dump() << "\n";
    std::istringstream replayIn(recorded.str());
    cv::InputScript replay = cv::InputScript::Parse(replayIn, "replay.jsonl");
    if (replay.lines().size() != script.lines().size()) std::abort();
    for (size_t i = 0; i < replay.lines().size(); ++i) {
        const cv::ScriptLine& a = script.lines()[i];
        const cv::ScriptLine& b = replay.lines()[i];
        if (cv::InputActionToJson(a.t, a.action) != cv::InputActionToJson(b.t, b.action))
            std::abort();
    }
    return 0;
}
