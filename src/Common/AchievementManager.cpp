#include "src/Common/AchievementManager.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"

using namespace Engine;

const std::array<String, ACHIEVEMENTS_COUNT> achievementIds = {
    "ACHIEVE_MATCH_X_ELEMENTS",
    "ACHIEVE_X_COMBO_MATCH",
    "ACHIEVE_MATCH_CATHED_ITEM_PER_ONE_MOVE",
    "ACHIEVE_MAKE_ALL_TOP_ELEMENTS_PER_LEVEL",
    "ACHIEVE_CRAZY_FROG",
    "ACHIEVE_USEFULL_BOMB",
    "ACHIEVE_UNLOCK_X_ELEMENTS",
    "ACHIEVE_PLAY_X_GOLD_GAMES",
    "ACHIEVE_UPGRADE_ALL",
    "ACHIEVE_GET_ALL_ACHIEVES",
    "ACHIEVE_COMPLETE_GAME",
};

namespace
{
const char* const FILE_NAME = "Achivments/Achievements.xml";

WString translated(iXML* _node, const char* _child)
{
    WString key;
    if (!_node->getNode(_child, key))
        return WString();
    const cStringManager* strings = cStringManager::getInstance();
    return strings ? strings->getString(key) : key;
}
} // namespace

cAchievementManager::cAchievementManager()
{
    TRACE_BEGIN
    const cFileManager* files = cFileManager::getInstance();
    if (files && files->isExist(FILE_NAME))
        loadXML(cResourceManager::getInstance()->getXML(FILE_NAME));
    TRACE_END("cAchievementManager::cAchievementManager()")
}

void cAchievementManager::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    for (Int id = 0; id < ACHIEVEMENTS_COUNT; ++id)
    {
        iXML* node = nullptr;
        if (!_xml->get(achievementIds[id], node) || !node)
            continue;
        sAchievement& record = m_records[id];
        record.id = eAchievement(id);
        fromWString((*node)[L"Icon"], record.icon);
        fromWString((*node)[L"Value"], record.value);
        record.text = translated(node, "Text");
        record.caption = translated(node, "Caption");
    }
    TRACE_END("void cAchievementManager::loadXML(iXML* _xml)")
}

sAchievement cAchievementManager::getAchievementInfo(eAchievement _id) const
{
    if (_id < 0 || _id >= ACHIEVEMENTS_COUNT)
        return sAchievement{};
    return m_records[_id];
}
