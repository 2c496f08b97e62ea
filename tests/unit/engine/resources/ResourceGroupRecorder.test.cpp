/*
 * Checks that a recorder notes the textures fetched from the resource manager between beginGroup()
 * and endGroup() and writes them as an XML list. The file is written by endGroup(), so a bad path
 * shows up only there and a recorder destroyed earlier leaves no file. Fake resources stand behind
 * the manager, so no image is loaded.
 */
#include "engine/resources/ResourceGroupRecorder.h"

#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/engine/resources/ResourceFakes.h"
#include "tests/unit/support/DataFolder.h"
#include "tests/unit/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Engine;
using namespace ResourceFakes;

namespace
{
class ResourceGroupRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start brings up the resource manager that the next line asks for.
        m_data.start();
        registerFakes(*cResourceManager::getInstance());
    }

    // Gives the reference back at once; the texture stays cached until a sweep, so a repeated
    // fetch need not load it again.
    static void fetch(const String& _texture) { cResourceManager::getInstance()->getTexture(_texture)->release(); }
    String groupFile(const String& _name) const { return (m_groups.path() / _name).string(); }
    String read(const String& _name) const { return m_groups.read(_name); }

    TestSupport::cDataFolder m_data;
    TestSupport::cTempFolder m_groups;
    // Held by pointer so that a test can end the recorder early. After m_owner.reset() the
    // reference below must not be used.
    std::unique_ptr<cResourceGroupRecorder> m_owner = std::make_unique<cResourceGroupRecorder>();
    cResourceGroupRecorder& m_recorder = *m_owner;
};

TEST_F(ResourceGroupRecorderTest, ListsEveryTextureFetchedDuringARecording)
{
    fetch("ui/idle.png"); // before the recording: not remembered
    m_recorder.beginGroup(groupFile("group.xml"));
    for (int i = 0; i < 3; ++i)
        fetch("ui/back.png");
    fetch("UI/Menu.atlas:OK");
    fetch("a&b.png");
    cResourceManager::getInstance()->getFont("f.fnt")->release(); // only textures are recorded
    m_recorder.endGroup();

    EXPECT_FALSE(m_recorder.isRecording());
    // One line per fetch, in order and without merging repeats, although the three fetches share
    // one cached texture. Paths appear in the manager's lower case, with & escaped for XML.
    EXPECT_EQ(read("group.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Group>\r\n"
                                 "   <Res path=\"ui/back.png\"/>\r\n"
                                 "   <Res path=\"ui/back.png\"/>\r\n"
                                 "   <Res path=\"ui/back.png\"/>\r\n"
                                 "   <Res path=\"ui/menu.atlas:ok\"/>\r\n"
                                 "   <Res path=\"a&amp;b.png\"/>\r\n"
                                 "</Group>\r\n");
}

TEST_F(ResourceGroupRecorderTest, ASecondBeginIsIgnoredAndAnEmptyRecordingWritesTheFrame)
{
    m_recorder.endGroup(); // idle: nothing happens
    m_recorder.beginGroup(groupFile("first.xml"));
    // The first file name stays in force, so the list ends up in first.xml.
    m_recorder.beginGroup(groupFile("second.xml"));
    m_recorder.endGroup();
    EXPECT_EQ(read("first.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Group>\r\n</Group>\r\n");
    EXPECT_FALSE(std::filesystem::exists(groupFile("second.xml")));
}

TEST_F(ResourceGroupRecorderTest, AFileThatCannotBeCreatedIsAnErrorAndEndsTheRecording)
{
    m_recorder.beginGroup(groupFile("no/such/folder/group.xml"));
    fetch("ui/back.png");
    try
    {
        m_recorder.endGroup();
        FAIL() << "no error";
    }
    catch (const cString& e)
    {
        // Only the first line of the error is compared; text after a line break is left open.
        EXPECT_EQ(e.substr(0, e.find('\n')),
                  "Can't create resource group file \"" + groupFile("no/such/folder/group.xml") + "\".");
    }
    // The recording is over even though endGroup() threw, so the failure does not leave the
    // recorder stuck.
    EXPECT_FALSE(m_recorder.isRecording());
}

TEST_F(ResourceGroupRecorderTest, EndingTheRecorderDuringARecordingWritesNothing)
{
    m_recorder.beginGroup(groupFile("group.xml"));
    fetch("ui/back.png");
    m_owner.reset();
    EXPECT_FALSE(std::filesystem::exists(groupFile("group.xml")));
}
} // namespace
