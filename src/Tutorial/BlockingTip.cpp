/*
 * Runs a tip window: places its text box, arrow and target frame, animates them, and closes on the
 * button, Escape, the mouse or the loss of the followed item. loadXML comes first, as setTipRect
 * builds each frame from the layout it keeps. The setters share state: setTipRect reads m_target
 * and setItem reads m_targetRect, so give the target, then the rectangle, then the item. process
 * counts down the closing block, follows the item and bobs the arrows. close tells cTutorials of
 * the closing if m_autoclose is set, then clears the window.
 */
#include "src/Tutorial/BlockingTip.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Border.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "src/Common/FitView.h"
#include "src/Common/LayoutNodes.h"
#include "src/Tutorial/TipBoard.h"
#include "src/Tutorial/TipItem.h"
#include "src/Tutorial/Tutorials.h"

#include <cmath>
#include <numbers>

using namespace Engine;

namespace
{
// The index order of m_rectArrows, m_rectArrowBases and the outwards table in setTipRect; they
// must change together.
enum eRectArrow : UInt
{
    TOP,
    LEFT,
    RIGHT,
    BOTTOM,
};

constexpr Float toRadians(Float _degrees)
{
    return _degrees * std::numbers::pi_v<Float> / 180.0f;
}

Float length(const Vector2& _v)
{
    return std::sqrt(_v.x * _v.x + _v.y * _v.y);
}

// Only the all-zero rectangle counts as empty; one without area elsewhere, such as (50, 50, 50,
// 50), does not.
Bool isEmpty(const cRect& _rect)
{
    return _rect.left == 0.0f && _rect.top == 0.0f && _rect.right == 0.0f && _rect.bottom == 0.0f;
}

Vector2 centreOf(const cRect& _rect)
{
    return Vector2((_rect.left + _rect.right) / 2.0f, (_rect.top + _rect.bottom) / 2.0f);
}

// The pair (-1, -1) marks a tip that points nowhere, and m_target starts with it. The comparison
// is exact.
Bool isNoTarget(const Vector2& _target)
{
    return _target.x == -1.0f && _target.y == -1.0f;
}

/// _v made one long; (0, 0) counts as (1, 1).
Vector2 normalised(Vector2 _v)
{
    if (_v.x == 0.0f && _v.y == 0.0f)
        _v = Vector2(1.0f, 1.0f);
    return _v * (1.0f / length(_v));
}
} // namespace

// The text's ground is a nine-slice frame, so that its rim keeps the size it is drawn at on any box.
cBlockingTip::cBlockingTip(const Vector2& _centre)
    : iTip(nullptr), m_textGround(new cBorder(this)), m_tipText(new cMultilineText(m_textGround)),
      m_okButton(new cTextAnimButton(m_textGround)), m_selectArrow(new cPicture(this)),
      m_rectArrows{new cPicture(this), new cPicture(this), new cPicture(this), new cPicture(this)}, m_centre(_centre)
{
    m_okButton->setOnClick(&cBlockingTip::onButtonClick);
    // Any press that misses the button counts at once.
    m_closeOnPress = true;
}

cBlockingTip::~cBlockingTip() noexcept(false)
{
    // The frame hangs on the window's parent, so it does not go with the window's children. That
    // parent may have deleted it already, hence the check.
    if (m_selectRect && cView::isValid(m_selectRect))
        delete m_selectRect;
}

void cBlockingTip::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    m_layout = _xml;
    loadChildInto(_xml, "TipTextGround", m_textGround);
    loadChildInto(_xml, "OkButton", m_okButton);
    loadChildInto(_xml, "TipText", m_tipText);
    loadChildInto(_xml, "SelectArrow", m_selectArrow);
    readAttribute(_xml, L"ArrowAnimSpeed", m_arrowAnimSpeed);
    readAttribute(_xml, L"ArrowAnimDistance", m_arrowAnimDistance);
    readAttribute(_xml, L"RectArrowAnimDistance", m_rectArrowAnimDistance);
    readAttribute(_xml, L"RectArrowAnimSpeed", m_rectArrowAnimSpeed);
    readAttribute(_xml, L"RectArrowOffset", m_rectArrowOffset);
    readAttribute(_xml, L"TipBlockDistance", m_tipBlockDistance);
    readAttribute(_xml, L"ArrowTargetDistance", m_arrowTargetDistance);
    readAttribute(_xml, L"TextBlockDistScale", m_textBlockDistScale);
    iXML* arrows = nullptr;
    if (_xml->get("SelectRectArrows", arrows) && arrows)
    {
        m_hasRectArrows = true;
        loadChildInto(arrows, "T", m_rectArrows[TOP]);
        loadChildInto(arrows, "R", m_rectArrows[RIGHT]);
        loadChildInto(arrows, "B", m_rectArrows[BOTTOM]);
        loadChildInto(arrows, "L", m_rectArrows[LEFT]);
    }
    cDialog::loadXML(_xml);
    // Comes last, to hide whatever the loaded layout left showing.
    reset();
    TRACE_END("void cBlockingTip::loadXML(iXML* _xml)")
}

