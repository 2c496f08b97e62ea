/*
 * Spreads one alpha over a view tree by recursion; views that are not controls are passed through
 * to their children.
 */
#include "src/Effects/AlphaRecursive.h"

#include "engine/UI/Control.h"

using namespace Engine;

void setAlphaRecursive(cView* _view, const Float& _alpha)
{
    for (cView* child : _view->getChildren())
        setAlphaRecursive(child, _alpha);
    if (cControl* control = dynamic_cast<cControl*>(_view))
        control->setAlpha(_alpha);
}
