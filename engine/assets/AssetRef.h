#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/scene/RefFields.h"
#include "engine/serialization/FieldVisitor.h"

namespace engine {

// A field that refers to an asset by its id, as opposed to a record embedded in the file. It
// shares the asset, so the asset lives as long as something refers to it. T may still be
// incomplete where the field is declared (an asset type that refers to its own kind).
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}

    T* Get() const { return asset_.get(); }
    const std::shared_ptr<T>& Shared() const { return asset_; }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    void Reset(std::shared_ptr<T> asset = nullptr) { asset_ = std::move(asset); }

    bool operator==(const AssetRef& other) const = default;

private:
    std::shared_ptr<T> asset_;
};

// The reference field of an AssetRef<T>: the file stores the asset's id.
template <typename T>
class AssetRefField final : public TargetedReferenceField {
    static_assert(std::is_base_of_v<Asset, T>, "AssetRef refers to assets");

public:
    explicit AssetRefField(AssetRef<T>& ref) : ref_(ref) {}

    ReferenceKind Kind() const override { return ReferenceKind::Asset; }
    std::string ExpectedType() const override { return TypeNameOf<T>(); }
    int ReferencedId() const override { return ref_ ? ref_->InstanceId() : 0; }
    Object* Target() const override { return ref_.Get(); }

    bool Bind(Object* target) override {
        if (target == nullptr) {
            ref_.Reset();
            return true;
        }
        auto* typed = dynamic_cast<T*>(target);
        if (typed == nullptr) return false;
        // Assets are owned by shared pointers; share that ownership (one that is not cannot be kept).
        std::shared_ptr<Object> owner = typed->weak_from_this().lock();
        if (owner == nullptr) return false;
        ref_.Reset(std::shared_ptr<T>(owner, typed));
        return true;
    }

private:
    AssetRef<T>& ref_;
};

template <typename T>
void Visit(FieldVisitor& v, std::string_view name, AssetRef<T>& ref) {
    v.Reference(name, std::make_unique<AssetRefField<T>>(ref));
}

}  // namespace engine
