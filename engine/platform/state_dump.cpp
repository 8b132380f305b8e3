#include "engine/platform/state_dump.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/log.h"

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

bool StateDump::WriteFile(const std::string& path) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            Log::Error("cannot write the state dump to {}", path);
            return false;
        }
        out << Collect().dump(2) << "\n";
        if (!out) {
            Log::Error("cannot write the state dump to {}", path);
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot move the state dump into place at {}", path);
        return false;
    }
    return true;
}

}  // namespace cv
