/*
 * Checks the manager that reads effect prototypes from an XML file and hands out copies of them
 * under its root view. The fixture supplies a one-element effects file, starts the engine and only
 * then creates the manager. The last test runs the same calls over the sample data, so a particle
 * prototype whose file does not load is reported by its id.
 */
#include "src/Effects/EffectsManager.h"

#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Control.h"
#include "engine/UI/PyroEffect.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string readFile(const std::filesystem::path& _path)
{
    // Binary mode keeps the bytes as they are on every platform. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream file(_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class EffectsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness.data("Effects/Effects.xml", R"(<Effects><Spark Visible="1" Enable="1"/></Effects>)");
        harness.start();
        manager = new cEffectsManager();
    }
    void TearDown() override
    {
        delete manager;
        // The manager goes while the engine still runs, followed by one frame, the same step after
        // which the freeAll test finds the old root gone.
        harness.stepFrames(1);
    }
    TestSupport::cEngineHarness harness;
    cEffectsManager* manager = nullptr;
};

TEST_F(EffectsManagerTest, CopiesAPrototypeReadOnceAndHandsOutHiddenEnabledCopies)
{
    Engine::cControl* first = manager->createEffect<Engine::cControl>("Spark");
    Engine::cControl* second = manager->createEffect<Engine::cControl>("Spark");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The element says Visible="1", yet the copy comes hidden: the caller has to show it.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getParent(), manager->getRoot());
    // The prototype is kept under the root with the two copies.
    EXPECT_EQ(manager->getRoot()->getChildren().size(), 3u);
    manager->prepareEffect<Engine::cControl>("Spark");
    // Preparing an id that already has its prototype adds no second one.
    EXPECT_EQ(manager->getRoot()->getChildren().size(), 3u);
}

TEST_F(EffectsManagerTest, AMissingIdGivesNullAndAfterFreeAllPrototypesAreMadeAgain)
{
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Missing"), nullptr);
    // Asked twice, so that a failed first lookup is shown to leave nothing behind that a second
    // call could return.
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Missing"), nullptr);

    Engine::cView keeper;
    Engine::cControl* moved = manager->createEffect<Engine::cControl>("Spark");
    moved->setParent(&keeper);
    // Remembered before freeAll, as the pointer is needed afterwards to ask whether that view
    // still exists.
    Engine::cView* oldRoot = manager->getRoot();
    manager->freeAll();
    harness.stepFrames(1);
    EXPECT_FALSE(Engine::cView::isValid(oldRoot));
    EXPECT_TRUE(Engine::cView::isValid(moved)); // moved elsewhere: lives on
    EXPECT_NE(manager->createEffect<Engine::cControl>("Spark"), nullptr);
}

TEST_F(EffectsManagerTest, DisabledItMakesNothing)
{
    manager->setEnabled(false);
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Spark"), nullptr);
    manager->setEnabled(true);
    manager->setAutoPrepare(false);
    // Without automatic preparation an id gives null until prepareEffect is called for it. The
    // null also shows that the disabled call above left no prototype ready.
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Spark"), nullptr);
    manager->prepareEffect<Engine::cControl>("Spark");
    EXPECT_NE(manager->createEffect<Engine::cControl>("Spark"), nullptr);
}
} // namespace

namespace
{
// The sample effects: every particle prototype of data/Effects/Effects.xml (an element that names a
// particle file) loads its file.
TEST(SampleEffects, EveryParticlePrototypeLoadsItsFile)
{
    const std::filesystem::path data = std::filesystem::path(SUNSTONES_DATA_DIR);
    TestSupport::cEngineHarness harness;
    harness.data("Effects/Effects.xml", readFile(data / "Effects/Effects.xml"));
    // Only files directly in the folder are taken, each under the same relative name the effects
    // file can refer to.
    for (const auto& entry : std::filesystem::directory_iterator(data / "Particles"))
        harness.data("Particles/" + entry.path().filename().string(), readFile(entry.path()));
    harness.start();
    auto* manager = new cEffectsManager();
    Engine::iXML* document = Engine::cResourceManager::getInstance()->getXML("Effects/Effects.xml");
    Engine::iXML* element = nullptr;
    Engine::String id;
    ASSERT_GT(document->getChildCount(), 0u);
    Engine::UInt particles = 0;
    // get returns false past the last child, which ends the loop; the id it fills in is the name
    // createEffect looks up.
    for (Engine::UInt i = 0; document->get(i, element, &id); ++i)
    {
        if ((*element)[L"pyro_file"].empty())
            continue;
        ++particles;
        SCOPED_TRACE(id);
        Engine::cPyroEffect* effect = manager->createEffect<Engine::cPyroEffect>(id);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->getPyroFile().empty());
        EXPECT_NE(effect->getEmitter(), nullptr);
        effect->show();
        effect->start(0.0f, true, nullptr, nullptr);
    }
    // Without this the test would pass even if no element named a particle file and the loop had
    // checked nothing.
    EXPECT_GT(particles, 0u);
    // The started effects run together for three frames before the manager is deleted.
    harness.stepFrames(3);
    delete manager;
    harness.stepFrames(1);
}
} // namespace
