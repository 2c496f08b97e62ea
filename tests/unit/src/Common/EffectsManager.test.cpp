/*
 * Checks how cEffectsManager turns the elements of Effects/Effects.xml into prototypes and hands
 * out copies of them, first with small layouts written here and then with the sample data of the
 * game. An element's name is the id, and the class asked for is the template argument of
 * createEffect. Prototypes and copies hang under the manager's root, so deleting the manager or
 * calling freeAll drops what is still there. The data goes into the harness before start(), the
 * manager is made after it, and a frame is stepped after a deletion so that the views given up are
 * gone before the test goes on or ends.
 */
#include "src/Common/EffectsManager.h"

#include "src/Game/Board/Items/Specials/BombEffect.h"
#include "src/Effects/ComboHighlightEffect.h"
#include "src/Game/Board/Items/Prizes/KeyEffect.h"
#include "src/Effects/MoveZoomEffect.h"
#include "src/Effects/FlyTextEffect.h"
#include "src/Effects/ScaleEffect.h"
#include "src/Effects/SimpleMatchEffect.h"

#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Control.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Scavenger.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// Reads in binary so that particle, picture and font files arrive byte for byte. A file that
// cannot be opened gives an empty string and no error here, so the trouble shows up later in the
// checks on the loaded effect.
std::string readEffectsManagerFile(const std::filesystem::path& _path)
{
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
        // The layout says Visible="1", so a copy that comes out hidden was hidden by the manager
        // and not by its data.
        harness.data("Effects/Effects.xml", R"(<Effects><Spark Visible="1" Enable="1"/></Effects>)");
        harness.start();
        manager = new cEffectsManager();
    }
    void TearDown() override
    {
        delete manager;
        // Lets the engine finish the deletion of the manager's views while the harness is still
        // running.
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
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->getParent(), manager->getRoot());
    // The prototype is kept under the root with the two copies.
    EXPECT_EQ(manager->getRoot()->getChildren().size(), 3u);
    // The prototype already exists, so preparing the same id again adds no fourth child.
    manager->prepareEffect<Engine::cControl>("Spark");
    EXPECT_EQ(manager->getRoot()->getChildren().size(), 3u);
}

// The combo highlight's own hide fades out: its prototype and every copy are hidden at once all the same.
TEST(EffectsManagerHighlight, APrototypeIsHiddenAtOnceWhateverItsOwnHideDoes)
{
    // Uses no fixture, because this layout has to be in place before the harness starts.
    TestSupport::cEngineHarness harness;
    harness.data("Effects/Effects.xml",
                 R"(<Effects><Touch Visible="1" Enable="1" ShowTime="0.5" HideTime="0.5"/></Effects>)");
    harness.start();
    // Declared after the harness, so it is destroyed first, while the engine still runs.
    cEffectsManager manager;
    cComboHighlightEffect* copy = manager.createEffect<cComboHighlightEffect>("Touch");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(copy->isRealphaing()) << "no fade-out under way";
    // A fade begun by the effect's own hide would have lowered the alpha or left a realpha under
    // way.
    EXPECT_EQ(copy->getAlpha(), 1.0f);
    // Forty frames last longer than the half second of ShowTime and HideTime, so a delayed show or
    // fade would have come out by now.
    harness.stepFrames(40);
    EXPECT_FALSE(copy->isVisible());
    // The root's children include the prototype, which is not reachable through createEffect.
    for (Engine::cView* view : manager.getRoot()->getChildren())
        EXPECT_FALSE(view->isVisible());
}

TEST_F(EffectsManagerTest, AMissingIdGivesNullAndAfterFreeAllPrototypesAreMadeAgain)
{
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Missing"), nullptr);
    // Asked twice, because the first failure must not leave an entry behind that the second call
    // would take for a prototype.
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Missing"), nullptr);

    Engine::cView keeper;
    Engine::cControl* moved = manager->createEffect<Engine::cControl>("Spark");
    // Takes this copy out from under the manager's root, so that freeAll no longer reaches it.
    moved->setParent(&keeper);
    Engine::cView* oldRoot = manager->getRoot();
    manager->freeAll();
    // The old root is checked after a step, when the engine has carried out the deletion.
    harness.stepFrames(1);
    EXPECT_FALSE(Engine::cView::isValid(oldRoot));
    EXPECT_TRUE(Engine::cView::isValid(moved)); // moved elsewhere: lives on
    // freeAll dropped the prototype as well, so this call has to build it from the layout again.
    EXPECT_NE(manager->createEffect<Engine::cControl>("Spark"), nullptr);
}

