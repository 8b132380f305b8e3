#include "engine/platform/state_dump.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/output_file.h"

namespace cv {

namespace {
std::map<std::string, StateDump::Section>& sections() {
    static std::map<std::string, StateDump::Section> m;
    return m;
}
}  // namespace

void StateDump::Add(const std::string& name, Section s) {
    sections()[name] = std::move(s);
}

void StateDump::Remove(const std::string& name) {
    sections().erase(name);
}

Json StateDump::Collect() {
    Json j = Json::object();
    for (auto& [name, fn] : sections()) j[name] = fn();
    return j;
}

std::string StateDump::Text() {
    // Text from outside (an old store, a file name) may hold bad UTF-8; the
    // dump shows it with U+FFFD rather than failing.
    return Collect().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool StateDump::WriteFile(const std::string& path) {
    std::string err;
    if (WriteUserOutput(path, Text(), &err)) return true;
    Log::Error("cannot write the state dump: {}", err);
    return false;
}

}  // namespace cv
