#include "engine/UI/ButtonPrototype.h"

#include "engine/base/LogicState.h"
#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
void call(fViewCallback _callback, cView* _view)
{
    if (_callback)
        _callback(_view);
}

// Without a mixer (sound switched off) nothing plays.
void playOnce(iResource* _sound)
{
    cSoundMixer* mixer = cSoundMixer::getInstance();
    auto* sound = dynamic_cast<cSound*>(_sound);
    if (mixer && sound)
        mixer->playOnce(sound);
}

// A second press this soon and this near the first is the rest of a double click.
constexpr Float DOUBLE_CLICK_SECONDS = 0.5f;
constexpr Float DOUBLE_CLICK_DISTANCE = 4.0f;

struct sLastPress
{
    const cView* overlay = nullptr; // the blocking overlay the press landed in, or null
    Vector2 position;
    Float time = -1.0f;
};

sLastPress& lastPress()
{
    static sLastPress press;
    return press;
}

Float now()
{
    const cTimer* timer = cTimer::getInstance();
    return timer ? timer->getTime() : 0.0f;
}

// The second half of a double click whose first half closed the overlay it landed in belongs to that
// overlay, not to whatever lay beneath it.
Bool isDoubleClickOnClosedOverlay(const UI::sInputScope& _scope, const Vector2& _cursor)
{
    const sLastPress& last = lastPress();
    if (!last.overlay || last.time < 0.0f || now() - last.time > DOUBLE_CLICK_SECONDS)
        return false;
    if (std::abs(_cursor.x - last.position.x) > DOUBLE_CLICK_DISTANCE ||
        std::abs(_cursor.y - last.position.y) > DOUBLE_CLICK_DISTANCE)
        return false;
    return _scope.blocking != last.overlay && !UI::isStanding(last.overlay);
}

void loadSound(iXML* _sounds, const wchar_t* _key, iResource*& _sound)
{
    const String name = toNarrow((*_sounds)[_key]);
    if (name.empty())
        return;
    iResource* loaded = cResourceManager::getInstance()->getSound(name);
    if (_sound)
        _sound->release();
    _sound = loaded;
}
} // namespace

namespace UI
{
Bool maskHit(const cMask& _mask, const Vector2& _position, const Vector2& _size, Float _angle,
             const Vector2& _point)
{
    if (_mask.getWidth() == 0 || _mask.getHeight() == 0 || _size.x <= 0.0f || _size.y <= 0.0f)
        return false;
    const Vector2 d = _point - _position;
    const Float a = _angle * RADIANS_PER_DEGREE;
    const Float x = d.x * std::cos(a) - d.y * std::sin(a);
    const Float y = d.x * std::sin(a) + d.y * std::cos(a);
    const Float u = x + _size.x * 0.5f;
    const Float v = y + _size.y * 0.5f;
    const Float column = std::max(0.0f, static_cast<Float>(_mask.getWidth() - 1) * u / _size.x);
    const Float row = std::max(0.0f, static_cast<Float>(_mask.getHeight() - 1) * v / _size.y);
    return _mask.get(static_cast<UInt>(column), static_cast<UInt>(row));
}
} // namespace UI

std::vector<cButtonPrototype*>& cButtonPrototype::buttons()
{
    static std::vector<cButtonPrototype*> list;
    return list;
}

cButtonPrototype::cButtonPrototype(cView* _parent) : cPicture(_parent)
{
    buttons().push_back(this);
}

cButtonPrototype::cButtonPrototype(const cButtonPrototype& _source)
    : cPicture(_source), m_state(_source.m_state), m_onClick(_source.m_onClick), m_onHover(_source.m_onHover),
      m_onUnhover(_source.m_onUnhover), m_onPress(_source.m_onPress), m_onExtra(_source.m_onExtra),
      m_clickSound(shareResource(_source.m_clickSound)), m_hoverSound(shareResource(_source.m_hoverSound)),
      m_soundOnUnclick(_source.m_soundOnUnclick), m_deepProcessing(_source.m_deepProcessing),
      m_pressed(_source.m_pressed)
{
    if (_source.m_hasMask)
    {
        m_mask = _source.m_mask;
        m_hasMask = true;
    }
    buttons().push_back(this);
}

cButtonPrototype::~cButtonPrototype() noexcept(false)
{
    TRACE_BEGIN
    cButtonPrototype::disabled();
    if (m_clickSound)
        m_clickSound->release();
    if (m_hoverSound)
        m_hoverSound->release();
    // The last button takes the place of the one that leaves.
    std::vector<cButtonPrototype*>& list = buttons();
    const auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end())
    {
        *found = list.back();
        list.pop_back();
    }
    TRACE_END_UNLESS_UNWINDING("cButtonPrototype::~cButtonPrototype()")
}

