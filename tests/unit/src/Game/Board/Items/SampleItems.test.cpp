// The sample item, blocker and prize files with the generated art, loaded as the board loads them.
#include "src/Common/Balance.h"
#include "src/Common/EffectsManager.h"
#include "src/Game/Board/Items/CagedItem.h"
#include "src/Game/Board/Items/HelpCloud.h"
#include "src/Game/Board/Items/InformalItem.h"
#include "src/Game/Board/Items/LockedItem.h"
#include "src/Game/Board/Items/Prizes/CrystalPrize.h"
#include "src/Game/Board/Items/Prizes/KeyPrize.h"
#include "tests/unit/support/EngineHarness.h"

#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/PyroEffect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
/// Items stand 6 x colour + level apart in depth: a help cloud this far in front of its item is in front
/// of every item on the board.
const Engine::Float CLOUD_AHEAD = 6.0f * 5.0f + 2.0f;

/// The item has a hidden help cloud in front of every item; its copy has its own.
void expectHelpCloud(const cItem& _item, const cItem& _copy)
{
    const cHelpCloud* cloud = _item.getHelpCloud();
    ASSERT_NE(cloud, nullptr);
    EXPECT_NE(cloud->getFirstPicture(), nullptr);
    EXPECT_FALSE(cloud->isVisible()) << "it shows once the item is hovered";
    EXPECT_GT(cloud->getDeep() - _item.getDeep(), CLOUD_AHEAD);
    ASSERT_NE(_copy.getHelpCloud(), nullptr);
    EXPECT_NE(_copy.getHelpCloud(), cloud);
    EXPECT_EQ(_copy.getHelpCloud()->getParent(), &_copy);
}

std::string readSampleItemsFile(const std::filesystem::path& _path)
{
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct SampleItems : testing::Test
{
    TestSupport::cEngineHarness harness;
    std::unique_ptr<cEffectsManager> effects;
    std::unique_ptr<Engine::cView> holder;

    SampleItems()
    {
        const std::filesystem::path data = SUNSTONES_DATA_DIR;
        for (const char* folder : {"art", "Particles", "Game/Board/Items"})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(data / folder))
                if (entry.is_regular_file())
                    harness.data(entry.path().lexically_relative(data).generic_string(), readSampleItemsFile(entry.path()));
        harness.data("Effects/Effects.xml", readSampleItemsFile(data / "Effects/Effects.xml"));
        harness.data("Balance.xml", readSampleItemsFile(data / "Balance.xml"));
        harness.start();
        effects = std::make_unique<cEffectsManager>();
        holder = std::make_unique<Engine::cView>();
    }
    ~SampleItems() override
    {
        holder.reset();
        effects.reset();
        harness.stepFrames(1);
    }
    static Engine::iXML* file(const std::string& _name)
    {
        Engine::iXML* xml = Engine::cResourceManager::getInstance()->getXML("Game/Board/Items/" + _name + ".xml");
        EXPECT_NE(xml, nullptr) << _name;
        return xml;
    }
};

// Every kind: its colour and level, a face of four eye frames, a shadow picture, a help cloud and a leap;
// the top level carries its overlay, which a clone does not copy.
TEST_F(SampleItems, EveryItemFileGivesItsKindFaceShadowAndLeap)
{
    for (Engine::UInt colour = 0; colour < 6; ++colour)
        for (Engine::UInt level = 0; level < 3; ++level)
        {
            const std::string name = "item" + std::to_string(colour) + std::to_string(level);
            SCOPED_TRACE(name);
            cItem prototype(holder.get());
            try
            {
                prototype.loadXML(file(name));
            }
            catch (const Engine::cString& _error)
            {
                FAIL() << _error;
            }
            EXPECT_EQ(prototype.getColor(), cBasicItem::eItemColor(colour));
            EXPECT_EQ(prototype.getLevel(), cBasicItem::eItemLevel(level));
            EXPECT_EQ(prototype.getFace().state.frames_count, 4u);
            // A picture of its own per frame: one picture would show the whole strip at once.
            EXPECT_NE(prototype.getFace().state.getPicture(3), prototype.getFace().state.getPicture(0));
            EXPECT_NE(prototype.getPicture(3), prototype.getPicture(0));
            EXPECT_NE(prototype.getFace().state.getFirstPicture(), nullptr);
            EXPECT_NE(prototype.getFirstPicture(), nullptr);
            EXPECT_NE(prototype.getShadow()->getFirstPicture(), nullptr);
            EXPECT_EQ(prototype.getOverlayEffect() != nullptr, level == 2);
            std::unique_ptr<cItem> copy(prototype.clone());
            expectHelpCloud(prototype, *copy);
            copy->leap();
            EXPECT_TRUE(copy->isAnimated()) << "the leap runs on the copy";
            EXPECT_EQ(copy->getOverlayEffect(), nullptr);
        }
}

