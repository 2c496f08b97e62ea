#pragma once
#include "engine/UI/Picture.h"

namespace Engine
{
/// A picture cut from one side in proportion to current / maximum, with an optional lid riding on the
/// moving edge.
class cProgressFloat : public cPicture
{
public:
    explicit cProgressFloat(cView* _parent = nullptr);

    void loadXML(iXML* _xml) override;
    /// Rebuilds at once after the owner changed the values, and moves the lid onto the new edge.
    void progressChanged();

    UInt getSide() const { return m_side; }
    void setSide(UInt _side) { m_side = _side; }
    cPicture* getLid() const { return m_lid; }

    Float maximum = 100.0f;
    Float current = 0.0f; // clamped into [0, maximum] when the picture is rebuilt

protected:
    void makeTransform() override;

private:
    UInt m_side = 2;            // the edge that moves: 0 left, 1 right, 2 top, 3 bottom; others cut nothing
    cPicture* m_lid = nullptr;  // a child: the tree deletes it
};

/// A pie slice of its texture whose opening is the fraction, drawn as a triangle fan, with optional
/// shadow and corner pictures at its two straight edges.
class cProgressRadial : public cControl
{
public:
    explicit cProgressRadial(cView* _parent = nullptr);

    void loadXML(iXML* _xml) override;
    void setDeep(Float _deep) override;

    Float getProgress() const { return m_progress; }
    void setProgress(Float _progress) { assign(m_progress, _progress); }
    Bool getClockwise() const { return m_clockwise; }
    void setClockwise(Bool _clockwise) { assign(m_clockwise, _clockwise); }
    Bool getIncrease() const { return m_increase; }
    void setIncrease(Bool _increase) { assign(m_increase, _increase); }
    UInt getSides() const { return m_sides; }
    void setSides(UInt _sides) { assign(m_sides, _sides); }

    cPicture* ShadowBegin = nullptr; // children: the tree deletes them
    cPicture* ShadowEnd = nullptr;
    cPicture* CornerBegin = nullptr;
    cPicture* CornerEnd = nullptr;

protected:
    void makeElement(sElement& _element, UInt _frame, Float _alpha) override;

private:
    Float m_progress = 0.0f;
    Float m_angleOffset = 0.0f; // degrees; 0 is straight up
    Bool m_clockwise = false;
    Bool m_increase = false;
    UInt m_sides = 16;
};
} // namespace Engine