// Without its file the manager cannot be made; the failed construction leaves nothing behind (the
// sanitizer build reports a lost view) and frees the singleton's place for a later try.
TEST(EffectsManagerWithoutFile, RefusesAndLeavesNothingBehind)
{
    TestSupport::cEngineHarness harness;
    harness.start();
    // When a constructor throws, the destructor does not run, so the constructor itself has to
    // give up the views and the singleton's place it had taken.
    EXPECT_ANY_THROW(new cEffectsManager());
    EXPECT_EQ(cEffectsManager::getInstance(), nullptr);
    harness.stepFrames(1);
}

TEST_F(EffectsManagerTest, DisabledItMakesNothing)
{
    manager->setEnabled(false);
    EXPECT_EQ(manager->createEffect<Engine::cControl>("Spark"), nullptr);
    manager->setEnabled(true);
    manager->setAutoPrepare(false);
    // With automatic preparing off, an id without a prototype gives null. That also shows that the
    // refused call above prepared nothing, since a prepared id does yield a copy, as the last line
    // shows.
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
    harness.data("Effects/Effects.xml", readEffectsManagerFile(data / "Effects/Effects.xml"));
    // Only the particle files are handed over, since this test checks nothing but the particle
    // file and emitter.
    for (const auto& entry : std::filesystem::directory_iterator(data / "Particles"))
        harness.data("Particles/" + entry.path().filename().string(), readEffectsManagerFile(entry.path()));
    harness.start();
    auto* manager = new cEffectsManager();
    Engine::iXML* document = Engine::cResourceManager::getInstance()->getXML("Effects/Effects.xml");
    Engine::iXML* element = nullptr;
    Engine::String id;
    // An empty document would skip the loop below, so the test stops here instead.
    ASSERT_GT(document->getChildCount(), 0u);
    Engine::UInt particles = 0;
    for (Engine::UInt i = 0; document->get(i, element, &id); ++i)
    {
        // Elements without a particle file belong to other kinds of effect and are passed over.
        if ((*element)[L"pyro_file"].empty())
            continue;
        ++particles;
        SCOPED_TRACE(id);
        // Made as the plain particle class whatever class the game uses for the id; that is enough
        // to load the file and build the emitter.
        Engine::cPyroEffect* effect = manager->createEffect<Engine::cPyroEffect>(id);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->getPyroFile().empty());
        EXPECT_NE(effect->getEmitter(), nullptr);
        effect->show();
        effect->start(0.0f, true, nullptr, nullptr);
    }
    // Guards against passing without a check, for example if the attribute were renamed and the
    // loop skipped each element.
    EXPECT_GT(particles, 0u);
    // Runs the started effects for a few frames, so that they are also processed and not just
    // loaded.
    harness.stepFrames(3);
    delete manager;
    harness.stepFrames(1);
}
} // namespace

