#pragma once
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/base/Types.h"
#include "engine/files/XML.h"
#include "engine/UI/View.h"

#include <type_traits>
#include <vector>

/// A drawable control whose placement follows a frame table: its owner picks the group (for a prize,
/// the orientation of the ball under it) and the frame (the owner's animation frame), and the control
/// shows or hides itself and stands at its base position and depth moved by that frame's offsets. The
/// table comes from the children "Group0", "Group1", ... of the control's own node.
template <class _BaseClass> class cFramedEffect : public _BaseClass
{
public:
    struct sFrame
    {
        Engine::Bool visible = true;
        Engine::Vector2 offset{};
        Engine::Float deepOffset = 1.0f;
    };

    explicit cFramedEffect(Engine::cView* _parent)
        requires std::is_constructible_v<_BaseClass, Engine::cView*>
        : _BaseClass(_parent)
    {
    }
    /// The particle control, which also takes its particle file: none.
    explicit cFramedEffect(Engine::cView* _parent)
        requires(!std::is_constructible_v<_BaseClass, Engine::cView*>)
        : _BaseClass(_parent, Engine::String())
    {
    }
    /// The table and the current group and frame; the base position starts again at (0, 0) and the
    /// base depth is the owner's to set.
    cFramedEffect(const cFramedEffect& _source)
        : _BaseClass(_source), m_group(_source.m_group), m_groups(_source.m_groups), m_frame(_source.m_frame)
    {
    }
    ~cFramedEffect() noexcept(false) override = default;

    /// The base keys, then the frame table; ends on group 0, frame 0, so a loaded "position" gives way
    /// to the frame placement.
    void loadXML(Engine::iXML* _xml) override
    {
        // A loaded "position" places the control, not the base its owner moves it from.
        const Engine::Vector2 basePosition = m_basePosition;
        _BaseClass::loadXML(_xml);
        m_basePosition = basePosition;
        m_baseDeep = _BaseClass::getDeep();
        for (Engine::UInt g = 0; g < _xml->getChildCount(); ++g)
        {
            Engine::iXML* group = nullptr;
            if (!_xml->get("Group" + Engine::toString(g), group))
                break;
            std::vector<sFrame> frames;
            for (Engine::UInt i = 0; i < group->getChildCount(); ++i)
            {
                Engine::iXML* node = nullptr;
                if (!group->get(i, node))
                    break;
                sFrame frame;
                Engine::readAttribute(node, L"Offset", frame.offset);
                Engine::readAttribute(node, L"Visible", frame.visible);
                Engine::readAttribute(node, L"DeepOffset", frame.deepOffset);
                frames.push_back(frame);
            }
            m_groups.push_back(std::move(frames));
        }
        setGroup(0);
        setEffectFrame(0);
    }
    void setPosition(const Engine::Vector2& _position) override
    {
        m_basePosition = _position;
        _BaseClass::setPosition(_position + getFrameOffset());
    }
    void setDeep(Engine::Float _deep) override
    {
        m_baseDeep = _deep;
        _BaseClass::setDeep(_deep + getFrameDeepOffset());
    }

    /// A frame past the current group's end is frame 0.
    virtual void setEffectFrame(const Engine::UInt& _frame)
    {
        if (m_group >= m_groups.size())
            m_group = 0;
        m_frame = m_group < m_groups.size() && _frame < m_groups[m_group].size() ? _frame : 0;
        if (isFrameVisible())
            Engine::cView::show();
        else
            Engine::cView::hide();
        _BaseClass::setPosition(m_basePosition + getFrameOffset());
        _BaseClass::setDeep(m_baseDeep + getFrameDeepOffset());
    }
    virtual Engine::UInt getEffectFrame() const { return m_frame; }
    /// A group past the table's end is group 0; the current frame is placed again in it.
    virtual void setGroup(const Engine::UInt _group)
    {
        m_group = _group < m_groups.size() ? _group : 0;
        setEffectFrame(m_frame);
    }
    virtual const Engine::UInt& getGroup() const { return m_group; }

    /// A missing frame (no table, or an index past the end) is hidden, in place and at the base depth.
    Engine::Bool isFrameVisible() const { return current() ? current()->visible : false; }
    Engine::Vector2 getFrameOffset() const { return current() ? current()->offset : Engine::Vector2{}; }
    Engine::Float getFrameDeepOffset() const { return current() ? current()->deepOffset : 0.0f; }

    const std::vector<std::vector<sFrame>>& getGroups() const { return m_groups; }
    const Engine::Vector2& getBasePosition() const { return m_basePosition; }
    Engine::Float getBaseDeep() const { return m_baseDeep; }

private:
    const sFrame* current() const
    {
        if (m_group >= m_groups.size() || m_frame >= m_groups[m_group].size())
            return nullptr;
        return &m_groups[m_group][m_frame];
    }

    Engine::UInt m_group = 0;
    std::vector<std::vector<sFrame>> m_groups;
    Engine::UInt m_frame = 0;
    Engine::Float m_baseDeep = 0.0f;
    Engine::Vector2 m_basePosition{};
};