// Places the box by the target known so far. An empty text hides the box instead, which is how
// reset clears the window.
void cBlockingTip::setText(const WString& _text)
{
    TRACE_BEGIN
    m_tipText->setText(_text, true);
    if (_text.empty())
    {
        m_tipText->hide();
        m_textGround->hide();
        return;
    }
    m_textGround->show();
    m_tipText->show();
    updateTextPosition();
    TRACE_END("void cBlockingTip::setText(const WString& _text)")
}

WString cBlockingTip::getText() const
{
    return m_tipText->getText();
}

// The flag is kept beside the view's own state because updateAnimation hides the arrow whenever
// the flag is off.
void cBlockingTip::setShowArrow(Bool _show)
{
    m_showArrow = _show;
    if (_show)
        m_selectArrow->show();
    else
        m_selectArrow->hide();
}

// Auto-close and the button exclude each other here. For a tip with both, call setShowButton(true)
// afterwards, as it leaves auto-close as it is.
void cBlockingTip::setAutoclose(Bool _autoclose)
{
    m_autoclose = _autoclose;
    if (_autoclose)
        m_okButton->hide();
    else
        m_okButton->show();
}

void cBlockingTip::setShowButton(Bool _show)
{
    if (_show)
    {
        m_okButton->show();
        return;
    }
    m_okButton->hide();
    // Without its button a tip must still close somehow.
    if (!m_autoclose)
        m_autoclose = true;
}

// process counts this down, and closing is free only below zero, so 0 still blocks until the next
// count. From 0.5 with frames of 0.25 the timer goes 0.25, 0, -0.25: the third frame lifts the
// block.
void cBlockingTip::setBlockCloseTimer(Float _seconds)
{
    m_blockCloseTimer = _seconds;
}

// Needs the target rectangle first, as the offset is measured from it. A rectangle from (100, 100)
// to (200, 150) has its middle at (150, 125); with the item at (125, 125) the offset is (25, 0).
// Without a rectangle the offset is zero.
void cBlockingTip::setItem(iTipItem* _item)
{
    if (!_item || _item->isIdle())
    {
        m_item = _item;
        m_itemView = _item ? _item->getTipView() : nullptr;
        // The frame keeps where it lies from the item: over its cell, or over both stones of a move.
        m_followOffset = m_itemView && !isEmpty(m_targetRect) ? centreOf(m_targetRect) - m_itemView->getPosition()
                                                              : Vector2();
    }
}

void cBlockingTip::update()
{
    // A step of zero puts the arrows in place for a changed target without moving their swing on.
    TRACE_BEGIN
    updateAnimation(0.0f);
    updateTextPosition();
    TRACE_END("void cBlockingTip::update()")
}

// Only the shown OK button counts as the window, so a press on the text box is a miss like one
// outside it.
Bool cBlockingTip::pointInRect(const Vector2& _point)
{
    return m_okButton->isShown() && m_okButton->pointInRect(_point);
}

void cBlockingTip::closedByEscape()
{
    // An Escape that comes too early is dropped, not kept until the block ends. closedByMouse
    // follows the same rule.
    if (m_autoclose && m_blockCloseTimer < 0.0f)
        cDialog::closedByEscape();
}

void cBlockingTip::closedByMouse()
{
    if (m_autoclose && m_blockCloseTimer < 0.0f)
        cDialog::closedByMouse();
}

void cBlockingTip::showed()
{
    TRACE_BEGIN
    iTip::showed();
    // The frame is a view of its own beside the window: it comes and goes with it.
    if (m_selectRect && cView::isValid(m_selectRect))
        m_selectRect->show();
    TRACE_END("void cBlockingTip::showed()")
}

void cBlockingTip::hid()
{
    TRACE_BEGIN
    iTip::hid();
    if (m_selectRect && cView::isValid(m_selectRect))
        m_selectRect->hide();
    TRACE_END("void cBlockingTip::hid()")
}

