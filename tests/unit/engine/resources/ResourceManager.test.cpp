/*
 * Exercises the resource cache: lookup by lower-cased path, reference counting, the deferred
 * sweep, device walks, and the XML log and memory report. A get returns a shared object and takes
 * a reference, a last release() queues it, and freeUselessResources() destroys what is still
 * unreferenced. XML documents are the exception and stay cached. Most resources are fakes that
 * count constructions and destructions in a ledger shared by all tests, and the assertions read
 * that ledger to tell a reload from a cache hit.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/XML.h"
#include "tests/unit/engine/resources/ResourceFakes.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

using namespace Engine;
using namespace ResourceFakes;

namespace
{
class ResourceManagerTest : public ::testing::Test
{
protected:
    // The document is written before the start, and the fakes are registered after it because the
    // start creates the manager. Registering also zeroes the ledger, which is static and would
    // otherwise carry counts over from earlier tests.
    void SetUp() override
    {
        m_folder.data("ui/layout.xml", "<layout><button/></layout>");
        m_folder.start();
        registerFakes(manager());
    }

    static cResourceManager& manager() { return *cResourceManager::getInstance(); }

    // The first line of the error that _call throws.
    static String errorOf(const std::function<void()>& _call)
    {
        try
        {
            _call();
        }
        catch (const cString& e)
        {
            return e.substr(0, e.find('\n'));
        }
        return "no error";
    }

    // A per-user file written as UTF-16LE, as narrow text (every character here is ASCII).
    String readUserText(const String& _name) const
    {
        const String bytes = m_folder.readUser(_name);
        // The size is passed along because UTF-16 text of ASCII characters has a zero in every
        // second byte, where a terminated string would end.
        return toNarrow(fromUtf16Le(reinterpret_cast<const Byte*>(bytes.data()), bytes.size()));
    }

    TestSupport::cDataFolder m_folder;
};

TEST(ResourceTypes, AreChosenByTheExactLowerCaseExtension)
{
    // The whole extension has to match: "png565" is listed in its own right, while "pn" is
    // unknown. "PNG" is unknown too, so a caller must lower the path first.
    const std::pair<const char*, Int> cases[] = {
        {"dds", RT_TEXTURE},    {"jng", RT_TEXTURE}, {"png", RT_TEXTURE}, {"png4444", RT_TEXTURE},
        {"png565", RT_TEXTURE}, {"jpg", RT_TEXTURE}, {"tga", RT_TEXTURE}, {"bmp", RT_TEXTURE},
        {"atlas", RT_ATLAS},    {"xml", RT_XML},     {"fnt", RT_FONT},    {"vsh", RT_SHADER},
        {"ogg", RT_SOUND},      {"wav", RT_SOUND},   {"mesh", RT_MESH},   {"anim", RT_ANIMATION},
        {"PNG", RT_UNKNOWN},    {"", RT_UNKNOWN},    {"txt", RT_UNKNOWN}, {"pn", RT_UNKNOWN},
    };
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(getResourceType(extension), type) << extension;
}

TEST_F(ResourceManagerTest, SharesOneObjectPerPathWhateverItsCase)
{
    iResource* first = manager().getFont("Fonts/Big.FNT");
    iResource* second = manager().getFont("fonts/big.fnt");
    EXPECT_EQ(first, second);
    EXPECT_EQ(ledger().made, 1);
    EXPECT_EQ(first->getName(), "fonts/big.fnt");
    EXPECT_EQ(manager().getResourceName(first), "fonts/big.fnt");

    // The exact-path queries see only the lower-cased key; getLoadedResource lowers and takes no reference.
    EXPECT_FALSE(manager().isLoaded("Fonts/Big.FNT"));
    EXPECT_TRUE(manager().isLoaded("fonts/big.fnt"));
    EXPECT_EQ(manager().getLoadedResource("Fonts/Big.FNT"), first);
    EXPECT_EQ(manager().getLoadedResource("fonts/other.fnt"), nullptr);

    // release() returns true only when it drops the last reference, so the pair of results proves
    // that the two gets counted separately.
    EXPECT_FALSE(second->release()); // two references were taken
    EXPECT_TRUE(first->release());
}

// A class that names its type number can be fetched without a registered loader.
class cOwnFont : public cFake
{
public:
    static constexpr Int resourceType = RT_FONT;
    explicit cOwnFont(const String& _path) : cFake(_path, RT_FONT) {}
};

// The template getter needs no registered loader, but it uses the same path cache as the others,
// and the type check works in both directions: a cached font is refused as XML and a cached
// document as a font.
TEST_F(ResourceManagerTest, TheTemplateGetterMakesItsClassAndSharesTheCache)
{
    iResource* own = manager().getResource<cOwnFont>("Own.fnt");
    EXPECT_NE(dynamic_cast<cOwnFont*>(own), nullptr);
    // The font getter returns the object made by the template getter instead of calling the
    // registered loader. It adds a second reference, hence the two releases at the end.
    EXPECT_EQ(manager().getFont("own.fnt"), own);
    EXPECT_EQ(errorOf([] { manager().getXML("own.fnt"); }), "Wrong resource type.");
    // Loads the document first, so that the next call meets a cached object of another type.
    manager().getXML("ui/layout.xml");
    EXPECT_EQ(errorOf([] { manager().getResource<cOwnFont>("UI/Layout.xml"); }), "Wrong resource type.");
    own->release();
    own->release();
}

TEST_F(ResourceManagerTest, AReleasedResourceLivesUntilTheSweepAndComesBackWithoutReloading)
{
    iResource* sound = manager().getSound("a.wav");
    sound->release();
    // Takes the queued object back with a new reference. Of the two releases below, the first
    // returns the count to zero and the second finds nothing to drop.
    EXPECT_EQ(manager().getSound("a.wav"), sound);
    EXPECT_EQ(ledger().made, 1);

    sound->release();
    sound->release(); // queuing twice is queuing once
    manager().freeUselessResources();
    EXPECT_EQ(ledger().destroyed, 1);
    EXPECT_EQ(manager().getLoadedResource("a.wav"), nullptr);

    // The sweep destroyed the first object, so this get has to load again and the count rises to
    // 2.
    manager().getSound("a.wav")->release();
    EXPECT_EQ(ledger().made, 2);
}

TEST_F(ResourceManagerTest, AResourceFetchedAgainBeforeTheSweepSurvivesItUntilItsLastRelease)
{
    iResource* sound = manager().getSound("a.wav");
    sound->release(); // queued for the sweep
    ASSERT_EQ(manager().getSound("a.wav"), sound);
    // The queue entry from the first release may still be there, so the sweep has to go by the
    // current reference count. Destroying by queue entry alone would leave the holder with a dead
    // pointer.
    manager().freeUselessResources();
    EXPECT_EQ(ledger().destroyed, 0);
    EXPECT_EQ(manager().getLoadedResource("a.wav"), sound);
    EXPECT_EQ(sound->getName(), "a.wav"); // still whole

    sound->release();
    manager().freeUselessResources();
    EXPECT_EQ(ledger().destroyed, 1);
    EXPECT_EQ(manager().getLoadedResource("a.wav"), nullptr);
}

// A fake texture takes a reference on its atlas when built and returns it when destroyed. The
// atlas therefore becomes unreferenced only in the middle of the sweep, and the same sweep must
// still collect it.
TEST_F(ResourceManagerTest, ATextureAndTheAtlasOnlyItHeldDieInOneSweep)
{
    iResource* ok = manager().getTexture("UI/Menu_64x64.atlas:OK");
    EXPECT_EQ(ok->getName(), "ui/menu_64x64.atlas:ok");
    ASSERT_NE(manager().getLoadedResource("ui/menu_64x64.atlas"), nullptr);

    // A second texture fetched before the sweep keeps the atlas alive.
    ok->release();
    iResource* cancel = manager().getTexture("ui/menu_64x64.atlas:cancel");
    manager().freeUselessResources();
    // Only the first texture is gone: the second holds its own reference on the shared atlas.
    EXPECT_EQ(ledger().destroyed, 1);
    EXPECT_NE(manager().getLoadedResource("ui/menu_64x64.atlas"), nullptr);

    cancel->release();
    manager().freeUselessResources();
    // Three in total: the two textures and their atlas.
    EXPECT_EQ(ledger().destroyed, 3);
    std::set<String> paths;
    manager().getResourcePaths(paths);
    EXPECT_TRUE(paths.empty());
}

TEST_F(ResourceManagerTest, AGetterOfAnotherTypeThrowsAndChangesNothing)
{
    iResource* texture = manager().getTexture("ui/a.png");
    EXPECT_EQ(errorOf([] { manager().getXML("UI/A.png"); }), "Wrong resource type.");
    EXPECT_EQ(errorOf([] { manager().getFont("ui/a.png"); }), "Wrong resource type.");
    EXPECT_EQ(manager().getLoadedResource("ui/a.png"), texture);
    // True means this was the last reference. Had a failed get added one before checking the type,
    // the release would return false.
    EXPECT_TRUE(texture->release()); // no reference was added by the failed gets
}

TEST_F(ResourceManagerTest, AFailedLoadRegistersNothing)
{
    // The message shows the lower-cased path, so the loader receives the key and not the caller's
    // spelling.
    EXPECT_EQ(errorOf([] { manager().getFont("Fonts/Missing.fnt"); }), "File \"fonts/missing.fnt\" not found.");
    EXPECT_EQ(errorOf([] { manager().getXML("ui/missing.xml"); }), "File \"ui/missing.xml\" not found.");
    EXPECT_FALSE(manager().isLoaded("fonts/missing.fnt"));
    EXPECT_FALSE(manager().isLoaded("ui/missing.xml"));
    // A texture whose atlas fails is not registered either, and nothing stays behind.
    EXPECT_EQ(errorOf([] { manager().getTexture("missing.atlas:x"); }), "File \"missing.atlas\" not found.");
    EXPECT_EQ(manager().getLoadedResource("missing.atlas:x"), nullptr);
    // Both counts are 1 here. The fake texture's base part is already built and counted when
    // fetching the atlas throws, and unwinding destroys it again; the failed font and atlas throw
    // before they are counted.
    EXPECT_EQ(ledger().made, ledger().destroyed);
    // A type that no subsystem registered a loader for says so.
    EXPECT_EQ(errorOf([] { manager().getAnimation("walk.anim"); }), "No loader for resource type 6: \"walk.anim\".");
}

TEST_F(ResourceManagerTest, ForgettingAPathLeavesTheHolderItsObject)
{
    iResource* old = manager().getFont("f.fnt");
    manager().removeResourceFromList("F.fnt"); // exact path only: nothing happens
    EXPECT_EQ(manager().getLoadedResource("f.fnt"), old);

    manager().removeResourceFromList("f.fnt");
    EXPECT_EQ(old->getName(), "f.fnt"); // still alive for its holder
    // The manager finds a name through its own list, so a forgotten object has none there,
    // although getName() still answers.
    EXPECT_EQ(errorOf([&] { manager().getResourceName(old); }), "Unknown resource.");
    iResource* fresh = manager().getFont("f.fnt");
    // Both objects are alive at this point, so different pointers do mean a second load.
    EXPECT_NE(fresh, old);

    old->release();
    manager().freeUselessResources();
    EXPECT_EQ(ledger().destroyed, 1);
    // Two objects share the path "f.fnt". Destroying the old one must not remove the entry that
    // now belongs to the new one.
    EXPECT_EQ(manager().getLoadedResource("f.fnt"), fresh);
}

TEST_F(ResourceManagerTest, GetsByExtension)
{
    // The path is lowered before its extension is read; "PNG" as it stands would be of unknown
    // type.
    iResource* hero = manager().getResourceByExt("data/Hero.PNG");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getType(), RT_TEXTURE);
    EXPECT_EQ(hero->getName(), "data/hero.png");

    const std::pair<const char*, Int> loaded[] = {
        {"ui/menu_2x2.atlas", RT_ATLAS},
        {"ui/layout.xml", RT_XML},
        {"f.fnt", RT_FONT},
        {"s.vsh", RT_SHADER},
        {"m.ogg", RT_SOUND},
        {"b.mesh", RT_MESH},
    };
    for (const auto& [path, type] : loaded)
    {
        iResource* resource = manager().getResourceByExt(path);
        ASSERT_NE(resource, nullptr) << path;
        EXPECT_EQ(resource->getType(), type) << path;
        resource->release();
    }
    // An unknown or absent extension gives a null result rather than an error, and the unchanged
    // count shows that nothing was built on the way.
    const int made = ledger().made;
    EXPECT_EQ(manager().getResourceByExt("notes.txt"), nullptr);
    EXPECT_EQ(manager().getResourceByExt("noextension"), nullptr);
    EXPECT_EQ(ledger().made, made);
}

TEST_F(ResourceManagerTest, DocumentsStayCachedWhateverTheReleases)
{
    iXML* layout = manager().getXML("UI/Layout.xml");
    EXPECT_EQ(manager().getXML("ui/layout.xml"), layout);
    EXPECT_EQ(layout->getNodeCount("button"), 1u);

    // iXML and iResource are separate interfaces of one object, so getting from one to the other
    // needs a dynamic_cast.
    auto* resource = dynamic_cast<iResource*>(layout);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(manager().getResourceByExt("ui/layout.xml"), resource);
    // More releases than there were gets, followed by a sweep, and the document is still cached. A
    // pointer from getXML() thus stays valid without counting references.
    for (int i = 0; i < 5; ++i)
        resource->release();
    manager().freeUselessResources();
    EXPECT_EQ(manager().getLoadedResource("ui/layout.xml"), resource);

    // Deleting a document takes it out of the cache; the next get reads the file again.
    delete layout;
    EXPECT_FALSE(manager().isLoaded("ui/layout.xml"));
    EXPECT_NE(manager().getXML("ui/layout.xml"), nullptr);
}

TEST_F(ResourceManagerTest, DeviceWalksReachGraphicsResourcesAndRefreshReloadsAtlases)
{
    manager().getTexture("b.png");
    iResource* atlas = manager().getAtlas("a_4x4.atlas");
    manager().getShader("s.vsh");
    manager().getMesh("m.mesh");
    manager().getFont("f.fnt");

    // The reset takes two passes: every resource gets its "pre" call before the first "update".
    // The font is fetched too but appears in neither pass.
    manager().preResetGraphics();
    manager().restoreGraphics();
    // In creation order: a texture is made before the atlas it loads.
    const std::vector<String> walked = {
        "pre b.png",    "pre b.png>null_atlas",    "pre a_4x4.atlas",    "pre s.vsh",    "pre m.mesh",
        "update b.png", "update b.png>null_atlas", "update a_4x4.atlas", "update s.vsh", "update m.mesh"};
    EXPECT_EQ(ledger().calls, walked);

    ledger().calls.clear();
    manager().refresh();
    // A refresh handles atlases alone and finishes each one, "pre" then "update", before the next.
    // Here a_4x4.atlas comes first although b.png's atlas was created earlier, so the order
    // differs from the device walks.
    const std::vector<String> refreshed = {"pre a_4x4.atlas", "update a_4x4.atlas", "pre b.png>null_atlas",
                                           "update b.png>null_atlas"};
    EXPECT_EQ(ledger().calls, refreshed);
    atlas->release();
}

TEST_F(ResourceManagerTest, UnloadingDropsOneReferenceOfTheExactPath)
{
    manager().getFont("f.fnt");
    // The path is not lowered here, so "F.fnt" matches no entry and the reference stays.
    manager().unloadUselessResource("F.fnt");
    manager().freeUselessResources();
    EXPECT_EQ(ledger().destroyed, 0);

    manager().unloadUselessResource("f.fnt");
    manager().unloadUselessResource("f.fnt"); // no longer referenced: nothing more
    manager().freeUselessResources();
    EXPECT_EQ(ledger().destroyed, 1);
}

TEST_F(ResourceManagerTest, AResourceDestroyedWhileQueuedLeavesTheQueue)
{
    iResource* font = manager().getFont("f.fnt");
    font->release();
    // Destroys the object directly while its queue entry is waiting, so destruction itself has to
    // clear both the queue and the path list.
    font->destroy();
    manager().freeUselessResources(); // must not touch the dead object
    EXPECT_EQ(ledger().destroyed, 1);
    EXPECT_FALSE(manager().isLoaded("f.fnt"));
}

// Six fakes are made: two textures, an atlas for each, a sound and a font. Stopping destroys five
// of them, whether referenced, queued or held by a texture; the document is not a fake and is not
// counted.
TEST_F(ResourceManagerTest, TheManagersEndDestroysEverythingItHolds)
{
    manager().getTexture("ui/menu_8x8.atlas:ok");
    manager().getTexture("z.png");
    manager().getXML("ui/layout.xml");
    manager().getSound("queued.wav")->release();
    iResource* kept = manager().getFont("kept.fnt");
    manager().removeResourceFromList("kept.fnt");

    m_folder.stop();
    EXPECT_EQ(ledger().made - ledger().destroyed, 1); // only the forgotten font, which its holder keeps
    kept->release();                                  // without a manager the last release destroys at once
    EXPECT_EQ(ledger().made, ledger().destroyed);
}

TEST_F(ResourceManagerTest, TheResourceLogListsEverythingButAtlases)
{
    manager().resourcesToLog("empty.xml");
    EXPECT_EQ(readUserText("empty.xml"), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n</ResourceLog>");

    // Loads an atlas as well, and the next line leaves another one cached without a reference.
    // Neither may show up in the log.
    manager().getTexture("ui/b_8x8.atlas:ok");
    manager().getAtlas("only_1x1.atlas")->release();
    manager().getFont("f&g.fnt");
    manager().getXML("ui/layout.xml");
    manager().resourcesToLog("log.xml");
    const String bytes = m_folder.readUser("log.xml");
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal. The pair
    // is "<" in UTF-16LE.
    EXPECT_EQ(bytes.substr(0, 2), String("<\0", 2)); // no byte-order mark
    // Entries come out in path order, not fetch order: the font was fetched after the texture but
    // is listed first.
    EXPECT_EQ(readUserText("log.xml"), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n"
                                       "<Tag Path=\"f&amp;g.fnt\" Type=\"2\" />\n"
                                       "<Tag Path=\"ui/b_8x8.atlas:ok\" Type=\"0\" />\n"
                                       "<Tag Path=\"ui/layout.xml\" Type=\"1\" />\n"
                                       "</ResourceLog>");
}

TEST_F(ResourceManagerTest, TheResourceLogLoadsItsEntriesBack)
{
    // The list file has to be in place before the start. Restarting gives a new manager without
    // loaders, so the fakes are registered again.
    m_folder.stop();
    m_folder.data("res.xml", "<ResourceLog><Tag Path='a&amp;b.fnt' Type='2'/><Tag Path='seven.fnt' Type='7'/>"
                             "<Tag Path='ui/layout.xml' Type='1'/><Tag Path='C.png' Type='0'/>"
                             "<Tag Path='late.fnt' Type='2'/><Tag Path='missing.fnt' Type='2'/></ResourceLog>");
    m_folder.start();
    registerFakes(manager());
    iXML* list = manager().getXML("res.xml");

    // Covers entries 0 to 3, which leaves out "late.fnt" at index 4.
    manager().logToResources(list, 0, 4);
    iResource* font = manager().getLoadedResource("a&b.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->isReferenced()); // loaded and given back: it lives only until the sweep
    // Type 7 is skipped without an error. The extension would have named a font, so the Type
    // attribute decides.
    EXPECT_FALSE(manager().isLoaded("seven.fnt"));
    EXPECT_TRUE(manager().isLoaded("ui/layout.xml"));
    EXPECT_TRUE(manager().isLoaded("c.png"));
    EXPECT_FALSE(manager().isLoaded("late.fnt"));

    manager().freeUselessResources();
    EXPECT_FALSE(manager().isLoaded("a&b.fnt"));
    // The font loaded by the log is swept, but a document loaded the same way stays.
    EXPECT_TRUE(manager().isLoaded("ui/layout.xml"));

    // A failing entry stops the load; the entries before it were loaded.
    EXPECT_EQ(errorOf([&] { manager().logToResources(list, 4, 1000); }), "File \"missing.fnt\" not found.");
    EXPECT_TRUE(manager().isLoaded("late.fnt"));
}

TEST_F(ResourceManagerTest, TheMemoryReportOfAnEmptyManager)
{
    // The last element holds several lines in one string, because the report writes its closing
    // part as a single entry.
    const char* const lines[] = {"=============== ATLAS LIST", "Atlas count = 0, memory = 0", "Texture count = 0",
                                 "Mesh count = 0, vertex_count=0, anim_vertex_count=0, bone_count=0",
                                 "Font count = 0\r\nSound count = 0\r\nXml count = 0\r\nDone."};
    manager().logMemoryReport(cFileManager::getInstance()->create("report.txt", true).get());
    EXPECT_EQ(readUserText("report.txt"), String(lines[0]) + "\r\n" + lines[1] + "\r\n\r\n" + lines[2] + "\r\n\r\n" +
                                              lines[3] + "\r\n\r\n" + lines[4]);

    // Without a file every line becomes one entry of "syslog", verbatim.
    manager().logMemoryReport(nullptr);
    std::ifstream syslog(toNarrow(cLogManager::getInstance()->getLog(L"syslog", false)->getPath()), std::ios::binary);
    std::stringstream log;
    log << syslog.rdbuf();
    const String text = log.str();
    // The log may hold earlier reports, so the search starts at the last heading. Each later
    // search starts from the previous match, which also checks the order of the entries.
    size_t at = text.rfind(lines[0]);
    for (const char* line : lines)
    {
        at = text.find(String(line) + "\n", at);
        ASSERT_NE(at, String::npos) << line;
    }
}

TEST_F(ResourceManagerTest, TheMemoryReportListsAtlasesLargestFirst)
{
    // Created first but expected last in the report, so creation order cannot pass for order by
    // size.
    iResource* small = manager().getAtlas("small_64x64.atlas");
    manager().getTexture("big_1024x512.atlas:ok");
    manager().getTexture("pic_128x128.png");
    // A forgotten document atlas still counts through the texture that holds it.
    manager().getTexture("gone_256x256.atlas:x");
    manager().removeResourceFromList("gone_256x256.atlas");
    manager().getMesh("m.mesh");
    manager().getFont("f.fnt");
    manager().getSound("s.wav");
    manager().getXML("ui/layout.xml");

    manager().logMemoryReport(cFileManager::getInstance()->create("report.txt", true).get());
    // Memory is width * height * 4: 1024 * 512 * 4 = 2097152 bytes, or 2048 KiB. With 262144,
    // 65536 and 16384 for the others, the total is 2441216. Three of the four atlases were loaded
    // through textures; the short "64x64" is followed by two tabs instead of one.
    EXPECT_EQ(readUserText("report.txt"), "=============== ATLAS LIST\r\n"
                                          " 1024x512\tbig_1024x512.atlas (2048 KiB)\r\n"
                                          " 256x256\tgone_256x256.atlas (256 KiB)\r\n"
                                          " 128x128\tpic_128x128.png>null_atlas (64 KiB)\r\n"
                                          " 64x64\t\tsmall_64x64.atlas (16 KiB)\r\n"
                                          "Atlas count = 4, memory = 2441216\r\n\r\n"
                                          "Texture count = 3\r\n\r\n"
                                          "Mesh count = 1, vertex_count=0, anim_vertex_count=0, bone_count=0\r\n\r\n"
                                          "Font count = 1\r\nSound count = 1\r\nXml count = 1\r\nDone.");
    small->release();
}
} // namespace
