#pragma once
#include "src/Game/Board/BasicCell.h"

#include "engine/UI/Picture.h"

/// The board's visible cell: a picture that is also a logical cell, with an optional overlay picture
/// (a child view) that fades in while the cell is highlighted and out again. The board loads one
/// prototype and copies it for every grid and spawn cell; cells die through the deferred deletion.
class cCell : public Engine::cPicture, public cBasicCell
{
public:
    cCell(Engine::cView* _parent, cCellTable* _table);
    /// Same look and flags, no links, column and row 0; the overlay is copied under the new cell.
    cCell(const cCell& _cell);
    ~cCell() noexcept(false) override;

    /// A screen vector as a cell direction: by quadrant on a diagonal board, otherwise by the dominant
    /// axis (ties go to the vertical one).
    static eCellDirection getDirection(const Engine::Vector2& _direction);

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    /// A factor from the board's fades: the alpha becomes _alpha x the alpha the cell loaded with, never
    /// above it; the overlay follows in the same way.
    void setAlpha(Engine::Float _alpha) override;

    virtual void highlight(const Engine::Bool& _value);
    virtual Engine::Bool isDark() const { return m_dark; }

    void release() override;
    cCell* getNeighborCell(const eCellDirection& _direction) const override;

    Engine::cPicture* getOverlay() const { return m_overlay; }

private:
    Engine::Float m_baseAlpha = 1.0f;
    Engine::cPicture* m_overlay = nullptr; // child view
    Engine::Bool m_dark = false;
    Engine::Float m_overlayAlpha = 1.0f;
    Engine::Float m_showTime = 0.1f;  // seconds for the overlay to fade in
    Engine::Float m_hideTime = 0.3f;  // seconds for the overlay to fade out
    Engine::Float m_fadeDirection = 0.0f; // +1 fading in, -1 fading out, 0 at rest
};
