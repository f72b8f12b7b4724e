#pragma once
#include "core/pool/PooledObjectType.h"
#include "engine/scene/Component.h"

namespace magicshop {

// Marks a scene object as belonging to the pool of its kind. The pool adds it to every copy it
// makes (when the object template does not carry one) and sets the kind; returning an object to
// the pool reads the kind from here.
class IPooledObject : public engine::Component {
public:
    IPooledObject() { RequestFrameCalls(0); }

    PooledObjectType Type() const { return type_; }
    void SetType(PooledObjectType type) { type_ = type; }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    PooledObjectType type_ = PooledObjectType::MagicBook;
};

}  // namespace magicshop
