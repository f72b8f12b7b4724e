#pragma once
#include <memory>
#include <string>

#include "core/registry/IComponents.h"
#include "core/registry/ISingleComponent.h"
#include "core/registry/MediatorSystem.h"
#include "engine/scene/Component.h"

namespace registry_test {

// A plain single-instance service and a plain collection member.
struct Service : magicshop::ISingleComponent {
    int id = 0;
    explicit Service(int i = 0) : id(i) {}
};
struct Member : magicshop::IComponents {
    int id = 0;
    explicit Member(int i = 0) : id(i) {}
};

// Engine components of both kinds.
struct SceneService : engine::Component, magicshop::ISingleComponent {};
struct SceneMember : engine::Component, magicshop::IComponents {};

// An interface that is registered and looked up as itself, and a class implementing it.
struct IWrapper : magicshop::ISingleComponent {
    virtual int Answer() const = 0;
};
struct Wrapper : IWrapper {
    int Answer() const override { return 42; }
};

// Carries no marker.
struct Unmarked {};

// Callers.
struct Caller {
    virtual ~Caller() = default;
};
struct DerivedCaller : Caller {};
struct OtherCaller {
    virtual ~OtherCaller() = default;
};

}  // namespace registry_test
