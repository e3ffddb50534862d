#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

// Something loaded from content and shared: data assets, text assets, templates' files. Assets
// loaded through Resources belong to its cache; destroying one drops it from the cache.
class Asset : public Object {
public:
    // The resource path it was loaded from ("Data/TowerData/CrossbowTurretData"), empty when made
    // in memory.
    const std::string& ResourcePath() const { return resourcePath_; }
    // The asset identifier (32 lower-case hex digits) given in its file, if any.
    const std::optional<std::string>& AssetGuid() const { return guid_; }

protected:
    Asset() = default;
    void Free() override;

private:
    friend class Resources;
    friend class AssetFiles;
    std::string resourcePath_;
    std::optional<std::string> guid_;
};

// Raw text or bytes of a content file (.txt, .json, .bytes).
class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The base of the game's data assets: records of designer-set values stored as JSON with a "$type"
// naming their registered type. A subclass registers its fields; OnLoaded runs once they are read.
class DataAsset : public Asset {
public:
    DataAsset() = default;
    virtual void OnLoaded() {}
};

}  // namespace engine
