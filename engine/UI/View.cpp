#include "engine/UI/View.h"

#include "engine/base/Timer.h"
#include "engine/files/XML.h"
#include "engine/UI/Control.h"
#include "engine/UI/Scavenger.h"

#include <algorithm>
#include <set>

namespace Engine
{
namespace
{
std::uint64_t s_nextSequence = 0;

std::set<const cView*>& liveViews()
{
    static std::set<const cView*> views;
    return views;
}

// A missing or empty attribute reads as false.
Bool readFlag(iXML* _xml, const wchar_t* _name)
{
    const WString& text = (*_xml)[_name];
    return !text.empty() && text != L"0";
}
} // namespace

cView::cView(cView* _parent) : m_sequence(s_nextSequence++), m_parent(_parent)
{
    liveViews().insert(this);
    if (m_parent)
    {
        m_parent->addChild(this);
        takeParentFlags();
    }
}

cView::cView(const cView& _source)
    : m_sequence(s_nextSequence++), m_tranparencySpeed(_source.m_tranparencySpeed), m_parent(_source.m_parent),
      m_visible(_source.m_visible), m_enabled(_source.m_enabled), m_absolute(_source.m_absolute),
      m_locked(_source.m_locked)
{
    liveViews().insert(this);
    if (m_parent)
    {
        m_parent->addChild(this);
        takeParentFlags();
    }
    if (m_enabled && m_parentEnabled)
        UI::addToProcess(this);
    if (m_absolute && m_parentAbsolute)
        UI::addToAbsoluteProcess(this);
}

void cView::takeParentFlags()
{
    m_parentEnabled = m_parent->isEnabled();
    m_parentVisible = m_parent->m_visible && m_parent->m_parentVisible;
    m_parentAbsolute = m_parent->m_absolute && m_parent->m_parentAbsolute;
}

cView::~cView() noexcept(false)
{
    TRACE_BEGIN
    UI::getTransparenty().erase(this);
    while (!m_children.empty())
        delete *m_children.begin(); // each child takes itself out of the set
    if (m_parent)
        m_parent->removeChild(this);
    UI::forgetView(this);
    liveViews().erase(this);
    getDeferredDeletions().erase(this);
    TRACE_END_UNLESS_UNWINDING("cView::~cView()")
}

Bool cView::isValid(const cView* _view)
{
    return liveViews().count(_view) != 0;
}

void cView::addChild(cView* _child)
{
    m_children.insert(_child);
}

void cView::removeChild(cView* _child)
{
    m_children.erase(_child);
}

void cView::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    if (readFlag(_xml, L"Visible"))
        show();
    else
        hide();
    if (readFlag(_xml, L"Enable"))
        enable();
    else
        disable();
    const WString& speed = (*_xml)[L"TranparencySpeed"];
    if (!speed.empty())
        m_tranparencySpeed = std::wcstof(speed.c_str(), nullptr);
    if (readFlag(_xml, L"AbsoluteEnable"))
        absoluteEnable();
    TRACE_END("void cView::loadXML(iXML* _xml)")
}

void cView::show()
{
    if (!isValid(this))
        return;
    if (!m_visible && m_overlay != eOverlay::None)
        UI::raiseOverlay(this);
    m_visible = true;
    const Bool changed = m_alpha != 1.0f;
    m_alpha = 1.0f;
    if (changed)
        parentTransparenty();
    if (m_visible && m_parentVisible)
        showed();
}

void cView::hide()
{
    if (!isValid(this))
        return;
    m_visible = false;
    const Bool changed = m_alpha != 0.0f;
    m_alpha = 0.0f;
    if (changed)
        parentTransparenty();
    hid();
    forEachChild(&cView::hideWalk);
}

void cView::enable()
{
    if (!isValid(this) || m_enabled)
        return;
    m_enabled = true;
    if (isEnabled() && isShown())
    {
        forEachChild(&cView::enableWalk);
        enabled();
    }
}

void cView::disable()
{
    if (!isValid(this) || !m_enabled)
        return;
    m_enabled = false;
    forEachChild(&cView::disableWalk);
    disabled();
}

void cView::absoluteEnable()
{
    if (!isValid(this) || m_absolute)
        return;
    m_absolute = true;
    if (m_parentAbsolute)
    {
        forEachChild(&cView::absoluteEnableWalk);
        absoluteEnabled();
    }
}

void cView::absoluteDisable()
{
    if (!isValid(this) || !m_absolute)
        return;
    m_absolute = false;
    forEachChild(&cView::absoluteDisableWalk);
    absoluteDisabled();
}

