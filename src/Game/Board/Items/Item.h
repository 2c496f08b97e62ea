#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

/// A board item on screen. For now only the part the effects reach: its block kind, the reservation
/// by a flying key and the shake of a blast.
// Waits for the board-item issues: the model, the cell, matching and the rest of the item.
class cItem : public Engine::cPicture
{
public:
    explicit cItem(Engine::cView* _parent = nullptr);
    cItem(const cItem& _source);
    ~cItem() noexcept(false) override;

    void process() override;

    /// 0 free, 1 locked, 2 and 3 bound, 4 blocked.
    Engine::UInt getBlock() const { return m_block; }
    Engine::Bool isReserved() const { return m_reserved; }
    void setReserved(Engine::Bool _reserved) { m_reserved = _reserved; }
    virtual Engine::Bool isIdle() const;
    Engine::Bool isShaking() const { return m_shaking; }

    /// Pushes the item along _offset and back on a half sine over _time seconds, after _delay; a
    /// shaking item starts over from the same rest position, a busy one ignores the call.
    virtual void shake(const Engine::Vector2& _offset, const Engine::Float& _time, const Engine::Float& _delay);

protected:
    Engine::UInt m_block = 0;

private:
    void shakeProc();
    void shakeEnd();

    Engine::Bool m_reserved = false;
    Engine::Bool m_shaking = false;
    Engine::Vector2 m_shakeRest{};
    Engine::Vector2 m_shakeOffset{};
    Engine::Float m_shakeTime = 0.0f;
    Engine::Float m_shakeDelay = 0.0f;
    Engine::Float m_shakeElapsed = 0.0f;
};