// A hidden tip lets nothing through. The followed item's view passes whatever the target is; a
// button needs the target point inside its rectangle, edges included.
Bool cBlockingTip::letsThrough(const cView* _view) const
{
    if (!_view || !isShown())
        return false;
    if (m_item && _view == m_itemView)
        return true;
    // A button the arrow points into: doing what the tip says.
    const auto* control = dynamic_cast<const cControl*>(_view);
    if (!control || control->getType() != 4 || isNoTarget(m_target))
        return false;
    const cRect rect = getControlRect(control);
    return m_target.x >= rect.left && m_target.x <= rect.right && m_target.y >= rect.top && m_target.y <= rect.bottom;
}

void cBlockingTip::onButtonClick(cView* _button)
{
    TRACE_BEGIN
    cView* ground = _button ? _button->getParent() : nullptr;
    // Two steps up, since the constructor hangs the button on the text ground and the ground on
    // the tip.
    auto* tip = dynamic_cast<cBlockingTip*>(ground ? ground->getParent() : nullptr);
    if (!tip || _button != tip->m_okButton)
        return;
    // A tip that waits for its button has auto-close off, and close() reports only with it on.
    // Without this line an OK press would not be reported.
    tip->m_autoclose = true;
    tip->close();
    TRACE_END("void cBlockingTip::onButtonClick(cView* _button)")
}

// With 45 degrees and a distance of 60 the arrow's base lies about 42 left of and 42 below the
// target, which suits a target at the upper right. Left of the centre the angle becomes 135 and
// the base moves to the right; below the centre the sign flips and the base moves above. The
// mirroring by three is exact for 45 only.
void cBlockingTip::setTargetPosition(const Vector2& _target, Float _angle)
{
    TRACE_BEGIN
    m_target = _target;
    Float angle = _angle;
    // The arrow leans towards the middle of the screen.
    if (_target.x < m_centre.x)
        angle *= 3.0f;
    if (_target.y > m_centre.y)
        angle = -angle;
    m_arrowAngle = angle;
    const Float radians = toRadians(angle);
    m_arrowBase = Vector2(_target.x - m_arrowTargetDistance * std::cos(radians),
                          _target.y + m_arrowTargetDistance * std::sin(radians));
    if (isNoTarget(_target))
        m_showArrow = false;
    else
    {
        m_selectArrow->setPosition(m_arrowBase);
        // The picture points right, and a control's angle turns it anticlockwise: the tip's angle points it
        // from its base at the target.
        m_selectArrow->setAngle(angle);
    }
    updateTextPosition();
    TRACE_END("void cBlockingTip::setTargetPosition(const Vector2& _target, Float _angle)")
}

void cBlockingTip::dropSelectRect()
{
    if (m_selectRect && cView::isValid(m_selectRect))
        DISCARD(m_selectRect);
    // Cleared even when the view is already gone, so that no later check meets a stale pointer.
    m_selectRect = nullptr;
}

// Builds the frame anew on each call, which while following an item means each frame of the game.
// The text box is not moved here: update() or a new text does that.
void cBlockingTip::setTipRect(const cRect& _rect)
{
    TRACE_BEGIN
    dropSelectRect();
    // No target rectangle, no frame: one fitted to nothing would still draw its corners at the screen's corner.
    if (m_layout && !isEmpty(_rect))
    {
        m_selectRect = new cBorder(getParent());
        iXML* node = nullptr;
        if (m_layout->get("SelectRect", node) && node)
            m_selectRect->loadXML(node);
        fitViewToRect(m_selectRect, _rect);
        // A frame made while the window is hidden stays hidden until showed() brings it out.
        if (!isShown())
            m_selectRect->hide();
    }
    if (!m_hasRectArrows)
        return;
    m_targetRect = _rect;
    const Vector2 middle = centreOf(_rect);
    m_rectArrowBases[TOP] = Vector2(middle.x, _rect.top);
    m_rectArrowBases[RIGHT] = Vector2(_rect.right, middle.y);
    m_rectArrowBases[BOTTOM] = Vector2(middle.x, _rect.bottom);
    m_rectArrowBases[LEFT] = Vector2(_rect.left, middle.y);
    const Bool shown = !isEmpty(_rect);
    // An arrow at the board's edge would stand outside it, pointing in from nowhere: only those over the
    // board show.
    const iTipBoard* board = iTipBoard::getInstance();
    const cRect area = board ? board->getTipArea() : cRect();
    const std::array<Vector2, 4> outwards{Vector2(0.0f, -1.0f), Vector2(-1.0f, 0.0f), Vector2(1.0f, 0.0f),
                                          Vector2(0.0f, 1.0f)};
    for (UInt i = 0; i < 4; ++i)
    {
        m_rectArrows[i]->setPosition(m_rectArrowBases[i]);
        // Tests the arrow at its resting distance, not at its base. With the rectangle's top at
        // 10, an offset of 20 and a board from 0, the top arrow would stand at -10 and is hidden.
        // With no board area the test is left out.
        const Vector2 at = m_rectArrowBases[i] + outwards[i] * m_rectArrowOffset;
        const Bool inside = isEmpty(area) ||
                            (at.x >= area.left && at.x <= area.right && at.y >= area.top && at.y <= area.bottom);
        if (shown && inside)
            m_rectArrows[i]->show();
        else
            m_rectArrows[i]->hide();
    }
    // Pointing into the middle of the frame: its arrows alone say where.
    if (length(m_target - middle) < 10.0f)
    {
        m_selectArrow->hide();
        m_showArrow = false;
    }
    TRACE_END("void cBlockingTip::setTipRect(const cRect& _rect)")
}

