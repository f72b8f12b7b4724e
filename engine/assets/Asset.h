#pragma once
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class FieldVisitor;

// A piece of data loaded from the asset folder (configuration records, object templates). Assets
// are shared: whoever holds one keeps a std::shared_ptr to it, and the AssetDatabase keeps every
// asset it loaded for the rest of the run. An asset loaded from a file takes its id from the file.
class Asset : public Object {
public:
    // The asset's settings, read from the "fields" member of its file.
    virtual void Fields(FieldVisitor& visitor) {}

    // Where it was loaded from ("ObjectPooler/PooledObjectsInfoAsset"); empty for assets made in code.
    const std::string& ResourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

protected:
    Asset() = default;

private:
    std::string resourcePath_;
};

}  // namespace engine
