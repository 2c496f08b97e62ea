/*
 * Loads a stored look from XML and puts its frames and size on a control; offset, position,
 * visibility and scale are left to the caller.
 */
#include "src/Game/Board/Items/StoredState.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Control.h"

void cStoredState::loadXML(Engine::iXML* _xml)
{
    TRACE_BEGIN
    state.loadXML(_xml);
    const Engine::iXML& xml = *_xml;
    Engine::fromWString(xml[L"offset"], offset);
    Engine::fromWString(xml[L"size"], size);
    Engine::fromWString(xml[L"position"], position);
    Engine::fromWString(xml[L"visible"], visible);
    Engine::fromWString(xml[L"scale"], scale);
    Engine::fromWString(xml[L"anim_position"], anim_position);
    TRACE_END("void cStoredState::loadXML(iXML* _xml)")
}

Engine::Bool applyFramesAndSize(Engine::cControl& _control, const cStoredState& _state)
{
    // The control is itself a cState, so assigning through this reference replaces its animation
    // part and leaves the rest alone.
    Engine::cState& look = _control;
    if (!(look != _state.state))
        return false;
    look = _state.state;
    _control.setSize(_state.size);
    _control.setDirty();
    return true;
}
