/*
 * Creates, builds and topples the stages of the shop's monuments: a pyramid with clickable stages
 * and a calendar made of pictures. The layout gives one stage per child, and a shared count
 * records how many are built, rising when an animation starts and not when it ends. A stage plays
 * a copy of its prototype animation, whose finish callback raises dust and reports through the
 * monument to the owner. A crash goes the other way: the count drops to 0 at once, while the
 * stages hide later, when their falls end.
 */
#include "src/Shop/Pyramid.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/PyroEffect.h"
#include "src/Common/AccelerationMoveTask.h"
#include "src/Common/UpDownTask.h"
#include "src/Common/EffectsManager.h"
#include "src/Shop/Shop.h"

using namespace Engine;

namespace
{
Bool isOnScreen(const cView* _view)
{
    return _view && _view->isShown();
}

/// The dust of a finished stage at its place, then the report to its monument.
void finishStage(cControl* _stage, iPyramid::iBuildStage* _record, const char* _dust)
{
    // The effect name is the prefix plus the stage index, so stage 2 of a pyramid asks for
    // "PyramidDust2". If there is no such effect, the report below still goes out.
    if (cEffectsManager* effects = cEffectsManager::getInstance())
        if (auto* dust = effects->createEffect<cPyroEffect>(_dust + toString(_record->getIndex())))
        {
            dust->show();
            dust->enable();
            dust->setPosition(_stage->getPosition());
            dust->start(0.0f, true, nullptr, nullptr);
        }
    // The index counts from 0 and the report is a number of stages, so stage 2 reports 3.
    if (auto* monument = dynamic_cast<iPyramid*>(_stage->getParent()))
        monument->onBuildStage(_record->getIndex() + 1);
}

/// Reads a stage's build and fall animations into its prototypes; either may be absent.
template <class B, class F> void loadStageAnimations(iXML* _xml, B& _build, F& _fall)
{
    iXML* node = nullptr;
    if (_xml->get("BuildAnimation", node) && node)
        _build.loadXML(node);
    if (_xml->get("FallAnimation", node) && node)
        _fall.loadXML(node);
}
} // namespace

// T has to be both a view and an iBuildStage: the stage is created as a child of the monument, and
// the list keeps a plain pointer to its stage side.
template <class T> void iPyramid::loadStages(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    iXML* stages = nullptr;
    if (!_xml->get("Stages", stages) || !stages)
        return;
    const UInt count = stages->getChildCount();
    for (UInt i = 0; i < count; ++i)
    {
        iXML* node = nullptr;
        if (!stages->get(i, node) || !node)
            continue;
        auto* stage = new T(this);
        stage->setIndex(i);
        stage->loadXML(node);
        // Placement follows loadXML() because it may adjust the position that was just read.
        placeStage(stage);
        stage->hide();
        m_stages.push_back(stage);
    }
    TRACE_END("template void iPyramid::loadStages(iXML* _xml)")
}

// Sets the state directly, with no animation and no report. The count is capped, so asking for 7
// of 5 stages leaves 5 built.
void iPyramid::showStagesTo(const UInt& _count)
{
    TRACE_BEGIN
    for (iBuildStage* stage : m_stages)
    {
        cView* view = viewOf(stage);
        if (stage->getIndex() < _count)
            view->show();
        else
            view->hide();
    }
    m_built = std::min<UInt>(_count, getStagesCount());
    TRACE_END("virtual void iPyramid::showStagesTo(const UInt& _count)")
}

void iPyramid::buildNextStage()
{
    TRACE_BEGIN
    if (m_built >= getStagesCount())
        return;
    iBuildStage* stage = m_stages[m_built];
    // After crash() the count is 0 while stages may still be falling in view. Such a stage is not
    // built again yet; the count stays as it is, so the call can be repeated later.
    if (isOnScreen(viewOf(stage)))
        return;
    // Counting before the animation lets a second call move on to the following stage instead of
    // starting this one twice.
    ++m_built;
    stage->build();
    TRACE_END("virtual void iPyramid::buildNextStage()")
}

void iPyramid::buildStagesTo(const UInt& _count)
{
    TRACE_BEGIN
    if (_count == 0 || _count <= m_built)
        return;
    // The shop never asks for more stages than there are; a larger count builds them all.
    const UInt last = std::min<UInt>(_count, getStagesCount());
    // With 1 stage built and 4 asked for, this starts stages 1, 2 and 3 together. A stage already
    // on screen is not replayed but is included in the new count.
    for (UInt i = m_built; i < last; ++i)
        if (!isOnScreen(viewOf(m_stages[i])))
            m_stages[i]->build();
    m_built = last;
    TRACE_END("virtual void iPyramid::buildStagesTo(const UInt& _count)")
}

void iPyramid::crash()
{
    TRACE_BEGIN
    for (UInt i = 0; i < m_built && i < getStagesCount(); ++i)
        m_stages[i]->fall();
    m_built = 0;
    TRACE_END("virtual void iPyramid::crash()")
}

void iPyramid::onBuildStage(UInt _built)
{
    TRACE_BEGIN
    if (m_onBuild)
        m_onBuild(this, _built);
    TRACE_END("virtual void iPyramid::onBuildStage(UInt _built)")
}

// The pyramid.

