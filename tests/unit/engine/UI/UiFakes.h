#pragma once
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <map>

// Textures for the view tests: they load nothing and report the placement a test gives their path
// (by default a found 64 x 64 plain image, or for an atlas path a frame that is not found), so that quads are built as from real atlases.
namespace UiFakes
{
using namespace Engine;

struct sFakePicture
{
    Bool found = true;
    sTexturePlacement placement{false, 64, 64, 0, 0, 63, 63, 64, 64, 0, 0, 0, 0};
};

inline std::map<String, sFakePicture>& pictures()
{
    static std::map<String, sFakePicture> table;
    return table;
}

class cFakeTexture : public iResource, public iTextureInfo
{
public:
    explicit cFakeTexture(const String& _path) : iResource(_path)
    {
        const auto found = pictures().find(_path);
        if (found != pictures().end())
            m_picture = found->second;
        else if (_path.find(':') != String::npos)
            m_picture.found = false; // an atlas frame that no test named
    }
    Int getType() const override { return RT_TEXTURE; }
    iResource* getAtlasResource() const override { return nullptr; }
    Bool isFound() const override { return m_picture.found; }
    sTexturePlacement getPlacement() const override { return m_picture.placement; }

private:
    sFakePicture m_picture;
};

/// An atlas sub-image: rectangle (left, top, right, bottom) on a page, untrimmed size and margins.
inline sFakePicture atlasFrame(Float _left, Float _top, Float _right, Float _bottom, Float _pageWidth = 256,
                               Float _pageHeight = 256)
{
    sFakePicture picture;
    picture.placement = {true, _pageWidth, _pageHeight, _left, _top, _right, _bottom, _right - _left,
                         _bottom - _top, 0, 0, 0, 0};
    return picture;
}

/// Makes every texture a fake; call after the engine started.
inline void registerFakeTextures()
{
    pictures().clear();
    cResourceManager::getInstance()->setResourceFactory(RT_TEXTURE,
                                                        [](const String& _path) -> iResource*
                                                        { return new cFakeTexture(_path); });
}

/// A child element of a document of the resource manager.
inline iXML* node(const String& _document, const String& _name)
{
    iXML* document = cResourceManager::getInstance()->getXML(_document);
    iXML* child = nullptr;
    EXPECT_TRUE(document->get(_name, child)) << _name;
    return child;
}
} // namespace UiFakes
