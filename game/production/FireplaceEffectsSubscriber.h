#pragma once
#include <string_view>

#include "engine/particles/ParticleEffect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/production/Fireplace.h"

namespace magicshop {

// Plays the fireplace's generation effect (with the effects below it) for every item its
// generator produces. Sits on the fireplace's object and subscribes when created, so the effect
// plays before the fireplace handles the item.
class FireplaceEffectsSubscriber : public engine::Component {
public:
    static constexpr std::string_view NoEffect = "Particle system hasn't been setup";
    static constexpr std::string_view NoGenerator =
        "The fireplace effects have no fireplace generator to follow.";

    FireplaceEffectsSubscriber() { RequestFrameCalls(0); }

    void Fields(engine::FieldVisitor& visitor) override;

    // Editor settings.
    engine::Ref<engine::ParticleEffect> EffectOnGeneration;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayEffect(IBaseResource* resource);

    engine::Ref<Fireplace> fireplace;
    engine::Ref<CommonResourceGenerator> subscribedGenerator_;
};

}  // namespace magicshop
