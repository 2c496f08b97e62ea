/*
 * Announces a new element or upgrade by showing one medal picture with its caption out of those in
 * the layout. The constructor loads the layout at once, and the medal is chosen there, either by
 * the given colour or through the table of acts. After that the panel only waits for its delay to
 * pass and shows itself. It ends through retire.
 */
#include "src/Shop/UnlockUpgradePanel.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextLine.h"
#include "src/Common/LayoutNodes.h"

using namespace Engine;

cUnlockUpgradePanel::cUnlockUpgradePanel(const char* _layout, UInt _colour, Int _act)
    : cYesNo(nullptr, _layout), m_colour(_colour), m_caption(nullptr), m_actTitle(nullptr), m_act(_act)
{
    TRACE_BEGIN
    m_caption = new cMultilineText(this);
    // Both texts must exist before loadXML, which fills and hides them.
    m_actTitle = new cTextLine(this);
    if (_layout && *_layout)
        loadXML(cResourceManager::getInstance()->getXML(_layout));
    TRACE_END("cUnlockUpgradePanel::cUnlockUpgradePanel(const char* _layout, UInt _colour, Int _act)")
}

cUnlockUpgradePanel::~cUnlockUpgradePanel() noexcept(false) = default;

void cUnlockUpgradePanel::retire()
{
    TRACE_BEGIN
    releaseInstance();
    DISCARD(this);
    TRACE_END("void cUnlockUpgradePanel::retire()")
}

void cUnlockUpgradePanel::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    iXML* node = nullptr;
    if (_xml->get("Caption", node) && node)
        m_caption->loadXML(node);
    m_caption->hide();
    if (_xml->get("ActTitle", node) && node)
        m_actTitle->loadXML(node);
    m_actTitle->hide();
    // A new element comes with the act after the one just ended.
    if (m_act >= 1)
    {
        // Act 2 gives "Act 2 complete!" in the default text; act 0 and the upgrade panel's -1
        // leave the title hidden.
        WString title = tableText(L"ActComplete", L"Act %1 complete!");
        replaceAll(title, L"%1", toWString(m_act));
        m_actTitle->setText(title);
        m_actTitle->show();
    }
    iXML* acts = nullptr;
    if (_xml->get("ActsMedal", acts) && acts)
    {
        const UInt count = acts->getChildCount();
        for (UInt i = 0; i < count; ++i)
            if (acts->get("Act" + toString(i), node) && node)
            {
                UInt colour = NoColour;
                readAttribute(node, L"medalColor", colour);
                // The position in this list serves as the act number, so the layout's entries have
                // to run from Act0 without gaps.
                m_actColours.push_back(colour);
            }
    }
    // With -1 the colour given to the constructor stands.
    if (m_act != -1)
    {
        // An act the table does not know shows no medal rather than reading past the table.
        if (m_act >= 0 && static_cast<std::size_t>(m_act) < m_actColours.size())
            m_colour = m_actColours[m_act];
        else
        {
            logToSyslog("Unlock panel: no medal for act " + toString(m_act));
            m_colour = NoColour;
        }
    }
    iXML* pictures = nullptr;
    if (_xml->get("MedalPictures", pictures) && pictures)
        for (UInt i = 0; pictures->get(i, node); ++i)
        {
            auto* picture = new cPicture(this);
            picture->loadXML(node);
            if (i == m_colour)
            {
                picture->show();
                WString caption = (*node)[L"CaptionText"];
                // The layout holds a key for the caption; without a string manager the key itself
                // is shown.
                if (const cStringManager* strings = cStringManager::getInstance())
                    caption = strings->getString(caption);
                m_caption->setText(caption, true);
                m_caption->show();
            }
            else
                picture->hide();
            m_medals.push_back(picture);
        }
    TRACE_END("void cUnlockUpgradePanel::loadXML(iXML* _xml)")
}

void cUnlockUpgradePanel::absoluteProcess()
{
    TRACE_BEGIN
    cYesNo::absoluteProcess();
    if (!m_waiting)
        return;
    if (m_delay > 0.0f)
    {
        m_delay -= cTimer::getInstance()->getFrameTime();
        return;
    }
    {
        m_delay = 0.0f;
        // Cleared so that the panel is shown once and not again on each frame.
        m_waiting = false;
        showTransparently();
    }
    TRACE_END("void cUnlockUpgradePanel::absoluteProcess()")
}
