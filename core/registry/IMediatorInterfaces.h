#pragma once

namespace magicshop {

// The kind of a registered type, decided by the marker it carries.
enum class IMediatorInterfaces { IComponents = 0, ISingleComponent = 1 };

}  // namespace magicshop
