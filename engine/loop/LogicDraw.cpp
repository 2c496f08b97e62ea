/*
 * Draws the visible controls when a frame is due and keeps the cursor position up to date.
 * drawProcess brackets the pass with beginRender and endRender; between them drawRootViews sorts
 * the shared draw list and hands each visible control to draw, which picks the render call that
 * fits its content. updateSysCursor stands apart from this pass and writes only the logic object's
 * m_cursorPos.
 */
#include "engine/loop/Logic.h"

#include "engine/base/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TextureBinding.h"
#include "engine/UI/Control.h"
#include "engine/UI/PyroEffect.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace Engine
{
namespace
{
constexpr Int PARTICLE_EFFECT_KIND = 5;
} // namespace

void cLogic::drawProcess()
{
    if (!cTimer::getInstance()->takeDrawFlag())
        return;
    cGraphics* graphics = cGraphics::getInstance();
    if (graphics)
        graphics->beginRender();
    // Without graphics the list is still sorted, but draw returns at once for each control.
    drawRootViews();
    if (graphics)
        graphics->endRender();
    m_redraw = false;
}

void cLogic::draw(cControl* _control)
{
    cGraphics* graphics = cGraphics::getInstance();
    if (!graphics)
        return;
    // A particle effect draws its particle placement while it runs; one without an emitter draws nothing.
    if (_control->getType() == PARTICLE_EFFECT_KIND)
    {
        auto* effect = dynamic_cast<cPyroEffect*>(_control);
        if (effect && effect->isRunning() && effect->getEmitter())
            graphics->render(effect->getPyroData(), _control->getRenderType());
        return;
    }
    cTexture* picture = toTexture(_control->getFirstPicture());
    const ULong renderType = _control->getRenderType();
    const Byte alphaRef = _control->getAlphaRef();
    // The first match wins: a unit, then an element, then a list of sprites, then the single
    // sprite. A control with a unit never uses its picture here.
    if (const sUnit* unit = _control->getUnit())
        graphics->render(*unit, renderType, alphaRef);
    else if (_control->getElementRendering())
        graphics->render(_control->getElement(), picture, renderType, _control->getPrimitiveType(), alphaRef);
    else if (_control->getMultiSprites())
    {
        for (const sSprite& sprite : _control->getSprites())
            graphics->render(sprite, picture, renderType, alphaRef);
    }
    else
    {
        graphics->render(_control->getSprite(), picture, renderType, alphaRef);
        if (_control->getDoubleAnimRender())
            graphics->render(_control->getSecondSprite(), picture, renderType, alphaRef);
    }
}

void cLogic::updateSysCursor()
{
    cLogic* logic = getInstance();
    Float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    cGraphics* graphics = cGraphics::getInstance();
    if (graphics)
        graphics->getWindowRect(left, top, right, bottom);
    Platform::POINT cursor;
    Platform::GetCursorPos(&cursor);
    // With the window's corner at (100, 50), a cursor at (340, 250) becomes (240, 200). Without
    // graphics the corner stays (0, 0) and the desktop position is kept.
    const Vector2 screen(static_cast<Float>(cursor.x) - left, static_cast<Float>(cursor.y) - top);
    if (graphics)
        graphics->screenToDesign(screen, logic->m_cursorPos);
    else
        logic->m_cursorPos = screen;
}

void drawRootViews()
{
    UI::CONTROL_LIST& list = UI::getDrawList();
    // This reorders the shared list itself. Controls of equal depth have no guaranteed order among
    // themselves.
    std::sort(list.begin(), list.end(), cControl::compareByDeep);
    // Drawing only queues records; nothing here changes the list.
    for (cControl* control : list)
        if (control->isVisible() && control->isParentVisible())
            cLogic::draw(control);
}
} // namespace Engine
