#pragma once
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Button.h"
#include "engine/UI/TextLine.h"

#include <array>
#include <vector>

namespace Engine
{
/// A button with a text line on top. When the cursor hovers the button the text's glyphs spread
/// apart, alternately down and up, and glide back when the state changes again.
template <class _BaseClass> class cTextButtonT : public _BaseClass
{
public:
    /// The button's text: a text line that animates its glyphs and keeps a look per button state.
    class cBtnText : public cTextLine
    {
    public:
        explicit cBtnText(cView* _button) : cTextLine(_button) { m_stateColor.fill(getColor()); }

        void loadXML(iXML* _xml) override
        {
            TRACE_BEGIN
            cTextLine::loadXML(_xml);
            readAttribute(_xml, L"Offset", m_offset);
            readAttribute(_xml, L"Speed", m_speed);
            m_stateColor.fill(getColor());
            readAttribute(_xml, L"color_disabled", m_stateColor[0]);
            readAttribute(_xml, L"color_hover", m_stateColor[2]);
            readAttribute(_xml, L"color_pressed", m_stateColor[3]);
            readAttribute(_xml, L"offset", m_stateOffset[1]);
            m_stateOffset.fill(m_stateOffset[1]);
            readAttribute(_xml, L"offset_disabled", m_stateOffset[0]);
            readAttribute(_xml, L"offset_hover", m_stateOffset[2]);
            readAttribute(_xml, L"offset_pressed", m_stateOffset[3]);
            // Read again, so that a text without it takes state multipliers of 0.
            Float multiplier = 0.0f;
            readAttribute(_xml, L"Multiplier", multiplier);
            m_stateMultiplier.fill(multiplier);
            readAttribute(_xml, L"Multiplier_disabled", m_stateMultiplier[0]);
            readAttribute(_xml, L"Multiplier_hover", m_stateMultiplier[2]);
            readAttribute(_xml, L"Multiplier_pressed", m_stateMultiplier[3]);
            TRACE_END("void cTextButtonT::cBtnText::loadXML(iXML* _xml)")
        }

        /// Moves every glyph a step towards its target: spread apart or back at rest.
        void process() override
        {
            TRACE_BEGIN
            cTextLine::process();
            if (!m_animating)
                return;
            if (m_offset == 0.0f)
            {
                m_animating = false;
                return;
            }
            const Float step = m_speed * cTimer::getInstance()->getFrameTime();
            const std::vector<sSprite>& quads = getSprites();
            m_lift.resize(quads.size(), 0.0f);
            Bool moved = false;
            for (std::size_t i = 0; i < quads.size(); ++i)
            {
                const Float target = getPosition().y + (m_spread ? (i % 2 == 0 ? m_offset : -m_offset) : 0.0f);
                const Float centre = (quads[i].corners[1].position.y + quads[i].corners[2].position.y) / 2.0f;
                if (centre == target)
                    continue;
                moved = true;
                const Float direction = sign(target - centre);
                Float next = centre + step * direction;
                if (sign(target - next) != direction)
                    next = target; // reached or passed: lands exactly on it
                m_lift[i] += next - centre;
            }
            m_animating = moved;
            if (moved)
            {
                m_lifting = true;
                setDirty();
            }
            TRACE_END("void cTextButtonT::cBtnText::process()")
        }

        Bool m_spread = false;
        Float m_offset = 100.0f;
        Float m_speed = 200.0f;
        Bool m_animating = false;
        std::array<DXColor, 4> m_stateColor;
        std::array<Vector2, 4> m_stateOffset{};
        std::array<Float, 4> m_stateMultiplier{1.0f, 1.0f, 1.0f, 1.0f};

    protected:
        /// The glyphs at rest, lifted by the animation's offsets; any other rebuild puts them at rest.
        void makeSprites(std::vector<sSprite>& _sprites, UInt _frame, Float _alpha) override
        {
            cTextLine::makeSprites(_sprites, _frame, _alpha);
            if (!m_lifting)
                m_lift.assign(_sprites.size(), 0.0f);
            m_lifting = false;
            for (std::size_t i = 0; i < _sprites.size() && i < m_lift.size(); ++i)
                for (sCorner& corner : _sprites[i].corners)
                    corner.position.y += m_lift[i];
        }

    private:
        static Float sign(Float _value) { return _value > 0.0f ? 1.0f : (_value < 0.0f ? -1.0f : 0.0f); }

        std::vector<Float> m_lift; // each glyph's distance from its rest place
        Bool m_lifting = false;    // the next rebuild is the animation's own
    };

    explicit cTextButtonT(cView* _parent = nullptr) : _BaseClass(_parent), m_text(new cBtnText(this)) {}

    void loadXML(iXML* _xml) override
    {
        TRACE_BEGIN
        _BaseClass::loadXML(_xml);
        iXML* text = nullptr;
        if (_xml->get("Text", text) && text)
            m_text->loadXML(text);
        readAttribute(_xml, L"UseTextPosition", m_useTextPosition);
        if (!m_useTextPosition)
            m_text->setPosition(this->getPosition());
        m_text->setDeep(this->getDeep() + 1.0f);
        this->setDirty();
        TRACE_END("void cTextButtonT::loadXML(iXML* _xml)")
    }

    void setAlpha(Float _alpha) override
    {
        _BaseClass::setAlpha(_alpha);
        m_text->setAlpha(_alpha);
    }

    void setState(eButtonState _state) override
    {
        _BaseClass::setState(_state);
        if (_state == eButtonState::Hover)
            m_text->m_spread = true;
        else if (_state != eButtonState::Disabled && _state != eButtonState::Normal && _state != eButtonState::Pressed)
            return;
        else
            m_text->m_spread = false;
        m_text->m_animating = true;
    }

    /// An equal text changes nothing, so a running spread goes on undisturbed.
    void setText(const WString& _text)
    {
        if (_text != m_text->getText())
            m_text->setText(_text);
    }
    cBtnText* getText() const { return m_text; }
    Bool getUseTextPosition() const { return m_useTextPosition; }
    void setUseTextPosition(Bool _use) { m_useTextPosition = _use; }

protected:
    Bool m_useTextPosition = false;
    cBtnText* m_text; // a child: the tree deletes it
};

/// The labelled animated-frame button of the screens: its text takes a colour, an offset and a
/// multiplier per button state.
class cTextAnimButton : public cTextButtonT<cAnimButton>
{
public:
    explicit cTextAnimButton(cView* _parent = nullptr) : cTextButtonT<cAnimButton>(_parent) {}

    void setState(eButtonState _state) override;
};
} // namespace Engine
