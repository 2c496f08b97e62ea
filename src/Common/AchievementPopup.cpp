/*
 * Runs the popup as a timeline driven by one clock: show() fills the fields and sets the clock to
 * zero, and process() adds the frame time and derives the position from it. Nothing is accumulated
 * in the position, so calling show() during a slide simply starts over.
 */
#include "src/Common/AchievementPopup.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Picture.h"
#include "src/Common/GameSounds.h"
#include "src/Common/LayoutNodes.h"
#include "src/Common/RunningLevel.h"

using namespace Engine;

cAchievementPopup::cAchievementPopup(cView*)
    : cBorder(nullptr), m_title(new cMultilineText(this)), m_text1(new cMultilineText(this)),
      m_text2(new cMultilineText(this)), m_icon(new cPicture(this))
{
    TRACE_BEGIN
    loadXML(cResourceManager::getInstance()->getXML("Achivments/AchievementsPopup.xml"));
    TRACE_END("cAchievementPopup::cAchievementPopup(cView* _parent)")
}

void cAchievementPopup::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBorder::loadXML(_xml);
    readAttribute(_xml, L"time_show", m_showTime);
    readAttribute(_xml, L"time_display", m_displayTime);
    readAttribute(_xml, L"time_showdown", m_hideTime);
    readAttribute(_xml, L"game_offset", m_gameOffset);
    readAttribute(_xml, L"hiding_offset", m_hidingOffset);
    loadChildInto(_xml, "FieldIcon", m_icon);
    loadChildInto(_xml, "FieldText1", m_text1);
    loadChildInto(_xml, "FieldText2", m_text2);
    loadChildInto(_xml, "FieldName", m_title);
    // Taken here, at loading, because process() overwrites the position every frame and the
    // resting place would be lost.
    m_basePosition = getPosition();
    // No offset in the layout means one panel height: a panel 80 high starts with its y 80 less
    // than at rest.
    if (m_hidingOffset.x == 0.0f && m_hidingOffset.y == 0.0f)
        m_hidingOffset = Vector2(0.0f, getSize().y);
    TRACE_END("void cAchievementPopup::loadXML(iXML* _xml)")
}

void cAchievementPopup::show(eAchievement _id)
{
    TRACE_BEGIN
    m_elapsed = 0.0f;
    sAchievement record;
    if (const cAchievementManager* manager = cAchievementManager::getInstance())
        record = manager->getAchievementInfo(_id);
    m_title->setText(record.caption, true);
    m_text1->setText(record.text, true);
    m_text2->setText(WString(), true);
    if (record.icon.empty())
        m_icon->clearPictures();
    else
        m_icon->setPicture(record.icon);
    cView::show();
    enable();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce("AchievementGet");
    TRACE_END("void cAchievementPopup::show(eAchievement _id)")
}

void cAchievementPopup::process()
{
    TRACE_BEGIN
    cBorder::process();
    m_elapsed += cTimer::getInstance()->getFrameTime();
    Vector2 rest = m_basePosition;
    if (const iRunningLevel* game = iRunningLevel::getInstance(); game && game->isLevelShown())
        rest = rest + m_gameOffset;
    const Float t = m_elapsed;
    if (t < m_showTime)
    {
        // Cubic slide-in, slow at first: with a show time of 1 second, at 0.5 s r is 0.5 and a is
        // 0.875, so 87.5% of the offset is still left. A show time of 0 never gets here, so it
        // causes no division by zero.
        const Float r = t / m_showTime;
        const Float a = 1.0f - r * r * r;
        setPosition(rest - m_hidingOffset * a);
    }
    else if (t <= m_showTime + m_displayTime)
        setPosition(rest);
    else
    {
        // Linear slide-out: with the default times 1, 3 and 0.16, a is 0.5 at 4.08 s and reaches 1
        // at 4.16 s, when the popup is hidden.
        const Float a = (t - m_showTime - m_displayTime) / m_hideTime;
        if (a < 1.0f)
            setPosition(rest - m_hidingOffset * a);
        else
        {
            hide();
            disable();
        }
    }
    TRACE_END("void cAchievementPopup::process()")
}
