/*
 * Creates the shared SaveLoadSystem on the first Instance call and returns that same object on
 * later calls.
 */
#include "core/saveload/SLComponent.h"

#include "core/saveload/SaveLoadSystem.h"

namespace magicshop {

std::shared_ptr<ISaveLoadSystem> SLComponent::instance_;

const std::shared_ptr<ISaveLoadSystem>& SLComponent::Instance() {
    if (!instance_) instance_ = std::make_shared<SaveLoadSystem>();
    return instance_;
}

}  // namespace magicshop
