#pragma once
#include "engine/base/Types.h"

namespace Engine
{
class cPyroEffect;
class cView;
class iXML;
} // namespace Engine

/// The particle control an effect carries as a child view (a burst, an explosion, a trail).

/// A copy of _source moved under _parent, or null without a source.
Engine::cPyroEffect* copyChildPyro(const Engine::cPyroEffect* _source, Engine::cView* _parent);
/// Configures _pyro from the child element _name of _xml when both exist; a missing element is no error.
void loadChildPyro(Engine::iXML* _xml, const Engine::String& _name, Engine::cPyroEffect* _pyro);
