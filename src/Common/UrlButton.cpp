/*
 * Installs a fixed click handler on a text button and chains the owner's callback behind it, with
 * the address and the clicked label taken from the layout.
 */
#include "src/Common/UrlButton.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"

using namespace Engine;

cUrlButton::cUrlButton(cView* _parent) : cTextAnimButton(_parent)
{
    // The qualified call reaches the base's slot; this class's own setOnClick would store the
    // handler as the further click, and onClick would then call itself.
    cTextAnimButton::setOnClick(&cUrlButton::onClick);
}

void cUrlButton::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cTextAnimButton::loadXML(_xml);
    m_url = (*_xml)[L"url"];
    m_clicked = (*_xml)[L"StringClicked"];
    if (const cStringManager* strings = cStringManager::getInstance())
    {
        m_url = strings->getString(m_url);
        // An empty label skips the lookup, so it stays empty and onClick leaves the text alone.
        if (!m_clicked.empty())
            m_clicked = strings->getString(m_clicked);
    }
    TRACE_END("void cUrlButton::loadXML(iXML* _xml)")
}

void cUrlButton::onClick(cView* _self)
{
    TRACE_BEGIN
    cUrlButton* button = dynamic_cast<cUrlButton*>(_self);
    if (!button)
        return;
    if (!button->m_url.empty())
        logToSyslog("Open url: " + toNarrow(button->m_url));
    if (!button->m_clicked.empty())
        button->setText(button->m_clicked);
    // Runs last, so a label set by the owner's callback is not overwritten by the clicked label.
    if (button->m_furtherClick)
        button->m_furtherClick(button);
    TRACE_END("void cUrlButton::onClick(cView* _self)")
}