void cButtonPrototype::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    readAttribute(_xml, L"IsDeepProcessing", m_deepProcessing);
    readAttribute(_xml, L"SoundOnUnclick", m_soundOnUnclick);
    const String mask = toNarrow((*_xml)[L"texture_mask"]);
    if (mask.empty())
        m_hasMask = false;
    else
    {
        iGraphics* graphics = iGraphics::getInstance();
        if (!graphics)
            throw cString("No graphics device to read the mask \"" + mask + "\"");
        graphics->getMask(mask, m_mask);
        m_hasMask = m_mask.any();
    }
    iXML* sounds = nullptr;
    if (_xml->get("Sounds", sounds) && sounds)
    {
        loadSound(sounds, L"Click", m_clickSound);
        loadSound(sounds, L"Hover", m_hoverSound);
    }
    TRACE_END("void cButtonPrototype::loadXML(iXML* _xml)")
}

void cButtonPrototype::enabled()
{
    cPicture::enabled();
    // The tree walks repeat this hook for one change, and a shown parent may be shown again: only a
    // button coming out of the disabled state becomes normal, a hovered or pressed one stays so.
    if (m_state == eButtonState::Disabled || m_state == eButtonState::None)
        setState(eButtonState::Normal);
}

void cButtonPrototype::disabled()
{
    cPicture::disabled();
    setState(eButtonState::Disabled);
}

Bool cButtonPrototype::pointInRect(const Vector2& _point)
{
    if (!cControl::pointInRect(_point))
        return false;
    if (!m_hasMask)
        return true;
    return UI::maskHit(m_mask, getPosition(), getSize(), getAngle(), _point);
}

void cButtonPrototype::setState(eButtonState _state)
{
    if (_state == m_state)
        return;
    setStatePicture(_state);
    m_state = _state;
}

void cButtonPrototype::hovered()
{
    if (isLocked())
        return;
    setState(eButtonState::Hover);
    call(m_onHover, this);
    // The callback may have deleted the button or moved it on.
    if (isValid(this) && m_soundsEnabled && m_hoverSound && m_state == eButtonState::Hover)
        playOnce(m_hoverSound);
}

void cButtonPrototype::unhovered()
{
    if (isLocked())
        return;
    setState(eButtonState::Normal);
    call(m_onUnhover, this);
}

void cButtonPrototype::clicked()
{
    if (isLocked())
        return;
    if (!m_soundOnUnclick && m_soundsEnabled && m_clickSound)
        playOnce(m_clickSound);
    if (!isEnabled())
    {
        setState(eButtonState::Disabled);
        return;
    }
    setState(eButtonState::Pressed);
    call(m_onUnhover, this);
    if (!isValid(this))
        return;
    call(m_onPress, this);
    if (isValid(this))
        m_pressed = true;
}

void cButtonPrototype::unclicked()
{
    if (isLocked())
        return;
    if (m_soundOnUnclick && m_soundsEnabled && m_clickSound)
        playOnce(m_clickSound);
    if (isEnabled())
    {
        if (pointInRect(iLogicState::getInstance()->getCursorPos()))
        {
            setState(eButtonState::Hover);
            call(m_onHover, this);
            if (!isValid(this))
                return;
            call(m_onClick, this);
        }
        else
            unhovered();
    }
    else
        setState(eButtonState::Disabled);
    // A callback may have deleted the button.
    if (isValid(this))
        m_pressed = false;
}

void cButtonPrototype::clickByKey(cView* _button)
{
    auto* button = dynamic_cast<cButtonPrototype*>(_button);
    if (!button || !button->isShown() || !button->isEnabled() || button->isLocked())
        return;
    if (button->m_soundsEnabled && button->m_clickSound)
        playOnce(button->m_clickSound);
    call(button->m_onClick, button);
}

namespace
{
// Key release codes.
constexpr eControl KEY_ENTER = eControl(28);
constexpr eControl KEY_SPACE = eControl(57);
constexpr eControl KEY_ESCAPE = eControl(1);
} // namespace

void cButtonPrototype::bindAnswerKeys(cButtonPrototype* _yes, cButtonPrototype* _no)
{
    cInput* input = cInput::getInstance();
    if (!input)
        return;
    if (_yes)
    {
        input->bind(KEY_ENTER, &cButtonPrototype::clickByKey, _yes);
        input->bind(KEY_SPACE, &cButtonPrototype::clickByKey, _yes);
    }
    if (_no)
        input->bind(KEY_ESCAPE, &cButtonPrototype::clickByKey, _no);
}

void cButtonPrototype::unbindAnswerKeys(cButtonPrototype* _yes, cButtonPrototype* _no)
{
    cInput* input = cInput::getInstance();
    if (!input)
        return;
    if (_yes)
    {
        input->unbind(KEY_ENTER, {&cButtonPrototype::clickByKey, _yes});
        input->unbind(KEY_SPACE, {&cButtonPrototype::clickByKey, _yes});
    }
    if (_no)
        input->unbind(KEY_ESCAPE, {&cButtonPrototype::clickByKey, _no});
}

