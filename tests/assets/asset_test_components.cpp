/*
 * Registers the two components by type and binds AssetProbe's members to the keys that scene JSON
 * uses for them; AssetMarker has none.
 */
#include "tests/assets/asset_test_components.h"
#include "tests/support/registered.h"

namespace cvtest {

CVTEST_REGISTER(AssetProbe, r) {
    r.Field("count", &AssetProbe::count);
    r.Field("speed", &AssetProbe::speed);
    r.Field("label", &AssetProbe::label);
    r.Field("offset", &AssetProbe::offset);
    r.Field("target", &AssetProbe::target);
    r.Field("peer", &AssetProbe::peer);
    r.Field("prefab", &AssetProbe::prefab);
}

CVTEST_REGISTER(AssetMarker, r) {}

}  // namespace cvtest
