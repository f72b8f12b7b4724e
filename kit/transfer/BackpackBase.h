#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kit/resources/IBaseResource.h"
#include "kit/transfer/BackpackPreferences.h"
#include "kit/transfer/ResourcesTransferHelper.h"

namespace magicshop {

// A carrier's item exchange: items are accepted from senders onto the carrier's anchor and sent
// from its list to receivers, through one ResourcesTransferHelper. Subclasses refuse transfers by
// overriding the two checks, which are asked before every single item.
class BackpackBase {
public:
    using Sender = ResourcesTransferHelper::Sender;
    using Receiver = ResourcesTransferHelper::Receiver;

    BackpackBase() = default;
    virtual ~BackpackBase() = default;
    BackpackBase(const BackpackBase&) = delete;
    BackpackBase& operator=(const BackpackBase&) = delete;

    // Builds the transfer helper on the owner's lists: items fly to the preferences' anchor, on
    // their cadence. Operations before Init are refused with "Object is null.".
    virtual void Init(engine::Component* container, const BackpackPreferences& preferences,
                      std::shared_ptr<ResourceList> resourcesList,
                      std::shared_ptr<ResourceList> fliedResourcesList);

    virtual bool CheckCanAccept(Sender* sender) { return true; }
    virtual bool CheckCanSend(Receiver* receiver) { return true; }

    // Starting always restarts the partner's transfer.
    virtual void StartResourceAccepting(Sender* sender);
    virtual void StopResourceAccepting(Sender* sender);
    virtual void StartResourceSending(Receiver* receiver);
    virtual void StopResourceSending(Receiver* receiver);
    // Every accepting routine, then every sending routine.
    virtual void StopAllOperations();

    ResourcesTransferHelper* TransferHelper() const { return transferHelper.get(); }
    const BackpackPreferences& Preferences() const { return backpackPreferences; }

protected:
    engine::Ref<engine::Component> routinesContainer;
    BackpackPreferences backpackPreferences;
    std::unique_ptr<ResourcesTransferHelper> transferHelper;

private:
    bool CheckInitialized() const;
};

}  // namespace magicshop
