#include "src/Common/DynamicControl.h"

#include "engine/UI/Picture.h"
#include "engine/UI/PyroEffect.h"

// The instances the game builds on, compiled once here.
template class cDynamicControl<Engine::cPicture>;
template class cDynamicControl<Engine::cPyroEffect>;
