/*
 * Puts an image on the device, keeps the table of named frames cut from it and counts its memory
 * with cGraphics. load goes one of two ways by the path: an atlas document supplies both the
 * image's name and the frames, while another path leads to the image directly. The graphics device
 * must exist by then, and for a document the resource manager too. A reload is preUpdate, which
 * lets the texture go, followed by update, which runs load again under the same name.
 */
#include "engine/graphics/Atlas.h"

#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/detail/ImageFileBytes.h"
#include "engine/resources/ResourceManager.h"

#include <algorithm>

namespace Engine
{
namespace
{
constexpr const char* DOCUMENT_SUFFIX = ">xml_atlas";

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale.
// readFrames and getFrame must both use it, or stored ids and looked-up ids would stop matching.
String lowerCase(String _text)
{
    std::transform(_text.begin(), _text.end(), _text.begin(),
                   [](char _c) { return _c >= 'A' && _c <= 'Z' ? char(_c - 'A' + 'a') : _c; });
    return _text;
}

/// An atlas document's path ends in the extension "atlas", taken after the last "." so that a dot in a
/// folder name cannot make an atlas an image.
Bool isDocumentPath(const String& _name)
{
    // The comparison is exact: "menu.atlas" is a document, but "menu.ATLAS" and
    // "menu.atlas>null_atlas" are taken as images.
    const std::size_t dot = _name.rfind('.');
    return dot != String::npos && _name.compare(dot + 1, String::npos, "atlas") == 0;
}

WString attribute(iXML& _node, const wchar_t* _name)
{
    return _node[_name];
}
} // namespace

cAtlas::cAtlas(const String& _name) : iResource(_name)
{
    TRACE_BEGIN
    load(_name);
    TRACE_END("cAtlas::cAtlas(const String& name)")
}

cAtlas::~cAtlas() noexcept(false)
{
    TRACE_BEGIN
    releaseTexture();
    TRACE_END_UNLESS_UNWINDING("cAtlas::~cAtlas()")
}

// The graphics device may already be gone; the texture is still released then and only the
// accounting is skipped. Clearing both members lets a later call subtract 0 and release nothing.
void cAtlas::releaseTexture()
{
    if (cGraphics* graphics = cGraphics::getInstance())
        graphics->subTextureMemory(m_memory);
    m_memory = 0;
    if (m_texture)
        m_texture->Release();
    m_texture = nullptr;
}

void cAtlas::preUpdate()
{
    if (m_texture)
        releaseTexture();
}

void cAtlas::update()
{
    TRACE_BEGIN
    load(getName());
    TRACE_END("void cAtlas::update()")
}

void cAtlas::load(const String& _name)
{
    TRACE_BEGIN
    String image_path;
    if (isDocumentPath(_name))
    {
        cResourceManager* resources = cResourceManager::getInstance();
        if (!resources)
            throw cString("No resource manager to load \"" + _name + "\"");
        m_document = resources->getXML(_name + DOCUMENT_SUFFIX);
        image_path = toNarrow(attribute(*m_document, L"texture"));
        readFrames();
    }
    else
    {
        // Cuts the marker off to get the real file: "gui/logo.png>null_atlas" reads
        // "gui/logo.png". A path without the marker is used whole.
        const std::size_t suffix = _name.find(SINGLE_IMAGE_SUFFIX);
        image_path = suffix == String::npos ? _name : _name.substr(0, suffix);
    }
    m_textureName = image_path;
    cGraphics* graphics = cGraphics::getInstance();
    if (!graphics)
        throw cString("No graphics device to load \"" + image_path + "\"");

    std::vector<Byte> bytes = detail::readImageFileBytes(image_path);
    Platform::D3DXIMAGE_INFO info;
    detail::namingImageFile(image_path, [&]
                            { graphics->getResource(bytes.data(), ULong(bytes.size()), m_texture, RLT_MANAGED, &info, 0, 0); });
    bytes = {};
    Platform::D3DSURFACE_DESC desc;
    m_texture->GetLevelDesc(0, &desc);
    m_imageWidth = info.Width;
    m_imageHeight = info.Height;
    m_textureWidth = desc.Width;
    m_textureHeight = desc.Height;
    // Four bytes per image pixel, so 100 x 50 counts 20000. The sum is kept in m_memory so that
    // releaseTexture takes off exactly what was added here.
    m_memory = m_imageWidth * m_imageHeight * 4;
    // A 100-pixel-wide image in a texture enlarged to 128 gives 0.78125, the part of the texture's
    // width the image fills.
    m_scaleU = Float(m_imageWidth) / Float(m_textureWidth);
    m_scaleV = Float(m_imageHeight) / Float(m_textureHeight);
    graphics->addTextureMemory(m_memory);
    TRACE_END("void cAtlas::load(const String& name)")
}

void cAtlas::readFrames()
{
    m_frames.clear();
    for (UInt i = 0; i < m_document->getNodeCount(); ++i)
    {
        iXML* node = nullptr;
        if (!m_document->get(i, node) || !node)
            continue;
        cRect rect;
        Vector2 size, offset;
        ULong rotated = 0;
        fromWString(attribute(*node, L"rect"), rect);
        fromWString(attribute(*node, L"source_size"), size);
        fromWString(attribute(*node, L"source_offset"), offset);
        fromWString(attribute(*node, L"rotated"), rotated); // frames are never rotated
        // Ids differing only in case share one entry, and the later node in the document replaces
        // the earlier.
        const String id = lowerCase(toNarrow(attribute(*node, L"id")));
        if (size.x <= 0.0f || size.y <= 0.0f)
            throw cString("Atlas \"" + getName() + "\": frame \"" + id + "\" has no source_size");
        // The rect's right and bottom are the last pixels inside, hence the + 1. The final two
        // values are the empty margins right of and below the cut-out. With rect 10, 20, 41, 51,
        // source size 40 x 40 and offset 3, 4 the frame ends at 42, 52 and the margins are 5 and
        // 4: 3 + 32 + 5 = 40.
        m_frames[id] = {rect.left,
                        rect.top,
                        rect.right + 1.0f,
                        rect.bottom + 1.0f,
                        size.x,
                        size.y,
                        offset.x,
                        offset.y,
                        size.x - offset.x - (rect.right - rect.left) - 1.0f,
                        size.y - offset.y - (rect.bottom - rect.top) - 1.0f};
    }
}

Bool cAtlas::getFrame(const String& _id, sAtlasFrame& _out) const
{
    if (m_frames.empty())
    {
        const Float w = Float(m_imageWidth), h = Float(m_imageHeight);
        _out = {0.0f, 0.0f, w - 1.0f, h - 1.0f, w, h, 0.0f, 0.0f, 0.0f, 0.0f};
        return true;
    }
    // The id is lowered as readFrames did when it filled the map.
    const auto found = m_frames.find(lowerCase(_id));
    if (found == m_frames.end())
        return false;
    _out = found->second;
    return true;
}

// Does nothing without a resource manager, so it has to be called after the manager is made.
void registerTextureResources()
{
    cResourceManager* resources = cResourceManager::getInstance();
    if (!resources)
        return;
    resources->setResourceFactory(RT_TEXTURE, [](const String& _path) -> iResource* { return new cTexture(_path); });
    resources->setResourceFactory(RT_ATLAS, [](const String& _path) -> iResource* { return new cAtlas(_path); });
}
} // namespace Engine
