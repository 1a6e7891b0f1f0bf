/*
 * Fills the build stamp on first use and joins its parts into one label.
 */
#include "base/build_info.h"

namespace vintaro {

const BuildInfoData& BuildInfoData::Get() {
    // Initialised once, even when threads race for the first call.
    static const BuildInfoData kStamp = [] {
        BuildInfoData stamp;
        stamp.ApplyGeneratedStamp();
        return stamp;
    }();
    return kStamp;
}

std::string BuildInfo::BuildLabel() {
    const BuildInfoData& stamp = BuildInfoData::Get();
    return "#" + stamp.StampedDate + "-" + stamp.StampedCommitNumber + "-" + stamp.StampedCommit;
}

}  // namespace vintaro
