/*
 * Sells extra steps for the player's stars and carries a bought amount to the level's time bar. A
 * purchase takes the stars first, then flyStepsToTimeBar announces the amount as coming time and
 * sends an effect; its landing hands a heap-allocated UInt to a callback, and takeFlownSteps turns
 * the coming time into real time. That UInt has one owner at a time: the flight until it lands,
 * the callback afterwards. The panel holds its key bindings only while it is open, so the ways of
 * showing it and of closing it must keep them paired.
 */
#include "src/Game/BuyStepsPanel.h"

#include "engine/base/Text.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/PyroEffect.h"
#include "src/Common/AnimatedControl.h"
#include "src/Common/GameSounds.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/MoveTask.h"
#include "src/Common/Player.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Game.h"
#include "src/Game/TimeBar.h"

#include <limits>
#include <utility>

using namespace Engine;

namespace
{
const eControl ESCAPE = eControl(1);

// Without a player the count is zero, so a pack with any positive cost stays out of reach.
ULong playerStars()
{
    const cPlayer* player = cPlayer::getInstance();
    return player ? player->getStars() : 0;
}

/// _many with the player's stars, or _one when he has a single star and the layout gives it.
WString withStars(WString _many, WString _one)
{
    const ULong stars = playerStars();
    // With 1 star and a non-empty _one the singular text is taken; 0 or 5 stars take _many, and so
    // does 1 star when the layout has no singular.
    WString text = stars == 1 && !_one.empty() ? std::move(_one) : std::move(_many);
    replaceAll(text, L"%d", toWString(stars));
    return text;
}

// Touches the view only when its state really differs, so update() can run as often as needed
// without repeating enable() or disable().
void setEnabled(cView* _view, Bool _enabled)
{
    if (_enabled && !_view->isEnabled())
        _view->enable();
    else if (!_enabled && _view->isEnabled())
        _view->disable();
}
} // namespace

namespace
{
using tFlight = cAnimatedControl<cPyroEffect>;

/// The flight of a bought amount to the time bar. It holds the amount until it lands and then ends its
/// effect: the particles' own live time no longer decides, as an effect that discarded itself mid-way
/// took the flight and the paid amount with it. A flight deleted before it lands (the effects freed with
/// the level) frees the amount.
class cAmountFlight final : public cMoveTask
{
public:
    cAmountFlight(tFlight* _effect, UInt _amount, void (*_arrive)(void*))
        : cMoveTask(_effect), m_effect(_effect), m_amount(new UInt(_amount)), m_arrive(_arrive)
    {
    }
    // A copy would share m_amount, and both destructors would free it.
    cAmountFlight(const cAmountFlight&) = delete;
    ~cAmountFlight() override { delete m_amount; }

    void finish() override
    {
        TRACE_BEGIN
        cMoveTask::finish();
        // The effect owns this task, but its deletion waits for the end of the frame, so the
        // members can still be used on the next line.
        discard(m_effect, "BuyStepsPanel.cpp cAmountFlight::finish");
        // The exchange leaves null behind: the callback now owns the amount, and the destructor
        // must not free it again.
        m_arrive(std::exchange(m_amount, nullptr));
        TRACE_END("void cAmountFlight::finish()")
    }

private:
    tFlight* m_effect; // owns this task; deleted after the frame
    UInt* m_amount;    // owned until it lands
    void (*m_arrive)(void*);
};
} // namespace

