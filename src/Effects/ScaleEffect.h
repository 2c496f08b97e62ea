#pragma once
#include "src/Common/Callback.h"

#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

namespace Engine
{
class iXML;
}

/// A beam: a textured strip from the effect's position along its angle that grows out to XSize,
/// holds, then withdraws from its root towards its tip and discards itself. The picture's height is
/// the beam's thickness.
class cScaleEffect : public Engine::cPicture
{
public:
    explicit cScaleEffect(Engine::cView* _parent);
    cScaleEffect(const cScaleEffect& _source);

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    virtual Engine::Float& getDelay() { return m_delay; }
    virtual void setDelay(const Engine::Float& _delay) { m_delay = _delay; }
    virtual Engine::Float& getDeathDelay() { return m_deathDelay; }
    virtual void setDeathDelay(const Engine::Float& _delay) { m_deathDelay = _delay; }
    virtual Engine::Float& getLength() { return m_length; }
    virtual void setLength(const Engine::Float& _length) { m_length = _length; }
    virtual Engine::Float& getDeathLength() { return m_deathLength; }
    virtual void setDeathLength(const Engine::Float& _length) { m_deathLength = _length; }
    virtual Engine::Float& getScale() { return m_scale; }
    virtual void setScale(const Engine::Float& _scale);
    virtual Engine::Float& getDeathScale() { return m_deathScale; }
    virtual void setDeathScale(const Engine::Float& _scale);
    virtual void setXSize(const Engine::Float& _xSize) { m_xSize = _xSize; }
    const Engine::Float& getXSize() const { return m_xSize; }
    /// Shows the empty beam and starts its timing; the callback comes once, when it finishes.
    virtual void startEffect(fCallback _callback, void* _data);
    virtual void finishEffect();

protected:
    /// The strip from d x XSize to g x XSize along the angle, showing the end of the frame that
    /// finishes at its right texture edge; computed from the state only, nothing is stored back.
    void makeSprite(Engine::sSprite& _sprite, Engine::UInt _frame, Engine::Float _alpha) override;

private:
    Engine::Float m_xSize = 0.0f; // pixels along the local x axis
    fCallback m_callback = nullptr;
    void* m_data = nullptr; // not owned
    Engine::Bool m_playAnimationAfter = false;
    Engine::Float m_delay = 0.0f;      // seconds from the start to the growth
    Engine::Float m_deathDelay = 0.0f; // seconds from the first growth frame to the death phase
    Engine::Float m_delayLeft = 0.0f;
    Engine::Float m_deathDelayLeft = 0.0f;
    Engine::Float m_growthTime = 0.0f;
    Engine::Float m_length = 1.0f; // seconds of growth
    Engine::Float m_deathTime = 0.0f;
    Engine::Float m_deathLength = 1.0f; // seconds of the death phase
    Engine::Float m_scale = 0.0f;       // the tip, as a fraction of XSize
    Engine::Float m_deathScale = 0.0f;  // the tail, as a fraction of XSize
};
