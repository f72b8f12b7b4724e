#pragma once
#include "engine/serialization/FieldVisitor.h"

namespace magicshop {

// The hook pair a storable container implements: OnBeforeSerialize just before it is written,
// OnAfterDeserialize just after its saved members were read. The serializer calls them.
using ISaveLoadCallbackReceiver = engine::SerializationCallbacks;

}  // namespace magicshop
