#pragma once
#include "kit/resources/IBaseResource.h"
#include "kit/zones/ISender.h"

namespace magicshop {

// Gives resource items out: every storage zone.
class IResourceSender : public ISender<IBaseResource> {};

}  // namespace magicshop
