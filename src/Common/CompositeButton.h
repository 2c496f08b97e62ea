#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Button.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Registry.h"

#include <vector>

namespace Engine
{
class cMultilineText;
class cTextLine;
} // namespace Engine

/// A frame button that builds, from its own layout node, decorative back layers, an indexed list of
/// text lines and an indexed list of tags (small pictures with a caption), so that one layout serves a
/// row of similar buttons whose owner fills the texts and shows the tags by index. The layers, tags and
/// texts do not follow the button's state; only the button's own frame does.
class cCompositeButton : public Engine::cAnimButton
{
public:
    /// A badge on the button: a picture with a caption.
    class cButtonTag : public Engine::cPicture
    {
    public:
        explicit cButtonTag(Engine::cView* _parent);
        ~cButtonTag() noexcept(false) override = default;

        void loadXML(Engine::iXML* _xml) override;

        Engine::cMultilineText* getCaption() const { return m_caption; }

    private:
        Engine::cMultilineText* m_caption; // a child: the tree deletes it
    };

    explicit cCompositeButton(Engine::cView* _parent = nullptr);
    ~cCompositeButton() noexcept(false) override = default;

    /// Adds to what a previous call built: call it once, right after construction.
    void loadXML(Engine::iXML* _xml) override;

    /// False for an index past the last tag.
    virtual Engine::Bool isTagVisible(const Engine::UInt& _index);
    virtual void visibleTag(const Engine::UInt& _tag_index, const Engine::Bool& _visible);
    virtual void visibleAllTags(const Engine::Bool& _visible);
    /// Empty for an index past the last text.
    virtual const Engine::WString getText(const Engine::UInt& _index);
    virtual void setText(const Engine::UInt& _index, const Engine::WString& _text);

    Engine::UInt getTagCount() const { return static_cast<Engine::UInt>(m_tags.size()); }
    Engine::UInt getTextCount() const { return static_cast<Engine::UInt>(m_texts.size()); }
    cButtonTag* getTag(Engine::UInt _index) const { return _index < m_tags.size() ? m_tags[_index] : nullptr; }
    Engine::cTextLine* getTextLine(Engine::UInt _index) const { return _index < m_texts.size() ? m_texts[_index] : nullptr; }
    const Engine::UI::VIEW_SET& getBackViews() const { return m_backViews; }

private:
    Engine::Bool m_useTextPosition = false;
    Engine::UI::VIEW_SET m_backViews; // children, recorded only
    std::vector<cButtonTag*> m_tags;  // children, in the order of their nodes
    std::vector<Engine::cTextLine*> m_texts;
};