void cView::lock()
{
    for (cView* child : UI::VIEW_LIST(m_children.begin(), m_children.end()))
        child->lock();
    m_locked = true;
}

void cView::unlock()
{
    for (cView* child : UI::VIEW_LIST(m_children.begin(), m_children.end()))
        child->unlock();
    m_locked = false;
}

// The hooks carry the walk into the children and the walks leave the children to the hooks, so that
// every view of the subtree is reached once: walking the children in both would double the work at
// every level.
void cView::showed()
{
    if (isEnabled())
    {
        enabled();
        // The show walk that follows enables each shown child and its subtree; here the children
        // only learn that their parent is enabled.
        forEachChild(&cView::parentEnabledMark);
    }
    forEachChild(&cView::showWalk);
    m_fade = eFade::None;
}

void cView::hid()
{
    if (isEnabled())
    {
        disabled();
        forEachChild(&cView::disableWalk);
    }
    forEachChild(&cView::hideWalk);
    m_fade = eFade::None;
}

void cView::parentTransparenty()
{
    forEachChild(&cView::parentTransparenty);
}

void cView::enabled()
{
    UI::addToProcess(this);
}

void cView::disabled()
{
    UI::removeFromProcess(this);
}

void cView::absoluteEnabled()
{
    UI::addToAbsoluteProcess(this);
}

void cView::absoluteDisabled()
{
    UI::removeFromAbsoluteProcess(this);
}

void cView::showWalk()
{
    m_parentVisible = true;
    if (!m_visible)
        return;
    if (isEnabled())
        enabled();
    showed(); // walks the children
}

void cView::hideWalk()
{
    m_parentVisible = false;
    hid(); // walks the children
}

void cView::parentEnabledMark()
{
    m_parentEnabled = true;
}

void cView::enableWalk()
{
    m_parentEnabled = true;
    if (isEnabled() && isShown())
    {
        forEachChild(&cView::enableWalk);
        enabled();
    }
}

void cView::disableWalk()
{
    m_parentEnabled = false;
    forEachChild(&cView::disableWalk);
    disabled();
}

void cView::absoluteEnableWalk()
{
    m_parentAbsolute = true;
    if (m_absolute)
    {
        forEachChild(&cView::absoluteEnableWalk);
        absoluteEnabled();
    }
}

void cView::absoluteDisableWalk()
{
    m_parentAbsolute = false;
    forEachChild(&cView::absoluteDisableWalk);
    absoluteDisabled();
}

void cView::setParent(cView* _parent)
{
    if (_parent == m_parent)
        return;
    if (m_parent)
        m_parent->removeChild(this);
    m_parent = _parent;
    if (!m_parent)
    {
        showWalk();
        return;
    }
    m_parent->addChild(this);

    const Bool parentVisible = m_parent->m_visible && m_parent->m_parentVisible;
    if (parentVisible != m_parentVisible)
    {
        if (!parentVisible)
        {
            m_parentVisible = false;
            forEachChild(&cView::hideWalk);
            hid();
        }
        else
            showWalk();
    }
    const Bool parentEnabled = m_parent->isEnabled();
    if (parentEnabled != m_parentEnabled)
    {
        if (!parentEnabled)
        {
            m_parentEnabled = false;
            forEachChild(&cView::disableWalk);
            disabled();
        }
        else
            enableWalk();
    }
}

void cView::showTransparently()
{
    if (!m_visible && m_overlay != eOverlay::None)
        UI::raiseOverlay(this);
    m_visible = true;
    if (m_parentVisible)
        showed();
    UI::getTransparenty().insert(this);
    m_fade = eFade::Showing;
}

void cView::hideTransparently()
{
    UI::getTransparenty().insert(this);
    m_fade = eFade::Hiding;
    if (m_enabled)
    {
        disabled();
        forEachChild(&cView::disableWalk);
    }
}

void cView::discardTransparently()
{
    UI::getTransparenty().insert(this);
    m_fade = eFade::Discarding;
    if (m_enabled)
        disable();
    if (m_absolute)
        absoluteDisable();
}

void cView::changeTransparency()
{
    const Float step = m_tranparencySpeed * cTimer::getInstance()->getFrameTime();
    switch (m_fade)
    {
    case eFade::Showing:
        m_alpha += step;
        if (m_alpha >= 1.0f)
        {
            // The last step overshoots: above 1, the view would draw its children more opaque than their alpha.
            m_alpha = 1.0f;
            m_fade = eFade::None;
        }
        break;
    case eFade::Hiding:
        m_alpha -= step;
        if (m_alpha <= 0.0f)
        {
            hide();
            m_fade = eFade::None;
        }
        break;
    case eFade::Discarding:
        m_alpha -= step;
        if (m_alpha <= 0.0f)
        {
            m_fade = eFade::None;
            hide();
            DISCARD(this);
        }
        break;
    case eFade::None:
        break;
    }
    parentTransparenty();
}

