/*
 * Copies a particle effect into a view tree and configures one from a named child element; a null
 * effect is accepted by both functions and left out.
 */
#include "src/Effects/ChildPyro.h"

#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"

using namespace Engine;

cPyroEffect* copyChildPyro(const cPyroEffect* _source, cView* _parent)
{
    if (!_source)
        return nullptr;
    auto* copy = new cPyroEffect(*_source);
    copy->setParent(_parent);
    return copy;
}

void loadChildPyro(iXML* _xml, const String& _name, cPyroEffect* _pyro)
{
    iXML* element = nullptr;
    if (_pyro && _xml->get(_name, element))
        _pyro->loadXML(element);
}
