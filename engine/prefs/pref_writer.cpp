/*
 * Passes integer, float and string writes and deletions under one key to the current preference
 * store through Prefs, and registers them as operations that data can call by name. Every
 * operation does nothing while the key is empty.
 */
#include "engine/prefs/pref_writer.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace cv {

CV_REGISTER(PrefWriter, r) {
    r.Field("key", &PrefWriter::key);
    r.Op("WriteInt", &PrefWriter::WriteInt);
    r.Op("WriteFloat", &PrefWriter::WriteFloat);
    r.Op("WriteString", &PrefWriter::WriteString);
    r.Op("Delete", &PrefWriter::Delete);
}

namespace {
bool Usable(const PrefWriter& w) {
    if (!w.key.empty()) return true;
    // The name is part of the first argument too, so writers with different names warn separately.
    Log::WarnOnce("PrefWriter:" + w.name(), "PrefWriter on '" + w.name() + "' has no key");
    return false;
}
}  // namespace

void PrefWriter::WriteInt(int v) {
    if (Usable(*this)) Prefs::SetInt(key, v);
}
void PrefWriter::WriteFloat(float v) {
    if (Usable(*this)) Prefs::SetFloat(key, v);
}
void PrefWriter::WriteString(const std::string& v) {
    if (Usable(*this)) Prefs::SetString(key, v);
}
void PrefWriter::Delete() {
    if (Usable(*this)) Prefs::DeleteKey(key);
}

}  // namespace cv
