/*
 * Awake looks up the fireplace on its own object, takes its generator and subscribes PlayEffect to
 * GeneratedCallback; OnDestroy removes that subscription.
 */
#include "game/production/FireplaceEffectsSubscriber.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefFields.h"

namespace magicshop {

void FireplaceEffectsSubscriber::Awake() {
    // A missing effect ends the setup before anything is subscribed, so OnDestroy then has nothing
    // to remove.
    if (EffectOnGeneration.Get() == nullptr) {
        engine::Log::Error(NoEffect);
        return;
    }
    fireplace.Reset(GetGameObject().GetComponent<Fireplace>());
    CommonResourceGenerator* generator = fireplace.Get() ? fireplace->Generator() : nullptr;
    if (generator == nullptr) {
        engine::Log::Error(NoGenerator);
        return;
    }
    generator->GeneratedCallback.Subscribe(this, &FireplaceEffectsSubscriber::PlayEffect);
    // Set only after subscribing; OnDestroy goes by this reference and needs no second lookup of
    // the fireplace.
    subscribedGenerator_.Reset(generator);
}

void FireplaceEffectsSubscriber::OnDestroy() {
    if (CommonResourceGenerator* generator = subscribedGenerator_.Get())
        generator->GeneratedCallback.Unsubscribe(this, &FireplaceEffectsSubscriber::PlayEffect);
}

void FireplaceEffectsSubscriber::PlayEffect(IBaseResource*) {
    if (engine::ParticleEffect* effect = EffectOnGeneration.Get()) effect->Play(true);
}

void FireplaceEffectsSubscriber::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "EffectOnGeneration", EffectOnGeneration);
}

}  // namespace magicshop
