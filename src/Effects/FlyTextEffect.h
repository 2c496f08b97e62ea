#pragma once
#include "engine/base/Types.h"
#include "engine/UI/TextLine.h"

namespace Engine
{
class iXML;
}

/// The floating score text: pops up near its place, rises by Range over Delay seconds, swells once,
/// fades towards the end and discards itself. The whole text stays inside its area (the design area
/// unless the caller narrows it): where the flight would carry a part of it out, the text is drawn
/// shifted in by as much, and centred on an area narrower than itself.
class cFlyTextEffect : public Engine::cTextLine
{
public:
    explicit cFlyTextEffect(Engine::cView* _parent);
    cFlyTextEffect(const cFlyTextEffect& _source);
    ~cFlyTextEffect() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    virtual void setDelay(const Engine::Float& _delay) { m_delay = _delay; }
    /// Shows the text up to 20 pixels off the position on each axis; the current text size is the base.
    virtual void startEffect(Engine::Vector2 _position, Engine::WString _text);
    virtual void finishEffect();

    /// The area the whole text keeps inside, in design units; on an axis where it is empty, the design
    /// area's extent holds.
    virtual void setArea(const Engine::Vector2& _topLeft, const Engine::Vector2& _bottomRight);
    /// The text's box as drawn now (left, top, right, bottom), laid out at its current size.
    void getBox(Engine::Vector2& _topLeft, Engine::Vector2& _bottomRight);

    Engine::Float getBaseMultiplier() const { return m_baseMultiplier; }
    const Engine::Vector2& getStartPosition() const { return m_startPosition; }

private:
    /// Places the text at _position on its path, shifted into its area.
    void place(const Engine::Vector2& _position);

    Engine::Float m_delay = 0.0f; // the whole flight, in seconds
    Engine::Float m_elapsed = 0.0f;
    Engine::Float m_range = 1.0f; // pixels risen over the flight
    Engine::Vector2 m_startPosition{};
    Engine::Float m_baseMultiplier = 1.0f;
    Engine::Float m_sizeblerDelay = 0.0f; // part of the flight spent swelling; 0: no swelling
    Engine::Float m_fadeDelay = 1.0f;     // the squared flight fraction after which the text fades
    Engine::Float m_sizebler = 1.0f;      // the swollen size is base x (1 + Sizebler)
    Engine::Vector2 m_areaTopLeft{};
    Engine::Vector2 m_areaBottomRight{};
};
