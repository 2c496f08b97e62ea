/*
 * Holds the process-wide lists of views and controls that per-frame work goes through, each
 * reached through its own accessor. The two process registries are built to change during a walk:
 * while walking is set, add and remove only note the request, and applyPending carries the
 * requests out and clears the flag. A walk therefore has to set the flag first and call the
 * matching apply function afterwards. The other lists change at once.
 */
#include "engine/UI/Registry.h"

#include "engine/UI/Control.h"
#include "engine/UI/View.h"

#include <algorithm>

namespace Engine::UI
{
namespace
{
void add(sProcessRegistry& _registry, cView* _view)
{
    // Erasing the element a std::set iterator stands on invalidates that iterator, so the set
    // stays untouched during a walk. The latest request wins: add followed by remove leaves only
    // the removal pending.
    if (_registry.walking)
    {
        _registry.pendingRemovals.erase(_view);
        _registry.pendingAdditions.insert(_view);
    }
    else
        _registry.views.insert(_view);
}

void remove(sProcessRegistry& _registry, cView* _view)
{
    if (_registry.walking)
    {
        _registry.pendingAdditions.erase(_view);
        _registry.pendingRemovals.insert(_view);
    }
    else
        _registry.views.erase(_view);
}

void applyPending(sProcessRegistry& _registry)
{
    _registry.views.insert(_registry.pendingAdditions.begin(), _registry.pendingAdditions.end());
    for (cView* view : _registry.pendingRemovals)
        _registry.views.erase(view);
    _registry.pendingAdditions.clear();
    _registry.pendingRemovals.clear();
    _registry.walking = false;
}

// Unlike remove, this erases during a walk too, so a walk must not keep an iterator to a view
// across a call that may destroy it.
void forget(sProcessRegistry& _registry, cView* _view)
{
    _registry.views.erase(_view);
    _registry.pendingAdditions.erase(_view);
    _registry.pendingRemovals.erase(_view);
}
} // namespace

// Two views with equal sequence numbers would count as one entry, so the numbers have to be
// unique.
Bool sViewOrder::operator()(const cView* _a, const cView* _b) const
{
    return _a->getSequence() < _b->getSequence();
}

sProcessRegistry& getProcessRegistry()
{
    static sProcessRegistry registry;
    return registry;
}

sProcessRegistry& getAbsoluteRegistry()
{
    static sProcessRegistry registry;
    return registry;
}

VIEW_SET& getTransparenty()
{
    static VIEW_SET views;
    return views;
}

CONTROL_LIST& getDrawList()
{
    static CONTROL_LIST controls;
    return controls;
}

void addToProcess(cView* _view)
{
    add(getProcessRegistry(), _view);
}

void removeFromProcess(cView* _view)
{
    remove(getProcessRegistry(), _view);
}

void addToAbsoluteProcess(cView* _view)
{
    add(getAbsoluteRegistry(), _view);
}

void removeFromAbsoluteProcess(cView* _view)
{
    remove(getAbsoluteRegistry(), _view);
}

void applyPendingProcess()
{
    applyPending(getProcessRegistry());
}

void applyPendingAbsolute()
{
    applyPending(getAbsoluteRegistry());
}

void addToDraw(cControl* _control)
{
    getDrawList().push_back(_control);
    _control->setInDrawList(true);
}

void removeFromDraw(cControl* _control)
{
    CONTROL_LIST& list = getDrawList();
    const auto found = std::find(list.begin(), list.end(), _control);
    if (found == list.end())
        return;
    _control->setInDrawList(false);
    list.erase(found);
}

VIEW_LIST& getOverlays()
{
    static VIEW_LIST views;
    return views;
}

void raiseOverlay(cView* _view)
{
    // Dropping first keeps the view in the list once: raising A in A, B, C gives B, C, A.
    dropOverlay(_view);
    getOverlays().push_back(_view);
}

void dropOverlay(cView* _view)
{
    VIEW_LIST& overlays = getOverlays();
    overlays.erase(std::remove(overlays.begin(), overlays.end(), _view), overlays.end());
}

// The ordered sets find a view through getSequence, so call this while the view can still be read.
// The draw list is not touched here; removeFromDraw handles that.
void forgetView(cView* _view)
{
    getTransparenty().erase(_view);
    dropOverlay(_view);
    forget(getProcessRegistry(), _view);
    forget(getAbsoluteRegistry(), _view);
}
} // namespace Engine::UI
