#include "src/Common/AnimatedControl.h"

#include "engine/UI/Button.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextLine.h"

// The instances the game builds on, compiled once here.
template class cAnimatedControl<Engine::cPicture>;
template class cAnimatedControl<Engine::cTextLine>;
template class cAnimatedControl<Engine::cPyroEffect>;
template class cAnimatedControl<Engine::cButtonPrototype>;
template class cAnimatedControl<Engine::cAnimButton>;
