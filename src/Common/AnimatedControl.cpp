#include "src/Common/AnimatedControl.h"

#include "engine/UI/Button.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextLine.h"

// Instantiated where used: an explicit instantiation here made clang 14 build the constructor the
// constraints leave out for a base.
