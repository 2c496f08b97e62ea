// The whole sample data folder, loaded the way the game loads it: every XML file parses, and every
// picture, font, particle file, sound, text key and effect that the data or the game's code names is
// there. A name that is missing fails softly in the running game (a blank control, a silent sound),
// so only a check like this one finds it.
#include "engine/base/Text.h"
#include "engine/files/FileManager.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "tests/unit/support/DataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace
{
const fs::path sampleData = fs::path(SUNSTONES_DATA_DIR);
const fs::path sourceRoot = fs::path(SUNSTONES_SOURCE_DIR);

// A value that names a file of the data folder: a path with the extension of a data file.
bool namesFile(const std::string& _value)
{
    static const std::set<std::string> extensions = {"png", "jpg", "jpeg", "jng", "mng", "bmp", "tga", "dds",
                                                     "pvr", "wav", "ogg", "fnt", "pyro", "mesh", "anim", "vsh"};
    const auto dot = _value.rfind('.');
    if (_value.empty() || dot == std::string::npos)
        return false;
    for (const char c : _value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_./-", c))
            return false;
    std::string extension = _value.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extensions.count(extension) > 0;
}

struct sNamed
{
    std::string name;
    bool numbered = false; // "+" follows: a colour or variant number is appended
};

/// The fixed names that the calls starting with _call give as their first argument.
std::vector<sNamed> namedBy(const std::string& _code, const std::string& _call)
{
    std::vector<sNamed> found;
    for (auto at = _code.find(_call); at != std::string::npos; at = _code.find(_call, at + 1))
    {
        auto open = _code.find('(', at + _call.size());
        if (open == std::string::npos || open > at + _call.size() + 40)
            continue;
        auto quote = _code.find_first_not_of(" \t\r\nL", open + 1);
        if (quote == std::string::npos || _code[quote] != '"')
            continue;
        const auto close = _code.find('"', quote + 1);
        if (close == std::string::npos)
            break;
        sNamed named{_code.substr(quote + 1, close - quote - 1)};
        const auto next = _code.find_first_not_of(" \t\r\n", close + 1);
        named.numbered = next != std::string::npos && _code[next] == '+';
        found.push_back(named);
    }
    return found;
}

std::vector<std::string> xmlFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(sampleData))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().lexically_relative(sampleData).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::set<std::string> childNames(const String& _file)
{
    std::set<std::string> names;
    iXML* document = cResourceManager::getInstance()->getXML(_file);
    iXML* child = nullptr;
    String name;
    for (UInt i = 0; document->get(i, child, &name); ++i)
        names.insert(name);
    return names;
}

std::string readText(const fs::path& _path)
{
    std::ifstream in(_path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class cSampleDataCheck
{
public:
    cSampleDataCheck()
    {
        m_folder.startOn(sampleData);
        m_strings = std::make_unique<cStringManager>();
        m_strings->setDumpStrings(true); // a text without translation then comes back marked
        m_effects = childNames("Effects/Effects.xml");
        m_sounds = childNames("Sounds/GameSounds.xml");
    }

    std::vector<std::string>& findings() { return m_findings; }

    void checkDocument(const std::string& _file)
    {
        iXML* document = nullptr;
        try
        {
            document = cResourceManager::getInstance()->getXML(_file);
        }
        catch (...)
        {
        }
        if (!document || !document->isValid())
        {
            m_findings.push_back(_file + ": does not load");
            return;
        }
        walk(_file, "", document);
    }

    /// Effects and sounds the game's code names with a fixed text. A name followed by "+" (or given to a
    /// helper that appends one) gets an item colour, variant or act number: one such must be there.
    void checkCode()
    {
        for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "src"))
        {
            if (!entry.is_regular_file())
                continue;
            const std::string code = readText(entry.path());
            const std::string where = entry.path().lexically_relative(sourceRoot).generic_string();
            for (const char* call : {"createEffect<", "prepareEffect<", "makeEffect", "childEffect", "startEffect"})
                for (const auto& [name, numbered] : namedBy(code, call))
                    if ((numbered || !m_effects.count(name)) && !numberedIn(m_effects, name))
                        m_findings.push_back(where + ": effect \"" + name + "\" is not in Effects/Effects.xml");
            for (const char* call : {"playSound", "playOnce", "->createSound", "->play"})
                for (const auto& [name, numbered] : namedBy(code, call))
                    if ((numbered || !m_sounds.count(name)) && !numberedIn(m_sounds, name) &&
                        !(std::strcmp(call, "playOnce") == 0 && m_effects.count(name))) // the level's bars play effects once
                        m_findings.push_back(where + ": sound \"" + name + "\" is not in Sounds/GameSounds.xml");
            for (const auto& [name, numbered] : namedBy(code, "getString"))
                checkKey(where, name);
        }
    }

private:
    /// Whether _names holds _base followed by a number (a colour, a variant, an act).
    static bool numberedIn(const std::set<std::string>& _names, const std::string& _base)
    {
        for (auto it = _names.lower_bound(_base); it != _names.end() && it->rfind(_base, 0) == 0; ++it)
            if (it->size() > _base.size() && std::isdigit(static_cast<unsigned char>((*it)[_base.size()])))
                return true;
        return false;
    }

    void walk(const std::string& _file, const std::string& _path, iXML* _node)
    {
        const std::string where = _file + ": " + _path;
        std::map<std::string, std::string> attributes;
        for (UInt i = 0; const auto* attribute = (*_node)[i]; ++i)
            attributes[toNarrow((*attribute)->first)] = toNarrow((*attribute)->second);
        for (const auto& [name, value] : attributes)
        {
            if (namesFile(value))
                checkFile(where + " " + name, value);
            if (name.rfind("EffectAlias", 0) == 0 || name == "BaseEffect")
                if (!value.empty() && !m_effects.count(value))
                    m_findings.push_back(where + " " + name + ": effect \"" + value + "\" is not in Effects/Effects.xml");
        }
        const String text = trim(toNarrow(_node->getValue()));
        if (namesFile(text))
            checkFile(where, text);

        // A text control draws with a bitmap font or not at all.
        if (attributes.count("Font"))
        {
            const std::string& font = attributes["Font"];
            if (font.size() < 4 || font.compare(font.size() - 4, 4, ".fnt") != 0)
                m_findings.push_back(where + ": Font \"" + font + "\" is no bitmap font");
            if (attributes["Texture"].empty())
                m_findings.push_back(where + ": text without its font's Texture");
        }
        else if (attributes.count("String") && attributes.count("Align"))
            m_findings.push_back(where + ": text without a bitmap Font");
        // Texts the game translates; a plain text shows as it stands, a key such as "ComicIntro1" must be there.
        if (attributes["Localized"] != "0")
            for (const char* name : {"String", "Text", "CaptionText", "Postfix", "url"})
                if (attributes.count(name) && isKey(attributes[name]))
                    checkKey(where + " " + name, attributes[name]);
        if (isKey(text))
            checkKey(where, text);

        iXML* child = nullptr;
        String name;
        for (UInt i = 0; _node->get(i, child, &name); ++i)
            walk(_file, _path + "/" + name, child);
    }

    void checkFile(const std::string& _where, const std::string& _name)
    {
        if (!cFileManager::getInstance()->isExist(_name))
            m_findings.push_back(_where + ": \"" + _name + "\" is not in the data folder");
    }

    /// One word that joins words or numbers: "ScoreCombo1", "example_caves", not "Menu" nor "0.5".
    static bool isKey(const std::string& _text)
    {
        if (_text.empty() || _text.find_first_of(" ./") != std::string::npos)
            return false;
        bool joins = false;
        for (size_t i = 0; i < _text.size(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(_text[i]);
            if (!std::isalnum(c) && c != '_')
                return false;
            const unsigned char before = i ? static_cast<unsigned char>(_text[i - 1]) : 0;
            joins = joins || c == '_' || (std::isupper(c) && std::islower(before)) || (std::isdigit(c) && std::isalpha(before));
        }
        return joins;
    }

    void checkKey(const std::string& _where, const std::string& _key)
    {
        const WString translation = m_strings->getString(toWide(_key));
        if (translation.rfind(L"!!!!!!!", 0) == 0)
            m_findings.push_back(_where + ": text \"" + _key + "\" is not in sys/strings.xml");
    }

    static String trim(const String& _text)
    {
        const auto first = _text.find_first_not_of(" \t\r\n");
        if (first == String::npos)
            return String();
        return _text.substr(first, _text.find_last_not_of(" \t\r\n") - first + 1);
    }

    TestSupport::cDataFolder m_folder;
    std::unique_ptr<cStringManager> m_strings;
    std::set<std::string> m_effects;
    std::set<std::string> m_sounds;
    std::vector<std::string> m_findings;
};

std::string report(const std::vector<std::string>& _findings)
{
    std::string text;
    for (const auto& finding : _findings)
        text += "\n  " + finding;
    return text;
}

TEST(SampleDataComplete, EveryDocumentLoadsAndEveryNameItGivesIsThere)
{
    cSampleDataCheck check;
    const auto files = xmlFiles();
    ASSERT_GT(files.size(), 50u);
    for (const auto& file : files)
        check.checkDocument(file);
    EXPECT_TRUE(check.findings().empty()) << report(check.findings());
}

TEST(SampleDataComplete, EveryEffectSoundAndTextTheCodeNamesIsThere)
{
    cSampleDataCheck check;
    check.checkCode();
    EXPECT_TRUE(check.findings().empty()) << report(check.findings());
}

// Depths are absolute, so a particle effect that the board's code makes without a depth of its own lies
// under the board's panel and its items, and nobody sees it: every particle part of those effects is
// drawn above the items at rest.
TEST(SampleDataComplete, TheBoardsParticleEffectsAreDrawnAboveItsItems)
{
    TestSupport::cDataFolder folder;
    folder.startOn(sampleData);
    cResourceManager* resources = cResourceManager::getInstance();
    Float itemsDeep = 0.0f;
    for (const auto& entry : fs::directory_iterator(sampleData / "Game/Board/Items"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        Float deep = 0.0f;
        readAttribute(resources->getXML("Game/Board/Items/" + entry.path().filename().string()), L"deep", deep);
        itemsDeep = std::max(itemsDeep, deep);
    }
    ASSERT_GT(itemsDeep, 0.0f);
    iXML* effects = resources->getXML("Effects/Effects.xml");
    std::vector<std::string> findings;
    std::set<std::string> checked;
    // Each node of the effect that plays a particle file, at any level of its tree.
    const std::function<void(const std::string&, iXML*)> walk = [&](const std::string& _where, iXML* _node)
    {
        Float deep = 0.0f;
        readAttribute(_node, L"deep", deep);
        if (!(*_node)[L"pyro_file"].empty() && deep <= itemsDeep)
            findings.push_back(_where + ": deep " + std::to_string(deep) + ", under the items");
        iXML* child = nullptr;
        String name;
        for (UInt i = 0; _node->get(i, child, &name); ++i)
            walk(_where + "/" + name, child);
    };
    const auto check = [&](const std::string& _id)
    {
        iXML* node = nullptr;
        if (checked.insert(_id).second && effects->get(_id, node) && node)
            walk(_id, node);
    };
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "src/Game/Board"))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string code = readText(entry.path());
        for (const char* call : {"createEffect<", "prepareEffect<"})
            for (const auto& [name, numbered] : namedBy(code, call))
            {
                check(name);
                for (char digit = '0'; numbered && digit <= '9'; ++digit)
                    check(name + digit);
            }
    }
    EXPECT_GT(checked.size(), 20u);
    EXPECT_TRUE(findings.empty()) << report(findings);
}

