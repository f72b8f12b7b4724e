#pragma once
#include <memory>

#include "core/registry/IMediator.h"
#include "engine/scene/Component.h"

namespace magicshop {

// The way to the one service registry of the process: MC::Instance() makes it on first use, from
// anywhere; an MC component in the scene is not needed for that. The component only adds two
// editor switches: keeping its object across scene changes, and dropping the registry when it is
// destroyed (the next Instance() then makes a new, empty one).
class MC : public engine::Component {
public:
    static const std::shared_ptr<IMediator>& Instance();
    // Drops the registry, as destroying an MC with removeMediatorOnDestroy does.
    static void RemoveInstance();

    MC() { RequestFrameCalls(0); }

    bool persistAcrossScenes = false;
    bool removeMediatorOnDestroy = false;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<IMediator> instance_;
};

}  // namespace magicshop
