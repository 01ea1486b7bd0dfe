#include "platform/data/AssetFiles.h"

#include <cstdlib>

#ifndef CARGO_ASSET_DIR
#define CARGO_ASSET_DIR "assets"
#endif

namespace engine {
namespace {
const char* UserSetting() {
    const char* root = std::getenv("CARGO_ASSET_DIR");
    return root && *root ? root : nullptr;
}
} // namespace

std::string AssetFiles::ShippedDirectory() {
    return CARGO_ASSET_DIR;
}

std::string AssetFiles::Directory() {
    const char* user = UserSetting();
    return user ? user : ShippedDirectory();
}

bool AssetFiles::IsUserDirectory() {
    return UserSetting() != nullptr;
}

std::string AssetFiles::Path(const std::string& relative) {
    return Directory() + "/" + relative;
}

std::string AssetFiles::ShippedPath(const std::string& relative) {
    return ShippedDirectory() + "/" + relative;
}

} // namespace engine
