#include "src/Common/DynamicControl.h"

#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"

// Instantiated where used: an explicit instantiation here made clang 14 build the constructor the
// constraints leave out for a base.