// Callbacks may create or delete buttons: the walks re-read the list's length at every step. Only the
// buttons inside the overlays that take input answer: a question or a panel on screen keeps the pointer
// from everything beneath it, and the scope is taken once, so a callback that closes one overlay does not
// let the same press or release act on what lay beneath it.
void cButtonPrototype::click(cView*)
{
    // A press can come in the same frame as the move that brought the pointer onto a button (a tap, a
    // quick flick): the hover pass runs at the press position first, so the press acts on what is under it.
    Process();
    const UI::sInputScope scope = UI::getInputScope();
    const Vector2 cursor = iLogicState::getInstance()->getCursorPos();
    sLastPress& last = lastPress();
    if (isDoubleClickOnClosedOverlay(scope, cursor))
    {
        last = sLastPress{};
        return;
    }
    last = sLastPress{scope.blocking, cursor, now()};
    std::vector<cButtonPrototype*>& list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        cButtonPrototype* button = list[i];
        if (button->isShown() && button->m_state == eButtonState::Hover && !button->isLocked() &&
            scope.admits(button))
            button->clicked();
    }
}

void cButtonPrototype::forgetLastPress()
{
    lastPress() = sLastPress{};
}

void cButtonPrototype::unclick(cView*)
{
    const UI::sInputScope scope = UI::getInputScope();
    std::vector<cButtonPrototype*>& list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        cButtonPrototype* button = list[i];
        if (!button->isShown() || (button->m_state != eButtonState::Pressed && !button->m_pressed) ||
            button->isLocked())
            continue;
        if (scope.admits(button))
            button->unclicked();
        else
            button->cancelPress();
    }
}

void cButtonPrototype::cancelPress()
{
    // Pressed before an overlay came over it: the release counts as one away from the button.
    m_pressed = false;
    if (isEnabled())
        unhovered();
    else
        setState(eButtonState::Disabled);
}

void cButtonPrototype::Process()
{
    const Vector2 cursor = iLogicState::getInstance()->getCursorPos();
    const UI::sInputScope scope = UI::getInputScope();
    std::vector<cButtonPrototype*>& list = buttons();
    // The pass runs every frame: its list keeps its room between frames (and survives a callback that
    // runs the pass again, which then starts from an empty list of its own).
    static std::vector<cButtonPrototype*> spare;
    std::vector<cButtonPrototype*> hits;
    hits.swap(spare);
    hits.clear();
    struct sGiveBack
    {
        std::vector<cButtonPrototype*>& list;
        ~sGiveBack() { spare.swap(list); }
    } giveBack{hits};
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        cButtonPrototype* button = list[i];
        if (!button->isShown())
            continue;
        // The scope is asked only where it matters: under the pointer, or for a button that shows it.
        const Bool looks = button->hasDisabledLook();
        const Bool over = button->pointInRect(cursor);
        const Bool admitted = over || looks ? scope.admits(button) : true;
        if (over && admitted)
            hits.push_back(button);
        else if (button->m_state == eButtonState::Hover)
            button->unhovered();
        if (looks && isValid(button))
            button->showScope(admitted);
    }
    if (hits.empty())
        return;

    // The greatest depth is drawn last, on top.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const cButtonPrototype* _a, const cButtonPrototype* _b)
                     { return _a->getDeep() > _b->getDeep(); });
    Bool topTaken = false;
    for (cButtonPrototype* button : hits)
    {
        if (!isValid(button))
            continue;
        if (button->m_deepProcessing)
        {
            if (button->m_state == eButtonState::Normal && !topTaken)
                button->hovered();
            else if (button->m_state == eButtonState::Hover && topTaken)
                button->unhovered();
            topTaken = true;
        }
        else if (button->m_state == eButtonState::Normal)
            button->hovered();
    }
}

void cButtonPrototype::showScope(Bool _admitted)
{
    if (isLocked())
        return;
    if (!_admitted)
    {
        if (m_state == eButtonState::Normal)
        {
            setState(eButtonState::Disabled);
            m_outOfScope = true;
        }
        return;
    }
    if (!m_outOfScope)
        return;
    m_outOfScope = false;
    if (isEnabled() && m_state == eButtonState::Disabled)
        setState(eButtonState::Normal);
}

void cButtonPrototype::ClearStateAll()
{
    for (cButtonPrototype* button : buttons())
        if (button->isShown() && (button->m_state == eButtonState::Pressed || button->m_pressed))
        {
            button->m_pressed = false;
            button->setState(eButtonState::Normal);
        }
}
} // namespace Engine
