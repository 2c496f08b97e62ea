#pragma once
#include "src/Game/Board/Items/Specials/DraggingItem.h"

#include <set>

/// Colour 1, level 2: destroyed, it sends a comet to every other valid item whose colour is in its set,
/// and those go half a second later. At upgrade 0 it is a joker in lines and its set holds the colours
/// of its match; upgraded it never joins a line, and any swap records the partner's colour, with which
/// it then matches alone.
class cUltraItem : public cDraggingItem
{
public:
    explicit cUltraItem(Engine::cView* _parent = nullptr) : cDraggingItem(_parent) {}
    /// The colour set and the swap colour; the comet effect time stays the prototype's.
    cUltraItem(const cUltraItem& _source);

    /// The dragging item's keys, then "CometeEffectTime".
    void loadXML(Engine::iXML* _xml) override;
    void checkTutorialShow() override;
    Engine::Bool interchange(cItem& _other) override;
    void interchangedBy(cItem& _initiator) override;
    cItem* clone() const override { return new cUltraItem(*this); }
    void reshowTutorial() override;
    void destroy() override;
    void matchAnalyze(cBasicMatch* _match) override;
    Engine::Bool checkMatch(cBasicMatch* _match) override;
    Engine::UInt continueMatch(const eCellDirection& _direction, cBasicItem* _from, cMatchGraph& _graph) override;

    /// The comets to every valid item of the colour set, the ultra itself left out.
    void destroyOthers();

    const std::set<eItemColor>& getColors() const { return m_colors; }
    const eItemColor& getSwapColor() const { return m_swapColor; }
    const Engine::Float& getCometEffectTime() const { return m_cometEffectTime; }

private:
    /// The joker's line test: each direction in the colour of the neighbour there.
    Engine::Bool checkLines(cBasicMatch* _match);

    std::set<eItemColor> m_colors;
    eItemColor m_swapColor = AnyColor;
    Engine::Float m_cometEffectTime = 0.0f; // read from the prototype's file; nothing uses it
};
