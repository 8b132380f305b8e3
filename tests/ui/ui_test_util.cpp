/*
 * Turns calls made through UI bindings into stored preferences, so a test can read back which call
 * ran and what it passed.
 */
#include "tests/ui/ui_test_util.h"

#include "engine/prefs/prefs.h"
#include "tests/support/registered.h"

namespace cvtest {

CVTEST_REGISTER(PointerProbe, r) {}

void UiPrefProbe::Write(int v) {
    cv::Prefs::SetInt("UiTapped", v);
}
void UiPrefProbe::Volume(float v) {
    cv::Prefs::SetFloat("UiVolume", v);
}
void UiPrefProbe::Vibrate(bool on) {
    cv::Prefs::SetInt("UiVibrate", on ? 1 : 0);
}
void UiPrefProbe::Name(const std::string& s) {
    cv::Prefs::SetString("UiName", s);
}
void UiPrefProbe::Ping() {
    cv::Prefs::SetInt("UiPing", cv::Prefs::GetInt("UiPing") + 1);
}

// These strings are the names a binding gives as "call"; the bound method's parameter decides
// which "arg" is accepted, so Write refuses "x".
CVTEST_REGISTER(UiPrefProbe, r) {
    r.Op("Write", &UiPrefProbe::Write);
    r.Op("Volume", &UiPrefProbe::Volume);
    r.Op("Vibrate", &UiPrefProbe::Vibrate);
    r.Op("Name", &UiPrefProbe::Name);
    r.Op("Ping", &UiPrefProbe::Ping);
}

}  // namespace cvtest
