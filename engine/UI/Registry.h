#pragma once
#include "engine/base/Types.h"

#include <set>
#include <vector>

namespace Engine
{
class cView;
class cControl;

namespace UI
{
/// Views ordered by their creation sequence: as arbitrary as an address order, but the same on every run.
struct sViewOrder
{
    Bool operator()(const cView* _a, const cView* _b) const;
};

using VIEW_SET = std::set<cView*, sViewOrder>;
using VIEW_LIST = std::vector<cView*>;
using CONTROL_LIST = std::vector<cControl*>;

/// A registry walked every frame. Changes asked for while it is walked wait in the pending sets until
/// the walk ends, so views may enable or disable themselves from inside their own per-frame work.
struct sProcessRegistry
{
    VIEW_SET views;
    VIEW_SET pendingAdditions;
    VIEW_SET pendingRemovals;
    Bool walking = false;
};

sProcessRegistry& getProcessRegistry();
sProcessRegistry& getAbsoluteRegistry();
/// Views whose alpha is changing; they insert themselves when a fade starts.
VIEW_SET& getTransparenty();
/// Controls drawn each frame, sorted before every drawn frame.
CONTROL_LIST& getDrawList();

void addToProcess(cView* _view);
void removeFromProcess(cView* _view);
void addToAbsoluteProcess(cView* _view);
void removeFromAbsoluteProcess(cView* _view);
void applyPendingProcess();
void applyPendingAbsolute();

void addToDraw(cControl* _control);
void removeFromDraw(cControl* _control);

/// Overlays in the order they last came on screen, the last on top; each is in it once.
VIEW_LIST& getOverlays();
void raiseOverlay(cView* _view);
void dropOverlay(cView* _view);

/// Takes a destroyed view out of every registry at once, whether or not a walk is running.
void forgetView(cView* _view);
} // namespace UI
} // namespace Engine