// With a balance, its DefaultItem values replace the item's own defaults.
TEST_F(SampleItems, TheBalancesItemTimingsReachEveryItemItLoads)
{
    cBalance balance;
    cItem item(holder.get());
    item.loadXML(file("item10"));
    EXPECT_FLOAT_EQ(item.getMovingSpeed(), 600.0f);
    EXPECT_FLOAT_EQ(item.getAccelerationSpeed(), 1200.0f);
    EXPECT_FLOAT_EQ(item.getDestroyDelay(), 0.3f);
    EXPECT_FLOAT_EQ(item.getEyesAnimationTime(), 0.3f);
    EXPECT_EQ(item.getEyesOpenDelay(), Engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(item.getEyesCloseDelay(), Engine::Vector2(2.5f, 5.0f));
    EXPECT_FLOAT_EQ(item.getInterchangeTime(), 0.3f);
    EXPECT_FLOAT_EQ(item.getInterchangeBackTime(), 0.3f);
    EXPECT_FLOAT_EQ(item.getIncorrectMoveTime(), 0.3f);
}

TEST_F(SampleItems, TheBlockerAndPrizeFilesLoadIntoTheirClasses)
{
    cLockedItem locked(holder.get());
    cCagedItem boundOnce(holder.get()), boundTwice(holder.get());
    cInformalItem blocked(holder.get());
    cItem* blockers[] = {&locked, &boundOnce, &boundTwice, &blocked};
    for (int kind = 1; kind <= 4; ++kind)
    {
        SCOPED_TRACE(kind);
        blockers[kind - 1]->loadXML(file("Blockers/blocker" + std::to_string(kind)));
        EXPECT_NE(blockers[kind - 1]->getFirstPicture(), nullptr);
        std::unique_ptr<cItem> copy(blockers[kind - 1]->clone());
        EXPECT_EQ(typeid(*copy), typeid(*blockers[kind - 1]));
        expectHelpCloud(*blockers[kind - 1], *copy);
    }
    // The lianas show a picture of their own for each life, not one picture squeezed.
    for (const cCagedItem* bound : {&boundOnce, &boundTwice})
        for (const Engine::cControl* lianas : {static_cast<const Engine::cControl*>(bound->getFront()),
                                               static_cast<const Engine::cControl*>(bound->getBack())})
        {
            ASSERT_NE(lianas->getPicture(1), nullptr);
            EXPECT_NE(lianas->getPicture(0), lianas->getPicture(1));
        }
    EXPECT_TRUE(locked.isCaged());
    EXPECT_NE(locked.getFlare(), nullptr);

    cCrystalPrize crystal(holder.get());
    cKeyPrize key(holder.get());
    cPrize* prizes[] = {&crystal, &key};
    for (int kind = 1; kind <= 2; ++kind)
    {
        SCOPED_TRACE(kind);
        cPrize* prize = prizes[kind - 1];
        prize->loadXML(file("Prizes/prize" + std::to_string(kind)));
        EXPECT_NE(prize->getFace().state.getFirstPicture(), nullptr);
        // A frame of placement per ball frame for each look: vertical, horizontal, face.
        ASSERT_EQ(prize->getGroups().size(), 3u);
        for (const auto& group : prize->getGroups())
            EXPECT_EQ(group.size(), 4u);
        std::unique_ptr<cPrize> copy(prize->clone());
        EXPECT_EQ(typeid(*copy), typeid(*prize));
        copy->leap();
        EXPECT_TRUE(copy->isAnimated());
    }
}
} // namespace
