/*
 * Owns the process-wide registry and lets a scene component control its lifetime.
 */
#include "core/registry/MC.h"

#include "core/registry/MediatorSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

std::shared_ptr<IMediator> MC::instance_;

const std::shared_ptr<IMediator>& MC::Instance() {
    if (!instance_) instance_ = std::make_shared<MediatorSystem>();
    return instance_;
}

void MC::RemoveInstance() {
    // Releases only this reference: a caller that copied the shared pointer keeps the old registry
    // alive, while the next Instance() call makes another one.
    instance_.reset();
}

void MC::Fields(engine::FieldVisitor& visitor) {
    Visit(visitor, "persistAcrossScenes", persistAcrossScenes);
    Visit(visitor, "removeMediatorOnDestroy", removeMediatorOnDestroy);
}

void MC::OnEnable() {
    if (persistAcrossScenes) GetGameObject().DontDestroyOnLoad();
}

void MC::OnDestroy() {
    if (removeMediatorOnDestroy) RemoveInstance();
}

}  // namespace magicshop