void cBlockingTip::updateAnimation(Float _dt)
{
    TRACE_BEGIN
    m_animationTime += _dt;
    if (!m_showArrow && m_selectArrow->isShown())
        m_selectArrow->hide();
    // The arrow swings along its own line, and a positive d takes it away from the target. The
    // sine runs on radians, so at speed 1 one swing takes about 6.3 seconds.
    const Float d = m_arrowAnimDistance * std::sin(m_arrowAnimSpeed * m_animationTime);
    const Float r = toRadians(m_arrowAngle);
    m_selectArrow->setPosition(m_arrowBase + getPosition() + Vector2(-d * std::cos(r), d * std::sin(r)));
    if (m_hasRectArrows)
    {
        // The offset is the middle of the swing: an offset of 20 and a distance of 5 keep the
        // arrows 15 to 25 outside their edges.
        const Float b = m_rectArrowAnimDistance * std::sin(m_rectArrowAnimSpeed * m_animationTime) + m_rectArrowOffset;
        m_rectArrows[TOP]->setPosition(m_rectArrowBases[TOP] + Vector2(0.0f, -b));
        m_rectArrows[RIGHT]->setPosition(m_rectArrowBases[RIGHT] + Vector2(b, 0.0f));
        m_rectArrows[BOTTOM]->setPosition(m_rectArrowBases[BOTTOM] + Vector2(0.0f, b));
        m_rectArrows[LEFT]->setPosition(m_rectArrowBases[LEFT] + Vector2(-b, 0.0f));
    }
    TRACE_END("void cBlockingTip::updateAnimation(Float _dt)")
}

