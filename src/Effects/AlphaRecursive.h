#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class cView;
}

/// Sets the alpha of every control below the view, each child's subtree before the child, and then of
/// the view itself when it is a control.
void setAlphaRecursive(Engine::cView* _view, const Engine::Float& _alpha);
