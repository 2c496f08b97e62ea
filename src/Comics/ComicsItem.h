#pragma once
#include "engine/base/Math.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "engine/files/XML.h"
#include "engine/UI/Picture.h"

#include <cmath>
#include <vector>

namespace Engine
{
class cPyroEffect;
}

/// A comic scene's element of the control T with its timing: it comes into view at a time of its scene
/// ("TimeShow"), fades in ("SpeedShowing", alpha per second), stays for "TimeShowing" seconds counted
/// from its coming into view (0: until the scene ends), then fades out ("SpeedHiding"; 0 vanishes
/// within a frame) and ends hidden and disabled. The comics player makes it come into view.
template <class T> class cComicsItem : public T
{
public:
    explicit cComicsItem(Engine::cView* _parent) : T(_parent) {}

    void loadXML(Engine::iXML* _xml) override
    {
        TRACE_BEGIN
        T::loadXML(_xml);
        loadTiming(_xml);
        TRACE_END("void cComicsItem::loadXML(iXML* _xml)")
    }

    void process() override
    {
        TRACE_BEGIN
        T::process();
        if (!this->isShown() || !this->isEnabled() || !m_active)
            return;
        const Engine::Float dt = Engine::cTimer::getInstance()->getFrameTime();
        if (m_alphaSpeed != 0.0f)
        {
            Engine::Float alpha = this->getAlpha() + dt * m_alphaSpeed;
            if (alpha >= 1.0f)
            {
                alpha = 1.0f;
                m_alphaSpeed = 0.0f;
            }
            else if (alpha <= 0.0f)
            {
                alpha = 0.0f;
                m_alphaSpeed = 0.0f;
                this->hide();
                this->disable();
            }
            this->setAlpha(alpha);
        }
        if (m_timeShowing > 0.0f)
        {
            m_timeShowing -= dt;
            if (m_timeShowing <= 0.0f)
                beginHiding();
        }
        TRACE_END("void cComicsItem::process()")
    }

    /// Comes into view: fades in when it has a show time and a showing speed, else shows at once.
    void comeIntoView()
    {
        TRACE_BEGIN
        if (m_timeShow > 0.0f && m_speedShowing > 0.0f)
        {
            this->setAlpha(0.0f);
            m_alphaSpeed = m_speedShowing;
        }
        m_active = true;
        this->show();
        this->enable();
        TRACE_END("void cComicsItem::comeIntoView()")
    }

    Engine::Float getTimeShow() const { return m_timeShow; }
    Engine::Float getTimeShowing() const { return m_timeShowing; }
    Engine::Float getSpeedShowing() const { return m_speedShowing; }
    Engine::Float getSpeedHiding() const { return m_speedHiding; }
    Engine::Float getAlphaSpeed() const { return m_alphaSpeed; }
    Engine::Bool isActive() const { return m_active; }

protected:
    void loadTiming(Engine::iXML* _xml)
    {
        Engine::readAttribute(_xml, L"TimeShow", m_timeShow);
        Engine::readAttribute(_xml, L"TimeShowing", m_timeShowing);
        Engine::readAttribute(_xml, L"SpeedShowing", m_speedShowing);
        Engine::readAttribute(_xml, L"SpeedHiding", m_speedHiding);
        m_speedShowing = std::fabs(m_speedShowing);
        m_speedHiding = -std::fabs(m_speedHiding);
    }
    /// The fade-out starts; a hiding speed of 0 empties the alpha within one frame.
    void beginHiding()
    {
        m_alphaSpeed = m_speedHiding < 0.0f ? m_speedHiding : -10000.0f;
        m_timeShowing = 0.0f;
    }

private:
    Engine::Float m_timeShow = 0.0f;
    Engine::Float m_timeShowing = 0.0f;
    Engine::Float m_speedShowing = 0.0f;
    Engine::Float m_speedHiding = 0.0f;
    Engine::Float m_alphaSpeed = 0.0f;
    Engine::Bool m_active = false;
};

/// A comic's picture that carries particle effects, each at its own offset from the picture, and
/// remembers its layout's position, scale and size, from which the scene camera moves and scales it.
class cComicsPicture : public Engine::cPicture
{
public:
    struct sEffect
    {
        Engine::cPyroEffect* effect; // a child view: the tree owns it
        Engine::Vector2 offset;
    };

    explicit cComicsPicture(Engine::cView* _parent) : Engine::cPicture(_parent) {}
    ~cComicsPicture() noexcept(false) override;

    /// The picture's keys, "Resize" and the effects of "Effects"; then records the base values.
    void loadXML(Engine::iXML* _xml) override;

    virtual Engine::Bool& getResize() { return m_resize; }
    virtual void setResize(Engine::Bool _resize) { m_resize = _resize; }

    const Engine::Vector2& getBasePosition() const { return m_basePosition; }
    const Engine::Vector3& getBaseScale() const { return m_baseScale; }
    const Engine::Vector2& getBaseSize() const { return m_baseSize; }
    const std::vector<sEffect>& getEffects() const { return m_effects; }

private:
    Engine::Vector2 m_basePosition{};
    Engine::Vector3 m_baseScale{1.0f, 1.0f, 1.0f};
    Engine::Vector2 m_baseSize{};
    Engine::Bool m_resize = false;
    std::vector<sEffect> m_effects;
};
