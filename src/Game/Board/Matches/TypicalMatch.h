#pragma once
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Types.h"

#include <set>

class cItem;

namespace Engine
{
class iXML;
}

/// The ordinary match: same-colour lines that a swap or a fall lined up. It clears its items as a wave
/// that starts at the main item and spreads along the graph's arcs one layer per step, so the whole
/// match goes within MatchTime; on the way it picks the item of a long match that levels up, plays the
/// wave, core and burst effects and the matching sound, and at the end fires the lightning or bomb of a
/// long or shaped match. Copied from a prototype per colour; deletes itself at the end of match.
class cTypicalMatch : public cBasicMatch
{
public:
    cTypicalMatch() = default;
    cTypicalMatch(const cTypicalMatch& _source);
    ~cTypicalMatch() noexcept(false) override = default;

    Engine::Vector2 getMainPoint() const override;
    /// Every item idle; an empty match is ready.
    Engine::Bool isReady() const override;
    void analyze() override;
    void match() override;
    /// "MatchTime", "CoreCount" and "CoreRandom"; an absent attribute keeps the value.
    virtual void loadXML(Engine::iXML* _xml);

    static void eachBusyEnable(NODE_TYPE* _item);
    static void eachBusyDisable(NODE_TYPE* _item);

    const Engine::Float& getMatchTime() const { return m_match_time; }
    const Engine::UInt& getCoreCount() const { return m_core_count; }
    const Engine::Bool& getCoreRandom() const { return m_core_random; }

private:
    /// Gives the level-up to the highest item of a long match the player made.
    void chooseUpgrade();
    /// The number of layers from the main item outwards.
    Engine::UInt countLayers();
    /// The wave's effects and the item's scheduled match for every item of the next layer.
    void processLayer(Engine::UInt _comboCount, Engine::Float _step);
    void throwCores(cItem* _from, cItem* _to, Engine::Float _angle);
    void fireSpecialAction(Engine::UInt _comboCount);
    void sendDust();
    void clearSearchBits();

    std::set<cItem*> m_frontier; // ordered by address
    Engine::Float m_match_time = 1.4f;
    Engine::Float m_delay = 0.0f;
    Engine::UInt m_core_count = 1;
    Engine::Bool m_core_random = false;
};
