// The preference store opened from arbitrary bytes: a foreign or damaged file is refused
// with a PrefsError and left as it was; a store that opens reads, writes and flushes.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/prefs/pref_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string ReadAll(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    const std::filesystem::path dir = cvfuzz::ScratchDir() / "prefs";
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / "prefs.sqlite3";
    cvfuzz::WriteFile(file, cvfuzz::Bytes(data, size));
    try {
        cv::PrefStore store(file);
        for (const cv::PrefEntry& e : store.Entries()) (void)store.Get(e.key);
        store.SetInt("fuzz.int", 7);
        store.SetString("fuzz.text", "x");
        store.Flush();
        cv::PrefStore again(file);
        if (again.GetInt("fuzz.int") != 7) std::abort();
    } catch (const cv::PrefsError&) {
        // Refused: the file must be untouched.
        if (ReadAll(file) != cvfuzz::Bytes(data, size)) std::abort();
    }
    return 0;
}