// The loaded-resource lookup compares paths exactly, unlike the file lookups: a module that lists a file
// in another case loads it again under that name, beside the copy already loaded.
TEST(SampleDataComplete, ModuleFileListsGiveEachPathInItsOwnCase)
{
    TestSupport::cDataFolder folder;
    folder.startOn(sampleData);
    std::vector<std::string> findings;
    std::set<std::string> onDisk;
    for (const auto& entry : fs::recursive_directory_iterator(sampleData))
        onDisk.insert(entry.path().lexically_relative(sampleData).generic_string());
    UInt listed = 0;
    for (const auto& entry : fs::directory_iterator(sampleData / "Modules"))
    {
        const String file = "Modules/" + entry.path().filename().string();
        iXML* module = cResourceManager::getInstance()->getXML(file);
        iXML::TAG_LIST paths;
        module->getRecursive("File", paths);
        module->getRecursive("Folder", paths);
        for (iXML* path : paths)
        {
            ++listed;
            const String name = toNarrow((*path)[L"Path"]);
            if (!onDisk.count(name))
                findings.push_back(file + ": \"" + name + "\" is not a path of the data folder in this case");
        }
    }
    EXPECT_GT(listed, 0u);
    EXPECT_TRUE(findings.empty()) << report(findings);
}
} // namespace
