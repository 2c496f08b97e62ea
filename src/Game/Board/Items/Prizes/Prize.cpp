/*
 * Switches a prize picture between three stored looks and makes it leap. Each switch copies a
 * look, selects the matching group of the frame table and marks the picture dirty. The leap task
 * read from XML is a prototype that is not run itself.
 */
#include "src/Game/Board/Items/Prizes/Prize.h"

#include "src/Common/ResizeSinusTask.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Scavenger.h"

using namespace Engine;

cPrize::cPrize(const cPrize& _source)
    : tBase(_source), cAnimatedObject(), m_offset(_source.m_offset), m_horizontal(_source.m_horizontal),
      m_vertical(_source.m_vertical), m_face(_source.m_face)
{
    // The destructor deletes the task, so a shared pointer would be deleted twice; the copy is
    // also bound to this prize instead of the source.
    if (_source.m_leapTask)
    {
        m_leapTask = new cResizeSinusTask(*_source.m_leapTask);
        m_leapTask->setControl(this);
    }
}

cPrize::~cPrize() noexcept(false)
{
    delete m_leapTask;
}

void cPrize::process()
{
    TRACE_BEGIN
    cPicture::process();
    cAnimatedObject::process();
    TRACE_END("void cPrize::process()")
}

void cPrize::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    tBase::loadXML(_xml);
    readAttribute(_xml, L"Offset", m_offset);
    iXML* node = nullptr;
    if (_xml->get("Horizontal", node))
        m_horizontal.loadXML(node);
    if (_xml->get("Vertical", node))
        m_vertical.loadXML(node);
    if (_xml->get("Face", node))
        m_face.loadXML(node);
    if (_xml->get("ItemLeap", node))
    {
        // Loading again replaces the earlier prototype, which nothing else would free.
        delete m_leapTask;
        m_leapTask = new cResizeSinusTask(this);
        m_leapTask->loadXML(node);
    }
    // The drawing code keeps prizes apart from the balls under them by this flag.
    setRenderType(getRenderType() | 8);
    TRACE_END("void cPrize::loadXML(iXML* _xml)")
}

void cPrize::setAnimFrame(UInt _frame)
{
    cControl::setAnimFrame(_frame);
    setEffectFrame(_frame);
}

void cPrize::makeFace()
{
    setState(m_face);
    setGroup(2);
    setDirty();
}

void cPrize::makeVertical()
{
    setState(m_vertical);
    setGroup(0);
    setDirty();
}

void cPrize::makeHorizontal()
{
    setState(m_horizontal);
    setGroup(1);
    setDirty();
}

void cPrize::release()
{
    discard(this, "Prize.cpp release");
}

// Runs a copy of the task, so the prototype remains for the next leap.
void cPrize::leap()
{
    TRACE_BEGIN
    if (m_leapTask && !isAnimated())
        startAnimation(new cResizeSinusTask(*m_leapTask));
    TRACE_END("void cPrize::leap()")
}

void cPrize::setState(const cStoredState& _state)
{
    // Assigning through the base reference replaces the state part alone; position and parent
    // stay.
    cState& look = *this;
    look = _state.state;
    setSize(_state.size);
}
