#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Border.h"

#include <algorithm>

namespace Engine
{
class cProgressRadial;
class cPyroEffect;
class cTextLine;
class iFile;
} // namespace Engine

/// The level's step budget against its bronze, silver and gold marks, drawn as three rings (bronze from
/// 0 to the bronze mark, silver up to the silver mark, gold up to the gold mark) with the steps left in
/// the current band as text and a flare riding on the rings' edge. It never counts by itself: the level
/// takes a step per move and the buy offers add to it. The budget may go below zero.
class cTimeBar : public Engine::cBorder
{
public:
    /// The largest budget, either way, that a save may hold: 2^24, the last whole number a float counts
    /// down one by one. No level's marks nor the steps a player can buy come near it.
    static constexpr Engine::Float BudgetLimit = 16777216.0f;

    explicit cTimeBar(Engine::cView* _parent);
    ~cTimeBar() noexcept(false) override = default;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    virtual const Engine::Float& getGoldTime() const { return m_goldTime; }
    virtual void setGoldTime(const Engine::Float& _time) { m_goldTime = _time; }
    virtual const Engine::Float& getSilverTime() const { return m_silverTime; }
    virtual void setSilverTime(const Engine::Float& _time) { m_silverTime = _time; }
    virtual const Engine::Float& getBronzeTime() const { return m_bronzeTime; }
    virtual void setBronzeTime(const Engine::Float& _time) { m_bronzeTime = _time; }
    virtual const Engine::Float& getChangeTimeSpeed() const { return m_changeSpeed; }
    virtual void setChangeTimeSpeed(const Engine::Float& _speed) { m_changeSpeed = _speed; }
    /// The budget's record of the level save: 4 bytes, a little-endian float, with the steps still on their
    /// way in it; load refuses one that is not a finite number or lies beyond BudgetLimit.
    virtual void load(Engine::iFile* _file);
    virtual void save(Engine::iFile* _file);

    /// The budget and its display at once; a running change ends.
    void setTime(Engine::Float _time);
    /// Adds _time; at once, or as a run of the display at the change speed. A step that costs a sun says
    /// so over the dial.
    void appendTime(Engine::Float _time, Engine::Bool _immediately);
    /// Steps paid for and still flying to the bar: the save counts them at once, so that a purchase is never
    /// on disk without what it bought. A landing takes its steps back out (appendTime adds them).
    void addComingTime(Engine::Float _time)
    {
        m_coming = std::max(0.0f, m_coming + _time);
        m_bought += std::max(0.0f, _time);
    }
    /// A new level: nothing on its way, nothing bought.
    void clearComingTime() { m_coming = m_bought = 0.0f; }
    Engine::Float getComingTime() const { return m_coming; }
    /// Every step bought in this level, landed or not.
    Engine::Float getBoughtTime() const { return m_bought; }
    /// Draws _time: ring visibility and fills, the band's text and the flare.
    void setDisplayTime(Engine::Float _time);
    /// Places the flare at _angle degrees around the bar.
    void updateFlare(Engine::Float _angle);
    /// A one-shot ring flare at the bar (the start counter's beat).
    void circleFlare();
    /// The fill of the ring of the band the budget lies in; 0 while the display has not reached it.
    Engine::Float getTimePercentage() const;

    Engine::Float getTime() const { return m_time; }
    Engine::Float getDisplayTime() const { return m_displayTime; }
    Engine::Bool isChanging() const { return m_changing; }
    Engine::cProgressRadial* getGoldBar() const { return m_gold; }
    Engine::cProgressRadial* getSilverBar() const { return m_silver; }
    Engine::cProgressRadial* getBronzeBar() const { return m_bronze; }
    Engine::cTextLine* getTimeText() const { return m_text; }
    /// Under the count: the suns its steps keep ("for 3 suns" down to "no sun").
    Engine::cTextLine* getSunsText() const { return m_sunsText; }
    /// The suns the level would give with the budget at _time: 3 at or above the silver mark, 2 at or above
    /// bronze, 1 at or above 0.
    Engine::UInt sunsAt(Engine::Float _time) const;
    Engine::cPyroEffect* getFlare() const { return m_flare; }

private:
    void tellSunLost();

    Engine::cProgressRadial* m_gold; // children: the tree deletes them
    Engine::cProgressRadial* m_silver;
    Engine::cProgressRadial* m_bronze;
    Engine::cTextLine* m_text;
    Engine::cTextLine* m_sunsText;
    Engine::Float m_displayTime = 0.0f;
    Engine::Float m_time = 0.0f;
    Engine::Float m_coming = 0.0f; // bought, still flying
    Engine::Float m_bought = 0.0f; // bought in this level
    Engine::Float m_changeSpeed = 10.0f; // budget units per second
    Engine::Float m_bandValue = 0.0f;
    Engine::Float m_goldTime = 0.0f;
    Engine::Float m_silverTime = 0.0f;
    Engine::Float m_bronzeTime = 0.0f;
    Engine::cPyroEffect* m_flare = nullptr; // a child, may be absent
    Engine::Float m_flareRadius = 60.0f;
    Engine::Bool m_changing = false;
};