// Chooses the middle of the text box in one of three ways: the screen's middle without a target,
// along the arrow's line when there is no rectangle or the target is its middle, and otherwise by
// the line from the target to the rectangle's middle.
void cBlockingTip::updateTextPosition()
{
    TRACE_BEGIN
    const Vector2 size = m_textGround->getSize();
    const Float w = size.x;
    const Float h = size.y;
    Vector2 place;
    const Vector2 middle = centreOf(m_targetRect);
    if (isNoTarget(m_target))
        place = m_centre;
    else if (isEmpty(m_targetRect) || length(middle - m_target) <= 1.0f)
    {
        // Along the arrow's line, beyond the arrow.
        const Float r = toRadians(m_arrowAngle);
        // Half the box, the arrow's distance and the gap add up. For an arrow at angle 0, a box
        // 200 wide at scale 1, a distance of 60 and a gap of 20, the box's middle lies 180 left of
        // the target.
        place.x = m_target.x - std::cos(r) * (m_textBlockDistScale.x * w * 0.5f + m_arrowTargetDistance + m_tipBlockDistance);
        place.y = m_target.y + std::sin(r) * (m_textBlockDistScale.y * h * 0.5f + m_arrowTargetDistance + m_tipBlockDistance);
    }
    else
    {
        // The longer side stands for the box in every direction. For a box of 300 by 100, a target
        // at least 300 from the rectangle's middle leaves room halfway between them; a nearer one
        // sends the box 180 past that middle, away from the target.
        const Float m = std::max(w, h);
        const Vector2 v = middle - m_target;
        if (length(v) >= m)
            place = (m_target + middle) * 0.5f;
        else
        {
            const Vector2 u = normalised(v);
            place = middle + u * (0.6f * m);
            // Twice the centre is the screen's size. The test takes the whole width and height on
            // each side of the box's middle, so it asks for half a box of spare room.
            const Bool fits = place.x + w <= 2.0f * m_centre.x && place.y + h <= 2.0f * m_centre.y &&
                              place.x - w >= 0.0f && place.y - h >= 0.0f;
            if (!fits)
            {
                // Beside the rectangle, towards the middle of the screen, across the first direction.
                Vector2 towards(m_centre.x - middle.x, m_centre.y - middle.y);
                if (towards.x == 0.0f && towards.y == 0.0f)
                    towards = Vector2(1.0f, 1.0f);
                // Example on a screen of 800 by 600 with a box 300 wide and 100 high: the target
                // is (600, 300) and the rectangle's middle (700, 300). The first place, x = 880,
                // does not fit. The direction was level, so the box goes up or down instead; the
                // middle lies on the centre line, so down is taken, and the box lands at (700,
                // 480).
                if (std::fabs(u.y) < std::fabs(u.x))
                {
                    towards.x = 0.0f;
                    // On the centre line either side will do; a diagonal would carry the box off the screen.
                    if (towards.y == 0.0f)
                        towards.y = 1.0f;
                }
                else
                {
                    towards.y = 0.0f;
                    if (towards.x == 0.0f)
                        towards.x = 1.0f;
                }
                place = middle + normalised(towards) * (0.6f * m);
            }
        }
    }
    // A shift of 2 or less is not worth a move and leaves the box at rest.
    if (length(place - m_textGround->getPosition()) > 2.0f)
        m_textGround->setPosition(place);
    TRACE_END("void cBlockingTip::updateTextPosition()")
}

void cBlockingTip::process()
{
    TRACE_BEGIN
    cDialog::process();
    if (m_blockCloseTimer >= 0.0f)
        m_blockCloseTimer -= cTimer::getInstance()->getFrameTime();
    if (m_item)
    {
        // The view is tested first, and the item is asked only if its view still lives; the order
        // of the two tests matters.
        if (!cView::isValid(m_itemView) || !m_item->isValid())
        {
            // The item went: the tip goes at once and is not learned, so it can show again.
            m_autoclose = false;
            cTutorials* tutorials = cTutorials::getInstance();
            if (tutorials && tutorials->getCurrentWindow() == this)
                tutorials->hideTip(this);
            else
                close();
            // close() forgets the item and its view, so the steps below must not run after it.
            return;
        }
        // The size comes from the last rectangle and only the place from the item, so the frame
        // keeps its size as it moves. A frame of 100 by 50 with the offset (25, 0) and the item at
        // (300, 200) spans (275, 175) to (375, 225).
        const Vector2 half((m_targetRect.right - m_targetRect.left) / 2.0f, (m_targetRect.bottom - m_targetRect.top) / 2.0f);
        const Vector2 at = m_itemView->getPosition() + m_followOffset;
        setTipRect(cRect(at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y));
    }
    updateAnimation(cTimer::getInstance()->getFrameTime());
    TRACE_END("void cBlockingTip::process()")
}

void cBlockingTip::close()
{
    TRACE_BEGIN
    cDialog::close();
    // Must be asked before reset(), which turns auto-close on; afterwards every closing would be
    // reported, also that of a tip whose item went.
    if (m_autoclose)
        if (cTutorials* tutorials = cTutorials::getInstance())
            tutorials->setClosedTip();
    reset();
    dropSelectRect();
    // Null passes the idle test in setItem, so this clears the item, its view and the offset in
    // any state.
    setItem(nullptr);
    TRACE_END("void cBlockingTip::close()")
}

// Leaves the item, the target point and the target rectangle as they are; close() lets go of the
// item itself. The OK button's own visibility is not touched either, so set it for each tip.
void cBlockingTip::reset()
{
    TRACE_BEGIN
    setText(WString());
    m_showArrow = false;
    m_autoclose = true;
    m_selectArrow->hide();
    m_tipText->hide();
    m_textGround->hide();
    if (m_selectRect && cView::isValid(m_selectRect))
        m_selectRect->hide();
    m_blockCloseTimer = 0.0f;
    for (cPicture* arrow : m_rectArrows)
        if (cView::isValid(arrow))
            arrow->hide();
    TRACE_END("void cBlockingTip::reset()")
}
