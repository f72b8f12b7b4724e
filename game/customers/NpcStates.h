#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/customers/CashboxInteractionNpsState.h"
#include "game/customers/CellInteractionNpcState.h"
#include "game/customers/INpcState.h"
#include "game/customers/MoveNpcState.h"
#include "game/customers/MoveToCashboxNpcState.h"
#include "game/customers/MoveToCellNpcState.h"
#include "game/customers/MoveToExitNpcState.h"
#include "game/customers/MoveToQueueNpcState.h"
#include "game/customers/WaitNpcState.h"

namespace magicshop {

// The state objects of one customer, one of each kind, made once and reused at every visit.
class NpcStates {
public:
    NpcStates();

    // The state registered under T.
    template <typename T>
    T* GetState() const {
        auto found = dictionary.find(std::type_index(typeid(T)));
        return found == dictionary.end() ? nullptr : static_cast<T*>(found->second.get());
    }

    // The number of walks the customer has begun; only the latest completes.
    int MoveSerial() const { return *moveSerial; }

private:
    template <typename T, typename... Args>
    void Make(Args&&... args) {
        dictionary.emplace(std::type_index(typeid(T)), std::make_unique<T>(std::forward<Args>(args)...));
    }

    std::shared_ptr<int> moveSerial = std::make_shared<int>(0);
    std::unordered_map<std::type_index, std::unique_ptr<INpcState>> dictionary;
};

}  // namespace magicshop
