/*
 * Resolves a picture's name to an atlas and a frame rectangle in it. The constructor calls load,
 * which fetches the atlas from the resource manager and copies the frame into m_frame; the
 * destructor gives the atlas reference back. getPlacement then works from this copy and the
 * atlas's image size.
 */
#include "engine/graphics/Texture.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Atlas.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{
cTexture::cTexture(const String& _name) : iResource(_name)
{
    TRACE_BEGIN
    load(_name);
    TRACE_END("cTexture::cTexture(const String& name)")
}

cTexture::~cTexture() noexcept(false)
{
    TRACE_BEGIN
    if (m_atlas)
        m_atlas->release();
    TRACE_END_UNLESS_UNWINDING("cTexture::~cTexture()")
}

void cTexture::load(const String& _name)
{
    TRACE_BEGIN
    const std::size_t colon = _name.find(':');
    // Only the first colon splits the name, so a frame id may contain more of them but the atlas
    // path may not. A name without one gets the single-image suffix and an empty frame id.
    const String atlas_name = colon == String::npos ? _name + cAtlas::SINGLE_IMAGE_SUFFIX : _name.substr(0, colon);
    const String frame_id = colon == String::npos ? String() : _name.substr(colon + 1);
    cResourceManager* resources = cResourceManager::getInstance();
    if (!resources)
        throw cString("No resource manager to load \"" + _name + "\"");
    iResource* atlas = resources->getAtlas(atlas_name);
    m_atlas = dynamic_cast<cAtlas*>(atlas);
    if (!m_atlas)
    {
        atlas->release();
        throw cString("\"" + atlas_name + "\" is not an atlas");
    }
    m_found = m_atlas->getFrame(frame_id, m_frame);
    TRACE_END("void cTexture::load(const String& name)")
}

// Adds no reference: the pointer is good only as long as this texture holds the atlas.
iResource* cTexture::getAtlasResource() const
{
    return m_atlas;
}

sTexturePlacement cTexture::getPlacement() const
{
    sTexturePlacement placement;
    placement.on_page = m_atlas && m_atlas->hasDocument();
    // Without an atlas the page size keeps the defaults of sTexturePlacement.
    if (m_atlas)
    {
        placement.page_width = static_cast<Float>(m_atlas->getImageWidth());
        placement.page_height = static_cast<Float>(m_atlas->getImageHeight());
    }
    placement.left = m_frame.left;
    placement.top = m_frame.top;
    placement.right = m_frame.right;
    placement.bottom = m_frame.bottom;
    placement.source_width = m_frame.sourceWidth;
    placement.source_height = m_frame.sourceHeight;
    placement.margin_left = m_frame.offsetX;
    placement.margin_top = m_frame.offsetY;
    placement.margin_right = m_frame.marginRight;
    placement.margin_bottom = m_frame.marginBottom;
    return placement;
}
} // namespace Engine
