#pragma once
#include "src/Game/Board/Matches/SnakeMatch.h"

#include "engine/base/Types.h"

/// The fire snake's match: the dragon eats its chain, the items going one after the other with a burst
/// in the snake's colour within MatchTime; the snake leaves its cell at once and ends in the cell of the
/// last item eaten, where it goes last. A long chain levels the snake up, and an upgraded snake colour
/// ends the meal with a bomb blast. Made from the "DragonMatch" prototype; deletes itself at the end of
/// match.
class cDragonMatch : public cSnakeMatch
{
public:
    cDragonMatch() = default;
    cDragonMatch(const cDragonMatch& _source);
    ~cDragonMatch() noexcept(false) override = default;

    void match() override;
    /// The match's graph becomes a copy of _body.
    virtual void setBodyMatch(const cMatchGraph& _body);
    /// "MatchTime"; an absent or empty attribute keeps the value.
    void loadXML(Engine::iXML* _xml) override;

    const Engine::Float& getMatchTime() const { return m_match_time; }

private:
    /// The snake ends its meal in the cell of _last, the last item eaten.
    void finishMeal(cItem* _last, Engine::UInt _combo);

    Engine::Float m_match_time = 1.0f; // seconds the whole meal takes
    Engine::Float m_delay = 0.0f;      // of the layer being processed
};
