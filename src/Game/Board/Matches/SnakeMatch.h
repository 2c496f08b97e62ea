#pragma once
#include "src/Game/Board/Matches/BasicMatch.h"

#include "engine/base/Types.h"
#include "engine/UI/Registry.h"

#include <set>

class cItem;

namespace Engine
{
class iXML;
}

/// What the two snakes' matches share: the snake that made the match and its colour's upgrade, the
/// snake's position as the main point, the colour taken from the snake, the flags a meal starts with
/// and the bursts along the chain. The snake fills the graph with its chain in order, each item joined
/// to the next by an arc; the first item is the main item.
class cSnakeMatch : public cBasicMatch
{
public:
    cSnakeMatch() = default;
    /// The snake, its upgrade and the settings; an empty frontier.
    cSnakeMatch(const cSnakeMatch& _source);
    ~cSnakeMatch() noexcept(false) override = default;

    Engine::Vector2 getMainPoint() const override;
    /// The snake's colour, every node matched; no corner or colour set is worked out.
    void analyze() override;
    /// Every node no longer busy, then the ordinary cancel; the snake's own flags stay.
    void cancel() override;

    virtual void setSnake(cItem* _snake) { m_snake = _snake; }
    virtual void setSnakeUpgrade(const Engine::UInt& _upgrade) { m_snake_upgrade = _upgrade; }
    virtual void loadXML(Engine::iXML* _xml) = 0;

    cItem* getSnake() const { return m_snake; }
    const Engine::UInt& getSnakeUpgrade() const { return m_snake_upgrade; }

protected:
    /// Flags every node matched, matching and busy, records the longest snake chain and answers the
    /// combo count the match's items score with.
    Engine::UInt beginMeal();
    /// The burst "SimpleMatch" + the snake's colour at _position, after _delay; none without the effect.
    void burst(const Engine::Vector2& _position, Engine::Float _delay) const;
    using LAYER = std::set<cItem*, Engine::UI::sViewOrder>;
    /// Takes the frontier out and puts the next item along the chain of each into it.
    LAYER takeLayer();

    cItem* m_snake = nullptr; // not owned
    Engine::UInt m_snake_upgrade = 0;
    LAYER m_frontier; // the items processed next; in creation order, so that runs replay alike
};
