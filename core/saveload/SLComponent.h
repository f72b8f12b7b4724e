#pragma once
#include <memory>

#include "core/saveload/ISaveLoadSystem.h"

namespace magicshop {

// The way to the one save and load system of the process, made on first use.
class SLComponent {
public:
    static const std::shared_ptr<ISaveLoadSystem>& Instance();

private:
    static std::shared_ptr<ISaveLoadSystem> instance_;
};

}  // namespace magicshop
