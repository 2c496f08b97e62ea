/*
 * Drives a module through its statuses and checks the hooks it runs, the resources it loads and
 * the progress it reports. A probe module logs its hooks in a shared list and a recording
 * preloader keeps the progress values, and both pass each call on to the real base class. Tests
 * write the module's XML first, then call start, then construct the module, set a status and call
 * process once for each frame. Loading leads to creating and creating to prepared inside process,
 * without the test setting those statuses.
 */
#include "src/Common/Module.h"

#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "src/Common/Preloader.h"
#include "tests/unit/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::cEngineHarness;

namespace
{
// Shared by the probes of all tests, so SetUp empties it before each one.
std::vector<std::string> s_moduleCalls;

/// A module that records its hooks and, while creating, the union it builds.
class cProbeModule : public cModule
{
public:
    // The count is stored after the base constructor has run, so it is available to the base only
    // from then on.
    explicit cProbeModule(const std::string& _xml, Engine::UInt _unions = 0) : cModule(_xml), m_unions(_unions) {}

    Engine::UInt getUnionCount() const override { return m_unions; }
    void onHybernate() override
    {
        s_moduleCalls.push_back("onHybernate");
        cModule::onHybernate();
    }
    void startLoading() override
    {
        s_moduleCalls.push_back("startLoading");
        cModule::startLoading();
    }
    void startCreating() override
    {
        s_moduleCalls.push_back("startCreating");
        cModule::startCreating();
    }
    void onPrepared() override
    {
        s_moduleCalls.push_back("onPrepared");
        cModule::onPrepared();
    }
    void startRunning() override
    {
        s_moduleCalls.push_back("startRunning");
        cModule::startRunning();
    }
    void onRunFinish() override
    {
        s_moduleCalls.push_back("onRunFinish");
        cModule::onRunFinish();
    }
    void onCreating() override
    {
        // The step is logged before the base call, so the number is the one this call starts with.
        s_moduleCalls.push_back("build union " + std::to_string(m_step));
        cModule::onCreating();
    }

private:
    Engine::UInt m_unions;
};

/// The loading screen, recording every progress value it is given.
class cRecordingPreloader : public cPreloader
{
public:
    void setCurrent(const Engine::Float& _value) override
    {
        // Logged before the base sees it, so repeated values are kept as well.
        values.push_back(_value);
        cPreloader::setCurrent(_value);
    }
    std::vector<Engine::Float> values;
};

class ModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_moduleCalls.clear();
        harness.data("Preloader.xml", "<Preloader/>");
        for (int i = 0; i < 12; ++i)
            harness.data("Res/File" + std::to_string(i) + ".xml", "<R/>");
        harness.data("Res/Deep/Inner.xml", "<R/>");
    }
    void start()
    {
        harness.start();
        // Made only once the engine runs and Preloader.xml is written, and it becomes the instance
        // that TearDown deletes.
        preloader = new cRecordingPreloader();
    }
    void TearDown() override { delete cPreloader::getInstance(); }

    cEngineHarness harness;
    cRecordingPreloader* preloader = nullptr;
};

TEST_F(ModuleTest, EachStatusCallsItsOneHookAndTheCurrentStatusNone)
{
    harness.data("M.xml", R"(<M NeedPreload="0" ClearUnused="0"/>)");
    start();
    cProbeModule module("M.xml");
    // Loading and hibernating are each set twice in a row; the second time is the current status
    // and adds no call, so eight settings give six hooks.
    for (eModuleStatus status : {MODULE_LOADING, MODULE_LOADING, MODULE_CREATING, MODULE_PREPARED, MODULE_RUNNING,
                                 MODULE_RUN_FINISHED, MODULE_HIBERNATING, MODULE_HIBERNATING})
        module.setStatus(status);
    EXPECT_EQ(s_moduleCalls, (std::vector<std::string>{"startLoading", "startCreating", "onPrepared", "startRunning",
                                                 "onRunFinish", "onHybernate"}));
    s_moduleCalls.clear();
    module.setStatus(static_cast<eModuleStatus>(7)); // stored, no hook
    EXPECT_EQ(module.getStatus(), 7);
    EXPECT_TRUE(s_moduleCalls.empty());
}

TEST_F(ModuleTest, LoadsOneResourcePerFrameThenBuildsOneUnionPerFrame)
{
    harness.data("M.xml", R"(<M NeedPreload="1" ShowPreload="1"><Files>
        <File Path="Res/File0.xml"/><File Path=""/><File Path="Res/File1.xml"/><File Path="Res/File2.xml"/>
    </Files></M>)");
    start();
    // Three usable files and two unions make five units of progress, hence the fifths expected
    // below.
    cProbeModule module("M.xml", 2);
    ASSERT_EQ(module.getConfiguredResources().size(), 3u); // the empty path is skipped
    module.setStatus(MODULE_LOADING);
    EXPECT_TRUE(module.isShown());
    EXPECT_TRUE(module.isEnabled());
    EXPECT_TRUE(preloader->isShown());
    EXPECT_TRUE(Engine::cLogic::getInstance() == nullptr || Engine::cLogic::getInstance()->isKeepRunning());

    // Three frames load one file each; the fourth finds the list used up, reports 3/5 again and
    // passes to creating.
    for (int frame = 0; frame < 4; ++frame)
        module.process();
    EXPECT_EQ(module.getStatus(), MODULE_CREATING);
    EXPECT_EQ(module.getLoadedResources().size(), 3u);
    EXPECT_EQ(preloader->values, (std::vector<Engine::Float>{0.0f, 1.0f / 5, 2.0f / 5, 3.0f / 5, 3.0f / 5}));

    // Two unions take three frames: one each, and one to finish.
    module.process();
    module.process();
    EXPECT_EQ(module.getStatus(), MODULE_CREATING);
    module.process();
    EXPECT_EQ(module.getStatus(), MODULE_PREPARED);
    EXPECT_EQ(preloader->values.back(), 1.0f);
    EXPECT_FALSE(preloader->isShown()); // hidden when prepared
    // The first two entries, startLoading and startCreating, are skipped. Union 2 is the closing
    // call, one past the last real union.
    EXPECT_EQ(std::vector<std::string>(s_moduleCalls.begin() + 2, s_moduleCalls.end()),
              (std::vector<std::string>{"build union 0", "build union 1", "build union 2", "onPrepared"}));
}

