#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"

#include <cstdio>
#include <vector>

// Stand-ins for the resource types that load real files: they load nothing, keep a ledger of what
// happened to them, and fail on any path that contains "missing". Like the real ones, atlases are
// only forgotten when the manager ends: whoever fetches one directly gives it back.
namespace ResourceFakes
{
using namespace Engine;

struct sLedger
{
    int made = 0;
    int destroyed = 0;
    std::vector<String> calls; // "pre <name>", "update <name>"
};

inline sLedger& ledger()
{
    static sLedger instance;
    return instance;
}

class cFake : public iResource
{
public:
    cFake(const String& _path, Int _type, Bool _mayFail = true) : iResource(_path), m_type(_type)
    {
        if (_mayFail && _path.find("missing") != String::npos)
            throw String("File \"" + _path + "\" not found.");
        ++ledger().made;
    }
    ~cFake() noexcept(false) override { ++ledger().destroyed; }
    Int getType() const override { return m_type; }
    void preUpdate() override { ledger().calls.push_back("pre " + getName()); }
    void update() override { ledger().calls.push_back("update " + getName()); }

private:
    Int m_type;
};

/// An atlas whose texture size is named in its path ("ui/menu_1024x512.atlas"); a path ending in
/// ".atlas" is a document, anything else a single image.
class cFakeAtlas : public cFake, public iAtlasInfo
{
public:
    explicit cFakeAtlas(const String& _path) : cFake(_path, RT_ATLAS)
    {
        const auto at = _path.find('_');
        if (at != String::npos)
            std::sscanf(_path.c_str() + at + 1, "%ux%u", &m_width, &m_height);
    }
    UInt getTextureWidth() const override { return m_width; }
    UInt getTextureHeight() const override { return m_height; }
    UInt getMemory() const override { return m_width * m_height * 4; }
    Bool hasDocument() const override
    {
        const String& name = getName();
        return name.size() > 6 && name.compare(name.size() - 6, 6, ".atlas") == 0;
    }

private:
    UInt m_width = 0;
    UInt m_height = 0;
};

/// A texture holding a reference on its atlas: "atlas:frame", or an image path whose atlas is
/// "<path>>null_atlas".
class cFakeTexture : public cFake, public iTextureInfo
{
public:
    // Only its atlas can fail to load.
    explicit cFakeTexture(const String& _path) : cFake(_path, RT_TEXTURE, false)
    {
        const auto colon = _path.find(':');
        m_atlas = cResourceManager::getInstance()->getAtlas(colon == String::npos ? _path + ">null_atlas"
                                                                                  : _path.substr(0, colon));
    }
    ~cFakeTexture() noexcept(false) override { m_atlas->release(); }
    iResource* getAtlasResource() const override { return m_atlas; }
    Bool isFound() const override { return true; }
    sTexturePlacement getPlacement() const override { return {}; }

private:
    iResource* m_atlas = nullptr;
};

template <Int TYPE> iResource* makeFake(const String& _path)
{
    return new cFake(_path, TYPE);
}

inline iResource* makeAtlas(const String& _path)
{
    return new cFakeAtlas(_path);
}

inline iResource* makeTexture(const String& _path)
{
    return new cFakeTexture(_path);
}

/// Registers the fakes for every type but animations, which stay without a loader.
inline void registerFakes(cResourceManager& _manager)
{
    ledger() = sLedger();
    _manager.setResourceFactory(RT_TEXTURE, makeTexture);
    _manager.setResourceFactory(RT_ATLAS, makeAtlas);
    _manager.setResourceFactory(RT_FONT, makeFake<RT_FONT>);
    _manager.setResourceFactory(RT_SHADER, makeFake<RT_SHADER>);
    _manager.setResourceFactory(RT_SOUND, makeFake<RT_SOUND>);
    _manager.setResourceFactory(RT_MESH, makeFake<RT_MESH>);
}
} // namespace ResourceFakes
