#include "tests/assets/asset_test_components.h"

namespace cvtest {

CV_REGISTER(AssetProbe, r) {
    r.Field("count", &AssetProbe::count);
    r.Field("speed", &AssetProbe::speed);
    r.Field("label", &AssetProbe::label);
    r.Field("offset", &AssetProbe::offset);
    r.Field("target", &AssetProbe::target);
    r.Field("peer", &AssetProbe::peer);
    r.Field("prefab", &AssetProbe::prefab);
}

CV_REGISTER(AssetMarker, r) {}

}  // namespace cvtest
