#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Button.h"

namespace Engine
{
/// Where a value lies between min and max, as a fraction (outside 0..1 beyond the ends). With max
/// equal to min there is no range to lie in: 0, so the knob rests at the min end.
Float sliderFraction(Float _value, Float _min, Float _max);
/// The value at coordinate _t of a track from _lo to _hi (clamped to the track). A track without
/// length or a range without width gives the minimum.
Float sliderValueAt(Float _t, Float _lo, Float _hi, Float _min, Float _max);

/// A horizontal or vertical track with a draggable knob that sets a value between a minimum and a
/// maximum. Track and knob are buttons: pressing either starts a drag, releasing (wherever the cursor
/// is) ends it, and while it lasts the value follows the cursor along the track; a press on the track
/// moves the knob to it at once. Callers may write
/// the value themselves and then call placeSlider.
class cScrollBox : public cButton
{
public:
    using fOnChange = void (*)(cView*, Float);
    using fOnDrag = void (*)(cView*, Bool);

    /// The knob.
    class cSlider : public cButton
    {
    public:
        explicit cSlider(cScrollBox* _box) : cButton(_box) {}

        void hid() override;
        void unclicked() override;
        void clicked() override;

    private:
        /// Null while the box is being destroyed.
        cScrollBox* box() const { return dynamic_cast<cScrollBox*>(getParent()); }
    };

    explicit cScrollBox(cView* _parent = nullptr);

    /// Follows the cursor while dragging; runs instead of the buttons' own per-frame step.
    void process() override;
    void loadXML(iXML* _xml) override;
    void unclicked() override;
    void clicked() override;

    virtual fOnDrag& getOnDrag() { return m_onDrag; }
    virtual void setOnDrag(fOnDrag _callback) { m_onDrag = _callback; }
    virtual fOnChange& getOnChange() { return m_onChange; }
    virtual void setOnChange(fOnChange _callback) { m_onChange = _callback; }

    /// Puts the knob where the value lies on the track (beyond its ends for values outside the range).
    void placeSlider();
    cSlider* getSlider() const { return m_slider; }
    Bool isDragging() const { return m_dragging; }

    Int m_layout = 0; // 0 horizontal, 1 vertical, other values a fixed knob
    Float m_max = 0.0f;
    Float m_min = 0.0f;
    Float m_value = 0.0f;

private:
    /// Sets the value where the cursor lies along the track.
    void followCursor();
    void startDrag();
    void endDrag();

    cSlider* m_slider; // a child: the tree deletes it
    Bool m_dragging = false;
    fOnChange m_onChange = nullptr;
    fOnDrag m_onDrag = nullptr;
};
} // namespace Engine