void flyStepsToTimeBar(const Vector2& _from, Float _speed, UInt _amount, void (*_arrive)(void*))
{
    TRACE_BEGIN
    cEffectsManager* effects = cEffectsManager::getInstance();
    tFlight* effect = effects ? effects->createEffect<tFlight>("AppendStepsEffect") : nullptr;
    cGame* game = cGame::getInstance();
    // Announced before either way of delivery, because takeFlownSteps takes the same amount off
    // again. The two calls have to stay a pair.
    if (game && game->getTimeBar())
        game->getTimeBar()->addComingTime(static_cast<Float>(_amount));
    if (!effect || !game)
    {
        // An effect made without a level to fly in is dropped here, as nothing else would end it.
        if (effect)
            discard(effect, "flyStepsToTimeBar");
        _arrive(new UInt(_amount));
        return;
    }
    effect->show();
    cMoveTask* move = new cAmountFlight(effect, _amount, _arrive);
    move->setMoveFrom(_from)->setMoveTo(game->getTimeBar()->getPosition())->setMoveSpeed(_speed);
    effect->startAnimation(move);
    // The particles play for as long as the flight lasts, whatever their own live time; the landing
    // discards them.
    effect->start(std::numeric_limits<Float>::max(), false, nullptr, nullptr);
    TRACE_END("void flyStepsToTimeBar(const Vector2& _from, Float _speed, UInt _amount, void (*_arrive)(void*))")
}

void takeFlownSteps(void* _data, Bool _immediately)
{
    TRACE_BEGIN
    const UInt amount = *static_cast<UInt*>(_data);
    // Freed before the level is looked for, so the amount does not leak when no level is left.
    delete static_cast<UInt*>(_data);
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("UseTimeBonus");
    // The flight outlives a level left while it flew: the steps then have nowhere to go.
    cGame* game = cGame::getInstance();
    if (game && game->getTimeBar())
    {
        // For 5 steps the departure added 5 to the coming time; here those 5 go off it and are
        // appended as real time.
        game->getTimeBar()->addComingTime(-static_cast<Float>(amount));
        game->getTimeBar()->appendTime(static_cast<Float>(amount), _immediately);
    }
    TRACE_END("void takeFlownSteps(void* _data, Bool _immediately)")
}

cBuyStepsPanel::cBuyStepsPanel(cView*)
    : cBorder(nullptr), m_backButton(new cAnimButton(this)), m_yesButton(new cAnimButton(this)),
      m_captionText(new cMultilineText(this)), m_countText(new cMultilineText(this))
{
    TRACE_BEGIN
    setOverlay(eOverlay::Blocking);
    m_backButton->setOnClick(&cBuyStepsPanel::onClick);
    m_yesButton->setOnClick(&cBuyStepsPanel::onBtnClick);
    // The children made in the initialiser list must exist by now, as loadXML fills them and reads
    // their texts back.
    loadXML(cResourceManager::getInstance()->getXML("Game/BuyStepsPanel.xml"));
    update();
    TRACE_END("cBuyStepsPanel::cBuyStepsPanel(cView* _parent)")
}

cBuyStepsPanel::~cBuyStepsPanel() noexcept(false)
{
    // The bindings carry this panel's pointer, so they must not outlive it when it is deleted
    // without close().
    unbindKeys();
}

void cBuyStepsPanel::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    readAttribute(_xml, L"EffectMoveSpeed", m_effectMoveSpeed);
    readAttribute(_xml, L"Cost", m_cost);
    readAttribute(_xml, L"StepsCount", m_stepsCount);
    loadChildInto(_xml, "BackButton", m_backButton);
    loadChildInto(_xml, "YesButton", m_yesButton);
    loadChildInto(_xml, "CaptionText", m_captionText);
    loadChildInto(_xml, "CountText", m_countText);
    // The price and amount are fixed once loaded, so they are put in for good; both attributes
    // must be read before this. With a cost of 3 and 5 steps, "%e for %d" becomes "5 for 3".
    WString caption = m_captionText->getText();
    replaceAll(caption, L"%d", toWString(m_cost));
    replaceAll(caption, L"%e", toWString(m_stepsCount));
    m_captionText->setText(caption);
    // Kept with its %d, since the shown text is overwritten at each update and could not be filled
    // in a second time.
    m_countTemplate = m_countText->getText();
    if (iXML* count = nullptr; _xml->get("CountText", count) && count)
        m_countTemplateOne = (*count)[L"StringOne"];
    m_countText->setText(withStars(m_countTemplate, m_countTemplateOne));
    TRACE_END("void cBuyStepsPanel::loadXML(iXML* _xml)")
}