Float cView::getRootAlpha() const
{
    if (m_parent && m_fade == eFade::None)
        return m_parent->getRootAlpha();
    return m_alpha;
}

// Hooks may add or delete children: walk a copy and skip the ones that died meanwhile.
void cView::setOverlay(eOverlay _overlay)
{
    const Bool was = m_overlay != eOverlay::None;
    m_overlay = _overlay;
    if (_overlay == eOverlay::None)
        UI::dropOverlay(this);
    else if (!was && m_visible)
        UI::raiseOverlay(this);
}

void cView::forEachChild(void (cView::*_operation)())
{
    for (cView* child : UI::VIEW_LIST(m_children.begin(), m_children.end()))
        if (isValid(child))
            (child->*_operation)();
}

void cView::forEachChildBool(void (cView::*_operation)(Bool), Bool _value)
{
    for (cView* child : UI::VIEW_LIST(m_children.begin(), m_children.end()))
        if (isValid(child))
            (child->*_operation)(_value);
}

void cView::forEachChildFloat(void (cView::*_operation)(Float), Float _value)
{
    for (cView* child : UI::VIEW_LIST(m_children.begin(), m_children.end()))
        if (isValid(child))
            (child->*_operation)(_value);
}

void emptyMouseHandler(eControl, Long, cView*) {}
namespace UI
{
Bool sInputScope::admits(const cView* _view) const
{
    if (!blocking || !_view)
        return true;
    if (through && through->letsThrough(_view))
        return true;
    for (const cView* view = _view; view; view = view->getParent())
        if (std::find(admitted.begin(), admitted.end(), view) != admitted.end())
            return true;
    return false;
}

Bool isStanding(const cView* _overlay)
{
    return cView::isValid(_overlay) && _overlay->isShown() && _overlay->getFadeState() != cView::eFade::Hiding &&
           _overlay->getFadeState() != cView::eFade::Discarding;
}

namespace
{
// How deep an overlay is drawn: the deepest of its own depth and its control children's. A window that draws
// nothing itself (a tip's, at depth 0) stands where its children are drawn.
Float drawnDepth(const cView* _overlay)
{
    const auto* own = dynamic_cast<const cControl*>(_overlay);
    Float deepest = own ? own->getDeep() : 0.0f;
    for (const cView* child : _overlay->getChildren())
        if (const auto* control = dynamic_cast<const cControl*>(child))
            deepest = std::max(deepest, control->getDeep());
    return deepest;
}
} // namespace

sInputScope getInputScope()
{
    // The overlay drawn on top comes first; of two drawn at one depth, the one raised last. A panel that
    // comes up under a question standing over it stays under it.
    struct sStanding
    {
        const cView* overlay;
        Float depth;
        std::size_t raised;
    };
    std::vector<sStanding> standing;
    const VIEW_LIST& overlays = getOverlays();
    for (std::size_t i = 0; i < overlays.size(); ++i)
        // Hidden overlays keep their place until they come back; one fading out has been answered.
        if (isStanding(overlays[i]))
            standing.push_back({overlays[i], drawnDepth(overlays[i]), i});
    std::sort(standing.begin(), standing.end(), [](const sStanding& _a, const sStanding& _b)
              { return _a.depth != _b.depth ? _a.depth > _b.depth : _a.raised > _b.raised; });
    // Only the overlay on top takes input; a tip beneath a question takes nothing (it is put away until the
    // question goes), and one on top lets the pointer through to what it points at.
    sInputScope scope;
    if (standing.empty())
        return scope;
    cView* top = overlays[standing.front().raised];
    scope.admitted.push_back(top);
    scope.blocking = top;
    if (top->getOverlay() == cView::eOverlay::Passing)
        scope.through = top;
    return scope;
}

const cView* getCoveringOverlay(const cView* _inside)
{
    const VIEW_LIST& overlays = getOverlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
    {
        const cView* overlay = *it;
        if (overlay->getOverlay() != cView::eOverlay::Blocking || !isStanding(overlay))
            continue;
        Bool holds = false;
        for (const cView* view = _inside; view && !holds; view = view->getParent())
            holds = view == overlay;
        if (!holds)
            return overlay;
    }
    return nullptr;
}

Bool takesInput(const cView* _view)
{
    // A view deleted without unbinding its handlers takes nothing: its handler would read freed memory.
    return !_view || (cView::isValid(_view) && getInputScope().admits(_view));
}
} // namespace UI
} // namespace Engine
