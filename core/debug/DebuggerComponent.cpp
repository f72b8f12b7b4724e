/*
 * Ties the life cycle of a scene component to the one log of the process. Awake and Start pass the
 * component's settings to that log, and a pause or quit stops it.
 */
#include "core/debug/DebuggerComponent.h"

#include "engine/scene/Scene.h"
#include "engine/serialization/FieldVisitor.h"
#include "engine/storage/Storage.h"

namespace magicshop {

DebuggerComponent* DebuggerComponent::Instance() {
    engine::Scene* scene = engine::Scene::Active();
    return scene != nullptr ? scene->FindObjectOfType<DebuggerComponent>() : nullptr;
}

DebugLogFile& DebuggerComponent::RunLog() {
    // Never destroyed: threads may still log while the process exits.
    static DebugLogFile* log = new DebugLogFile();
    return *log;
}

void DebuggerComponent::Fields(engine::FieldVisitor& visitor) {
    engine::Visit(visitor, "keepOldVersion", keepOldVersion);
}

void DebuggerComponent::Awake() {
    Init();
}

void DebuggerComponent::Start() {
    Init();
    state_ = true;
}

void DebuggerComponent::Init() {
    // Built only once: changing fileName after the first Init does not move the log.
    if (path_.empty()) path_ = engine::Storage::Combine(engine::Storage::PersistentDataPath(), fileName);
    DebugLogSettings settings;
    settings.path = path_;
    settings.keepOldVersion = keepOldVersion;
    settings.space = space;
    settings.identity = AppIdentity::Current();
    RunLog().Init(settings);
}

void DebuggerComponent::OnApplicationPause(bool paused) {
    // A pause that comes before Start has set state_ leaves the log running; quitting does not
    // look at state_.
    if (paused && state_) RunLog().Stop();
}

void DebuggerComponent::OnApplicationQuit() {
    RunLog().Stop();
}

}  // namespace magicshop