TEST_F(ModuleTest, WalksAtMostElevenEntriesAFrameAndSkipsWhatIsLoadedOrMissing)
{
    std::string files;
    for (int i = 0; i < 11; ++i)
        files += "<File Path=\"res/file" + std::to_string(i) + ".xml\"/>"; // as the resource manager keys them
    files += "<File Path=\"Res/Missing.xml\"/>";
    harness.data("M.xml", R"(<M NeedPreload="1" ShowPreload="1"><Files>)" + files + "</Files></M>");
    start();
    // These files are loaded before the module looks at them, so it has nothing to load for the
    // first eleven entries.
    for (int i = 0; i < 11; ++i)
        Engine::cResourceManager::getInstance()->getXML("Res/File" + std::to_string(i) + ".xml");
    cProbeModule module("M.xml", 1);
    module.setStatus(MODULE_LOADING);
    // Skipped entries still count as progress: with 12 files and 1 union the first frame reports
    // 11/13. The second walks the missing file, reports 12/13 and moves on to creating.
    module.process();
    EXPECT_EQ(module.getStatus(), MODULE_LOADING);
    module.process();
    EXPECT_EQ(module.getStatus(), MODULE_CREATING);
    // Files that were already loaded are not entered as the module's own.
    EXPECT_TRUE(module.getLoadedResources().empty());
    EXPECT_EQ(preloader->values, (std::vector<Engine::Float>{0.0f, 11.0f / 13, 12.0f / 13}));
}

TEST_F(ModuleTest, WithoutPreloadOrContinuousConstructionAStatusPassesInOneFrame)
{
    harness.data("M.xml", R"(<M NeedPreload="0" NeedContinuousCtor="0"><Files><File Path="Res/File0.xml"/></Files></M>)");
    start();
    cProbeModule module("M.xml", 3);
    module.setStatus(MODULE_LOADING);
    EXPECT_FALSE(preloader->isShown()); // nothing to show progress for
    module.process();
    EXPECT_EQ(module.getStatus(), MODULE_CREATING);
    // All three unions are passed over in this one call, and onCreating is not used, as the search
    // of the log shows.
    module.process();
    EXPECT_EQ(module.getStatus(), MODULE_PREPARED);
    EXPECT_TRUE(module.getLoadedResources().empty());
    for (const std::string& call : s_moduleCalls)
        EXPECT_EQ(call.find("build union"), std::string::npos);
}

TEST_F(ModuleTest, HibernationReleasesTheResourcesOnlyWhenClearUnused)
{
    for (const bool clear : {true, false})
    {
        // Names the variant in any failure message, since both share the same checks.
        SCOPED_TRACE(clear ? "ClearUnused 1" : "ClearUnused 0");
        harness.data(clear ? "A.xml" : "B.xml", std::string(R"(<M NeedPreload="1" ClearUnused=")") +
                                                    (clear ? "1" : "0") +
                                                    R"("><Files><File Path="Res/Deep/Inner.xml"/></Files></M>)");
    }
    start();
    for (const bool clear : {true, false})
    {
        cProbeModule module(clear ? "A.xml" : "B.xml");
        module.setStatus(MODULE_LOADING);
        module.process();
        // An assertion, because the count after hibernation would mean nothing if the file had not
        // been loaded first.
        ASSERT_EQ(module.getLoadedResources().size(), 1u);
        module.setStatus(MODULE_HIBERNATING);
        // The module is hidden in both variants; only the fate of its resources differs.
        EXPECT_FALSE(module.isShown());
        EXPECT_EQ(module.getLoadedResources().size(), clear ? 0u : 1u);
    }
}

TEST_F(ModuleTest, FoldersAddTheirFilesDirectlyOrAtAnyDepth)
{
    harness.data("Flat.xml", R"(<M><Folders><F Path="res" Recursive="0"/></Folders></M>)");
    harness.data("Deep.xml", R"(<M><Folders><F Path="res" Recursive="1"/></Folders></M>)");
    start();
    // Folders are expanded on construction, with no status set. Res holds 12 files directly, and
    // Deep/Inner.xml is the thirteenth when subfolders count.
    EXPECT_EQ(cProbeModule("Flat.xml").getConfiguredResources().size(), 12u);
    EXPECT_EQ(cProbeModule("Deep.xml").getConfiguredResources().size(), 13u);
    EXPECT_TRUE(cProbeModule("Missing.xml").getConfiguredResources().empty()); // a missing file: defaults
}
} // namespace
