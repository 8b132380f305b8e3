// A saved-game file of the local cloud from arbitrary bytes: refused with a reason, or
// read; what is read writes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "sdk/services/local_services.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cvfuzz::Init();
    sdk::SavedGameFile f;
    try {
        f = sdk::DecodeSavedGame(cvfuzz::Bytes(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string once = sdk::EncodeSavedGame(f);
    const std::string twice = sdk::EncodeSavedGame(sdk::DecodeSavedGame(once));
    if (once != twice) std::abort();
    return 0;
}