namespace
{
/// The data folder's files below _folder, copied into the harness's data.
void copyData(const TestSupport::cEngineHarness& _harness, const std::filesystem::path& _data, const char* _folder)
{
    // Goes through the entries directly in the folder and not those of subfolders. The folder name
    // is put in front again, because layouts name their files relative to the data root.
    for (const auto& entry : std::filesystem::directory_iterator(_data / _folder))
        _harness.data(std::string(_folder) + "/" + entry.path().filename().string(), readEffectsManagerFile(entry.path()));
}

Engine::Bool startsWith(const Engine::String& _id, const char* _prefix)
{
    // Searching backwards from position 0 compares at the start only, so the id MyTouchItem does
    // not match the prefix TouchItem.
    return _id.rfind(_prefix, 0) == 0;
}

/// Makes a copy of the prototype with the class its id is used with, starts it as its users do and checks
/// what it loaded; false when the id is not one of these classes'.
Engine::Bool startSample(cEffectsManager& _manager, const Engine::String& _id, std::vector<Engine::cView*>& _started)
{
    if (startsWith(_id, "SimpleMatch"))
    {
        cSimpleMatchEffect* burst = _manager.createEffect<cSimpleMatchEffect>(_id);
        EXPECT_NE(burst->getPyro()->getEmitter(), nullptr);
        burst->setPosition(Engine::Vector2(100.0f, 100.0f));
        burst->show();
        burst->startEffect();
        _started.push_back(burst);
    }
    else if (startsWith(_id, "MatchWaveCore") || _id == "ElectroSnakeLightning")
    {
        cScaleEffect* beam = _manager.createEffect<cScaleEffect>(_id);
        EXPECT_NE(beam->getFirstPicture(), nullptr);
        // The length is set before the start, so the beam begins with its full extent.
        beam->setXSize(200.0f);
        beam->startEffect(nullptr, nullptr);
        _started.push_back(beam);
    }
    else if (_id == "BombEffect")
    {
        cBombEffect* bomb = _manager.createEffect<cBombEffect>(_id);
        EXPECT_NE(bomb->getPyro()->getEmitter(), nullptr);
        bomb->startEffect();
        _started.push_back(bomb);
    }
    else if (_id == "FlyTextEffect")
    {
        cFlyTextEffect* text = _manager.createEffect<cFlyTextEffect>(_id);
        EXPECT_NE(text->getFont(), nullptr);
        text->startEffect(Engine::Vector2(300.0f, 300.0f), L"+120");
        _started.push_back(text);
    }
    else if (startsWith(_id, "TouchItem"))
    {
        // Kept by its item and shown again at every highlight: it does not end by itself.
        cComboHighlightEffect* glow = _manager.createEffect<cComboHighlightEffect>(_id);
        EXPECT_NE(glow->getFirstPicture(), nullptr);
        glow->show(nullptr);
    }
    else if (_id == "FlyCrystal")
    {
        cMoveZoomEffect* crystal = _manager.createEffect<cMoveZoomEffect>(_id);
        EXPECT_NE(crystal->getFirstPicture(), nullptr);
        crystal->show();
        // The callback does nothing with the crystal, so its disappearance later is the effect's
        // own doing.
        crystal->startEffect(Engine::Vector2(600.0f, 50.0f),
                             [](cMoveZoomEffect::tBase* _crystal) { DISCARD(_crystal); });
        _started.push_back(crystal);
    }
    else if (_id == "FlyKey")
    {
        cKeyEffect* key = _manager.createEffect<cKeyEffect>(_id);
        EXPECT_NE(key->getFirstPicture(), nullptr);
        EXPECT_NE(key->getTrail()->getEmitter(), nullptr);
        // The flight begins where the key stands, so the position comes before unlockNear.
        key->setPosition(Engine::Vector2(500.0f, 400.0f));
        key->unlockNear(); // no board: it flies away
        _started.push_back(key);
    }
    else
        return false;
    // Says only that the id belongs to one of the classes above. A failed load is reported by the
    // expectations in the branches and does not change the result.
    return true;
}

// The sample effects of the board's other classes load their pictures, fonts and particle files, and
// each ends by itself once started.
TEST(SampleEffects, TheBoardsEffectsLoadTheirArtAndEndByThemselves)
{
    const std::filesystem::path data = std::filesystem::path(SUNSTONES_DATA_DIR);
    TestSupport::cEngineHarness harness;
    harness.data("Effects/Effects.xml", readEffectsManagerFile(data / "Effects/Effects.xml"));
    // Pictures and fonts are needed besides the particle files, because the checks in startSample
    // ask for first pictures and a font.
    copyData(harness, data, "Particles");
    copyData(harness, data, "art");
    copyData(harness, data, "fonts");
    harness.start();
    auto* manager = new cEffectsManager();
    Engine::iXML* document = Engine::cResourceManager::getInstance()->getXML("Effects/Effects.xml");
    Engine::iXML* element = nullptr;
    Engine::String id;
    std::vector<Engine::cView*> started;
    for (Engine::UInt i = 0; document->get(i, element, &id); ++i)
    {
        SCOPED_TRACE(id);
        // The result is not used: an id of another class is simply passed over, and the count
        // below watches over how many were started.
        startSample(*manager, id, started);
    }
    // An id renamed in the data would fall through startSample without a failure, so this lower
    // bound catches a shrinking set.
    EXPECT_GE(started.size(), 17u);
    // The effects run side by side, so two seconds is the limit for the slowest one and not for
    // their sum.
    harness.stepFrames(120); // two seconds
    // Checked before the manager is deleted, since that would remove them too and hide an effect
    // that does not end. The pointers may be stale by now and are only passed to isValid, not
    // dereferenced.
    for (Engine::cView* effect : started)
        EXPECT_FALSE(Engine::cView::isValid(effect));
    delete manager;
    harness.stepFrames(1);
}
} // namespace