void cBuyStepsPanel::update()
{
    TRACE_BEGIN
    m_countText->setText(withStars(m_countTemplate, m_countTemplateOne));
    // A player with exactly the cost can still pay.
    setEnabled(m_yesButton, playerStars() >= m_cost);
    TRACE_END("void cBuyStepsPanel::update()")
}

void cBuyStepsPanel::bindKeys()
{
    if (cInput* input = cInput::getInstance())
        input->bind(ESCAPE, &cBuyStepsPanel::onEscape, this);
    // Only the yes button gets answer keys; leaving by keyboard goes through the Escape binding
    // above.
    cButtonPrototype::bindAnswerKeys(m_yesButton, nullptr);
}

void cBuyStepsPanel::unbindKeys()
{
    if (cInput* input = cInput::getInstance())
        input->unbind(ESCAPE, {&cBuyStepsPanel::onEscape, this});
    cButtonPrototype::unbindAnswerKeys(m_yesButton, nullptr);
}

void cBuyStepsPanel::showed()
{
    TRACE_BEGIN
    cBorder::showed();
    update();
    bindKeys();
    TRACE_END("void cBuyStepsPanel::showed()")
}

// The fading way in does the same refresh and binding as showed().
void cBuyStepsPanel::showTransparently()
{
    TRACE_BEGIN
    cView::showTransparently();
    update();
    bindKeys();
    logToSyslog("Steps offered");
    TRACE_END("void cBuyStepsPanel::showTransparently()")
}

void cBuyStepsPanel::close()
{
    // The keys go before the fade starts, so Escape pressed while the panel fades does not close
    // it a second time.
    TRACE_BEGIN
    unbindKeys();
    hideTransparently();
    if (m_onClose)
        m_onClose();
    TRACE_END("void cBuyStepsPanel::close()")
}

void cBuyStepsPanel::onClick(cView* _self)
{
    // The handler is static and finds its panel as the button's parent; a view with another parent
    // gives null and is ignored.
    TRACE_BEGIN
    cBuyStepsPanel* panel = _self ? dynamic_cast<cBuyStepsPanel*>(_self->getParent()) : nullptr;
    if (panel && _self == panel->m_backButton)
        panel->close();
    TRACE_END("void cBuyStepsPanel::onClick(cView* _self)")
}

void cBuyStepsPanel::onBtnClick(cView* _self)
{
    TRACE_BEGIN
    cBuyStepsPanel* panel = _self ? dynamic_cast<cBuyStepsPanel*>(_self->getParent()) : nullptr;
    cPlayer* player = cPlayer::getInstance();
    // Checked again here whatever the button's state: the stars are unsigned, so 2 stars minus a
    // cost of 3 would wrap to a huge number.
    if (!panel || !player || player->getStars() < panel->m_cost)
        return;
    const ULong stars = player->getStars() - panel->m_cost;
    player->setStars(stars);
    player->setLastStars(stars);
    flyStepsToTimeBar(panel->m_yesButton->getPosition(), panel->m_effectMoveSpeed, panel->m_stepsCount,
                      &cBuyStepsPanel::onEffect);
    // The purchase may have used up the stars for another one: 5 stars at a cost of 3 leave 2, and
    // the yes button goes off.
    panel->update();
    TRACE_END("void cBuyStepsPanel::onBtnClick(cView* _self)")
}

void cBuyStepsPanel::onEffect(void* _data)
{
    // The steps are appended at once; cBuyTimeDialog passes false for the same step.
    takeFlownSteps(_data, true);
}

void cBuyStepsPanel::onEscape(cView* _self)
{
    TRACE_BEGIN
    (void)_self;
    // The panel comes from the singleton, so _self is not needed.
    if (cBuyStepsPanel* panel = getInstance())
        panel->close();
    TRACE_END("void cBuyStepsPanel::onEscape(cView* _self)")
}