cPyramid::cBuildStage::cBuildStage(cView* _parent)
    : cAnimatedControl<cButtonPrototype>(_parent), m_buildTask(new cUpDownTask(this)), m_fallTask(new cUpDownTask(this))
{
    // Callbacks are set on the prototypes, and the copies played later bring them along. The
    // pointer passes through void*, so it must have the very type the callback casts back to.
    m_buildTask->setFinishCallback(&cPyramid::onBuild, this);
    // The class has two bases, so its address can differ by type; the cast hands over the cView
    // address.
    m_fallTask->setFinishCallback(&cAnimationTask::hideSelfCallback, static_cast<cView*>(this));
}

// Defined here because unique_ptr needs the complete task types to delete them, and the header
// merely declares them.
cPyramid::cBuildStage::~cBuildStage() noexcept(false) = default;

void cPyramid::cBuildStage::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cButtonPrototype::loadXML(_xml);
    loadStageAnimations(_xml, *m_buildTask, *m_fallTask);
    TRACE_END("virtual void cPyramid::cBuildStage::loadXML(iXML* _xml)")
}

void cPyramid::cBuildStage::build()
{
    TRACE_BEGIN
    show();
    startAnimation(new cUpDownTask(*m_buildTask));
    TRACE_END("virtual void cPyramid::cBuildStage::build()")
}

void cPyramid::cBuildStage::fall()
{
    TRACE_BEGIN
    startAnimation(new cUpDownTask(*m_fallTask));
    TRACE_END("virtual void cPyramid::cBuildStage::fall()")
}

void cPyramid::loadXML(iXML* _xml)
{
    loadStages<cBuildStage>(_xml);
}

void cPyramid::placeStage(iBuildStage* _stage)
{
    auto* stage = static_cast<cBuildStage*>(_stage);
    // Turns the layout position into one that includes the monument's own: (10, 20) in a pyramid
    // at (100, 50) becomes (110, 70). The monument's position was read at the start of
    // loadStages().
    stage->setPosition(stage->getPosition() + getPosition());
    stage->setOnClick(&cPyramid::onStageClick);
}

void cPyramid::onBuild(void* _stage)
{
    TRACE_BEGIN
    auto* stage = static_cast<cBuildStage*>(_stage);
    // The stage is passed twice, as the view that gives position and parent and as the record that
    // gives the index.
    finishStage(stage, stage, "PyramidDust");
    TRACE_END("static void cPyramid::onBuild(void* _stage)")
}

void cPyramid::onStageClick(cView* _stage)
{
    TRACE_BEGIN
    cShop* shop = cShop::getInstance();
    auto* pyramid = dynamic_cast<iPyramid*>(_stage ? _stage->getParent() : nullptr);
    if (shop && pyramid)
        shop->offerPyramidTip(pyramid);
    TRACE_END("static void cPyramid::onStageClick(cView* _stage)")
}

// The calendar.

cCalendar::cBuildStage::cBuildStage(cView* _parent)
    : cAnimatedControl<cPicture>(_parent), m_buildTask(new cAccelerationMoveTask(this)),
      m_fallTask(new cUpDownTask(this))
{
    m_buildTask->setFinishCallback(&cCalendar::cBuildStage::onBuild, this);
    // Hiding alone is not enough here, because the calendar's stage must also be put back in
    // place.
    m_fallTask->setFinishCallback(&cCalendar::cBuildStage::onFall, this);
}

cCalendar::cBuildStage::~cBuildStage() noexcept(false) = default;

void cCalendar::cBuildStage::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    // Taken right after the picture is loaded, before any animation can move it.
    m_home = getPosition();
    readAttribute(_xml, L"FallDelay", m_fallDelay);
    loadStageAnimations(_xml, *m_buildTask, *m_fallTask);
    TRACE_END("virtual void cCalendar::cBuildStage::loadXML(iXML* _xml)")
}

void cCalendar::cBuildStage::build()
{
    TRACE_BEGIN
    show();
    startAnimation(new cAccelerationMoveTask(*m_buildTask));
    TRACE_END("virtual void cCalendar::cBuildStage::build()")
}

void cCalendar::cBuildStage::fall()
{
    TRACE_BEGIN
    auto* task = new cUpDownTask(*m_fallTask);
    // The delay goes on the copy, and since it is read per stage, the pictures can fall one after
    // another.
    task->setDelay(m_fallDelay);
    startAnimation(task);
    TRACE_END("virtual void cCalendar::cBuildStage::fall()")
}

void cCalendar::cBuildStage::onBuild(void* _stage)
{
    TRACE_BEGIN
    auto* stage = static_cast<cBuildStage*>(_stage);
    finishStage(stage, stage, "CalendarDust");
    TRACE_END("static void cCalendar::cBuildStage::onBuild(void* _stage)")
}

void cCalendar::cBuildStage::onFall(void* _stage)
{
    TRACE_BEGIN
    auto* stage = static_cast<cBuildStage*>(_stage);
    // The fall moved the stage, so it returns to its layout place while hiding, ready for the next
    // build.
    stage->setPosition(stage->m_home);
    stage->hide();
    TRACE_END("static void cCalendar::cBuildStage::onFall(void* _stage)")
}

void cCalendar::loadXML(iXML* _xml)
{
    loadStages<cBuildStage>(_xml);
}
