#pragma once
#include "engine/particles/ParticleEffect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/player/BackpackStorageZone.h"

namespace magicshop {

// The glow in a character's hands: plays while the backpack carries anything and stops when it is
// empty, checked whenever an item lands in the backpack or leaves it.
class BackpackHandsEffect : public engine::Component {
public:
    BackpackHandsEffect() { RequestFrameCalls(0); }

    // Editor settings.
    engine::Ref<BackpackStorageZone> backpack;
    engine::Ref<engine::ParticleEffect> particles;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    // The backpack subscribed to, so that the subscription is removed from that one.
    engine::Ref<BackpackStorageZone> subscribed_;
};

}  // namespace magicshop
