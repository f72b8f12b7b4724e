#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/collections/OrderedMap.h"
#include "core/extensions/EngineObjectExtension.h"
#include "core/extensions/ObjectExtension.h"
#include "core/registry/ObjectSlot.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "kit/resources/IBaseResource.h"
#include "kit/resources/PaymentConfig.h"

namespace magicshop {

// Moves items one at a time between an owner's item list and partners of type T (senders or
// receivers), one timed routine per partner, so an owner can exchange with several partners at
// once. The routines run on the owner's container component and stop with its scene object.
//
// Partners are held without ownership. A partner that is an engine object (a zone) is tracked
// through its life: once the engine destroys it, its routine ends at its next pass, before the
// partner is touched. A plain partner must outlive its transfer.
template <typename T>
class BaseTransferHelper {
public:
    using CheckCanExecute = std::function<bool(T*)>;

    // One partner's routine and the partner it serves.
    struct TransferRoutine {
        engine::RoutineHandle handle;
        ObjectSlot partner;
        std::uint64_t serial = 0;  // which start made it
        bool starting = false;     // its first pass runs inside StartTransfer
    };
    using RoutineTable = OrderedMap<T*, TransferRoutine>;

    virtual ~BaseTransferHelper() {
        // The routines run code of this helper: none may outlive it.
        StopAllRoutines();
    }
    BaseTransferHelper(const BaseTransferHelper&) = delete;
    BaseTransferHelper& operator=(const BaseTransferHelper&) = delete;

    // The container the routines run on, the cadence, and the owner's own item list (shared, not
    // copied). A missing cadence is reported; transfers then wait as a default PaymentConfig does.
    void RequiredInit(engine::Component* container, std::shared_ptr<PaymentConfig> config,
                      std::shared_ptr<ResourceList> list) {
        routineContainer.Reset(container);
        if (ObjectExtension::LogIfNull(config)) config = DefaultPaymentConfig();
        paymentConfig = std::move(config);
        resourcesList = list ? std::move(list) : std::make_shared<ResourceList>();
        OnResourcesListReplaced();
    }

    // One running routine per partner.
    virtual const RoutineTable& Routines() const { return routines; }

    // Starts the partner's routine. A partner whose routine still runs keeps it, unless
    // `doRestart`, which stops it and starts a new one (its item count begins again at 0).
    virtual void StartTransfer(T* source, bool doRestart) {
        if (TransferRoutine* recorded = routines.Find(source)) {
            // A routine that has ended (its partner went away, its container was deactivated)
            // no longer counts as a transfer of this partner: it is forgotten and started anew.
            bool stale =
                !recorded->starting && (!recorded->handle.IsRunning() || !recorded->partner.IsAlive());
            if (!stale && !doRestart) return;
            StopTransfer(source);
        }
        // Without a live container no routine can run (the warning names the missing kind).
        if (EngineObjectExtension::LogIfNull(routineContainer)) return;
        TransferRoutine record;
        record.partner = ObjectSlot::From(source);
        record.serial = ++lastSerial_;
        record.starting = true;
        // Recorded before the routine runs: its first pass may already stop or restart itself.
        routines.Set(source, record);
        engine::RoutineHandle handle = routineContainer.Get()->StartRoutine(WorkingRoutine(source));
        TransferRoutine* placed = routines.Find(source);
        if (placed != nullptr && placed->serial == record.serial) {
            placed->handle = handle;
            placed->starting = false;
        }
    }

    // Stops the partner's routine and forgets it; nothing when none is recorded.
    virtual void StopTransfer(T* source) {
        TransferRoutine* recorded = routines.Find(source);
        if (recorded == nullptr) return;
        engine::RoutineHandle handle = recorded->handle;
        routines.Remove(source);
        Stop(handle);
    }

    // Stops every recorded routine and clears the table.
    virtual void StopAllOperations() { StopAllRoutines(); }

    // Vetoes asked before every single item, with the partner.
    void SetCheckCanExecuteDelegate(CheckCanExecute value) {
        isCheckDelegateInited = static_cast<bool>(value);
        checkCanExecuteDelegate = std::move(value);
    }
    void ClearCheckCanExecuteDelegate() { SetCheckCanExecuteDelegate(nullptr); }
    bool IsCheckDelegateInited() const { return isCheckDelegateInited; }

    // The wait after `currentPaymentNumber` items: defaultCooldownTime, or with incremental
    // transfer defaultCooldownTime − stepProgression × n kept within [min, default].
    virtual float CalculateCooldown(int currentPaymentNumber) const {
        const PaymentConfig& config = Config();
        if (!UseIncrementalTransfer) return config.DefaultCooldownTime();
        return config.CooldownAfter(currentPaymentNumber);
    }

    // When true, the wait between items shrinks as items move; false at construction.
    bool UseIncrementalTransfer = false;

    const std::shared_ptr<ResourceList>& ResourcesList() const { return resourcesList; }
    const PaymentConfig& Config() const { return paymentConfig ? *paymentConfig : *DefaultPaymentConfig(); }
    engine::Component* RoutineContainer() const { return routineContainer.Get(); }

protected:
    BaseTransferHelper() : routines(5), resourcesList(std::make_shared<ResourceList>()) {
        resourcesList->reserve(10);
    }

    // The routine that serves one partner until it is stopped or the partner goes away.
    virtual engine::Routine WorkingRoutine(T* partner) = 0;
    // Called when RequiredInit has taken the owner's list.
    virtual void OnResourcesListReplaced() {}

    // The veto's answer; no veto allows.
    bool CanExecute(T* partner) const { return !isCheckDelegateInited || checkCanExecuteDelegate(partner); }

    RoutineTable routines;
    engine::Ref<engine::Component> routineContainer;
    std::shared_ptr<PaymentConfig> paymentConfig;
    std::shared_ptr<ResourceList> resourcesList;
    CheckCanExecute checkCanExecuteDelegate;
    bool isCheckDelegateInited = false;

private:
    std::uint64_t lastSerial_ = 0;

    static void Stop(const engine::RoutineHandle& handle) {
        // Through the routine's own scheduler, so that it stops even when the container has gone.
        if (std::shared_ptr<engine::RoutineState> state = handle.State())
            if (state->scene != nullptr) state->scene->Routines().Stop(handle);
    }

    void StopAllRoutines() {
        RoutineTable stopping = std::move(routines);
        routines = RoutineTable(5);
        for (const auto& [partner, record] : stopping) Stop(record.handle);
    }

    static const std::shared_ptr<PaymentConfig>& DefaultPaymentConfig() {
        static const std::shared_ptr<PaymentConfig> defaults = std::make_shared<PaymentConfig>();
        return defaults;
    }
};

}  // namespace magicshop
