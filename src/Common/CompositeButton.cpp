/*
 * Builds a button's back layers, captioned tags and text lines from one layout node, then serves
 * the tags and texts by index. Loading appends each tag and line to its vector as its node is met,
 * and that position is the index the owner uses afterwards. An index past the end is ignored when
 * writing and gives false or an empty string when reading.
 */
#include "src/Common/CompositeButton.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Border.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/TextLine.h"
#include "src/Common/LayoutNodes.h"

using namespace Engine;


// The caption is made here, not at load, so getCaption() has one even when the node holds no
// "Text".
cCompositeButton::cButtonTag::cButtonTag(cView* _parent) : cPicture(_parent), m_caption(new cMultilineText(this)) {}

void cCompositeButton::cButtonTag::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    iXML* text = nullptr;
    if (_xml->get("Text", text) && text)
        m_caption->loadXML(text);
    TRACE_END("void cCompositeButton::cButtonTag::loadXML(iXML* _xml)")
}

cCompositeButton::cCompositeButton(cView* _parent) : cAnimButton(_parent) {}

void cCompositeButton::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cAnimButton::loadXML(_xml);
    // "Background", "BackText", "BackMultitext" and "BackPyro" make the same layers as a screen's.
    UI::loadLayers(this, _xml, &m_backViews);
    forEachChildOf(_xml, "Tags",
              [this](iXML* _node)
              {
                  cButtonTag* tag = new cButtonTag(this);
                  tag->loadXML(_node);
                  m_tags.push_back(tag);
              });
    // Read before "Texts", because the step below tests it for each line.
    readAttribute(_xml, L"UseTextPosition", m_useTextPosition);
    forEachChildOf(_xml, "Texts",
              [this](iXML* _node)
              {
                  cTextLine* line = new cTextLine(this);
                  // Loaded first: the position and depth set below must win over what the load
                  // left.
                  line->loadXML(_node);
                  if (!m_useTextPosition)
                      line->setPosition(getPosition());
                  // Applied with or without UseTextPosition: a button at depth 5 puts its lines at
                  // 6.
                  line->setDeep(getDeep() + 1.0f);
                  m_texts.push_back(line);
              });
    setDirty();
    TRACE_END("void cCompositeButton::loadXML(iXML* _xml)")
}

Bool cCompositeButton::isTagVisible(const UInt& _index)
{
    return _index < m_tags.size() && m_tags[_index]->isVisible();
}

void cCompositeButton::visibleTag(const UInt& _tag_index, const Bool& _visible)
{
    TRACE_BEGIN
    if (_tag_index >= m_tags.size())
        return;
    if (_visible)
        m_tags[_tag_index]->show();
    else
        m_tags[_tag_index]->hide();
    TRACE_END("void cCompositeButton::visibleTag(const UInt& _tag_index, const Bool& _visible)")
}

void cCompositeButton::visibleAllTags(const Bool& _visible)
{
    // Goes through the virtual visibleTag(), so an override there sees each tag.
    TRACE_BEGIN
    for (UInt i = 0; i < m_tags.size(); ++i)
        visibleTag(i, _visible);
    TRACE_END("void cCompositeButton::visibleAllTags(const Bool& _visible)")
}

const WString cCompositeButton::getText(const UInt& _index)
{
    return _index < m_texts.size() ? m_texts[_index]->getText() : WString();
}

void cCompositeButton::setText(const UInt& _index, const WString& _text)
{
    TRACE_BEGIN
    if (_index < m_texts.size())
        m_texts[_index]->setText(_text);
    TRACE_END("void cCompositeButton::setText(const UInt& _index, const WString& _text)")
}
