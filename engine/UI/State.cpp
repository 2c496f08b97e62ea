/*
 * Holds what one state of a control shows: its picture frames, a mesh, an animation and the
 * settings of a frame grid. The state owns one reference to each resource it points to, taken
 * through shareResource or received from the resource manager, and gives it back when the resource
 * is replaced or the state is destroyed. Pictures come from a single texture or from a numbered
 * series of files, and loadXML fills the whole state from a layout element.
 */
#include "engine/UI/State.h"

#include "engine/base/Parse.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"

#include <cstdint>

namespace Engine
{
namespace
{
// A texture counts when its picture was found; anything that is no picture counts as found.
Bool isFound(const iResource* _texture)
{
    const iTextureInfo* source = iTextureInfo::of(_texture);
    return !source || source->isFound();
}

// The manager throws for a file it cannot load, so a name is looked up first: an atlas path names its
// atlas document before the colon.
Bool textureFileExists(const String& _name)
{
    const cFileManager* files = cFileManager::getInstance();
    // For "ui.xml:button" this looks up "ui.xml"; without a colon find gives npos and the whole
    // name is used. Without a file manager nothing counts as existing.
    return files && files->isExist(_name.substr(0, _name.find(':')));
}

} // namespace

cState::cState(const cState& _source)
    : anim_length(_source.anim_length), frames_count(_source.frames_count), frames_offset(_source.frames_offset),
      anim_columns(_source.anim_columns), anim_rows(_source.anim_rows), PlayAnimation(_source.PlayAnimation),
      anim_inverce(_source.anim_inverce), anim_loop(_source.anim_loop), animation(shareResource(_source.animation)),
      mesh(shareResource(_source.mesh))
{
    // With the space reserved, push_back cannot throw while a fresh reference is still unrecorded.
    frames.reserve(_source.frames.size());
    for (iResource* frame : _source.frames)
        frames.push_back(shareResource(frame));
}

cState& cState::operator=(const cState& _source)
{
    if (this == &_source)
        return *this;
    // The new references are taken before the old ones are released, so a picture both states use
    // never loses its last reference in between.
    std::vector<iResource*> copied;
    copied.reserve(_source.frames.size());
    for (iResource* frame : _source.frames)
        copied.push_back(shareResource(frame));
    clearPictures();
    frames = std::move(copied);
    setMesh(_source.mesh);
    if (_source.animation != animation)
        setAnimation(_source.animation);
    anim_columns = _source.anim_columns;
    anim_rows = _source.anim_rows;
    frames_count = _source.frames_count;
    anim_length = _source.anim_length;
    anim_loop = _source.anim_loop;
    PlayAnimation = _source.PlayAnimation;
    frames_offset = _source.frames_offset;
    anim_inverce = _source.anim_inverce;
    return *this;
}

// Declared noexcept(false) so that an error from a release can leave the destructor.
cState::~cState() noexcept(false)
{
    TRACE_BEGIN
    clearPictures();
    releaseResource(animation);
    releaseResource(mesh);
    TRACE_END_UNLESS_UNWINDING("cState::~cState()")
}

Bool cState::operator!=(const cState& _other) const
{
    // Resources are compared by pointer, so states match when they share the same objects; frames
    // must also agree in order.
    return animation != _other.animation || mesh != _other.mesh || anim_columns != _other.anim_columns ||
           anim_rows != _other.anim_rows || frames_count != _other.frames_count ||
           anim_length != _other.anim_length || anim_loop != _other.anim_loop ||
           PlayAnimation != _other.PlayAnimation || frames_offset != _other.frames_offset ||
           anim_inverce != _other.anim_inverce || frames != _other.frames;
}

iResource* cState::getPicture(UInt _index) const
{
    if (frames.empty())
        return nullptr;
    // An index past the end falls back to the first frame: with three frames, index 5 gives frame
    // 0. No reference is added for the caller, who must not release the result.
    return _index < frames.size() ? frames[_index] : frames[0];
}

void cState::setMesh(iResource* _mesh)
{
    // Taken before the release, so that setting the mesh already held does not free it.
    iResource* taken = shareResource(_mesh);
    releaseResource(mesh);
    mesh = taken;
}

void cState::setAnimation(iResource* _animation)
{
    // Same order as in setMesh, for the same reason.
    iResource* taken = shareResource(_animation);
    releaseResource(animation);
    animation = taken;
}

void cState::clearPictures()
{
    std::vector<iResource*> old;
    // The member is emptied before anything is released, so an error on the way cannot leave
    // released pointers in it for the destructor to release again. Frames must not be null, as
    // release is called on each unchecked.
    old.swap(frames);
    for (iResource* frame : old)
        frame->release();
}

void cState::setPicture(iResource* _texture)
{
    // The texture may be one of the current frames, so its reference is taken before they are
    // cleared. Null just leaves the state without pictures.
    iResource* taken = shareResource(_texture);
    clearPictures();
    if (taken)
        frames.push_back(taken);
}

// Tries the name as it stands first, then as a numbered series: "fire.png" becomes "fire#0.png",
// "fire#1.png" and so on. If neither is found, the state ends up without pictures and no error is
// raised here.
void cState::setPicture(const String& _name)
{
    TRACE_BEGIN
    clearPictures();
    if (_name.empty())
        return;
    cResourceManager* resources = cResourceManager::getInstance();
    iResource* texture = textureFileExists(_name) ? resources->getTexture(_name) : nullptr;
    if (texture && isFound(texture))
    {
        // The reference that came with the texture passes to the list, so it is not shared again.
        frames.push_back(texture);
        return;
    }
    // The file exists but its picture was not found, so the reference is given back before the
    // series is tried.
    if (texture)
        texture->release();

    // The number goes before the last dot, so "a.b.png" gives "a.b#0.png"; a name without a dot
    // has no series.
    const std::size_t dot = _name.rfind('.');
    if (dot == String::npos)
        return;
    const String stem = _name.substr(0, dot);
    const String extension = _name.substr(dot);
    for (UInt i = 0;; ++i)
    {
        const String numbered = stem + "#" + std::to_string(i) + extension;
        // The series ends at the first gap: with files 0, 1 and 3 only two frames are loaded, and
        // without number 0 there are none.
        if (!textureFileExists(numbered))
            return;
        iResource* frame = resources->getTexture(numbered);
        if (!isFound(frame))
        {
            frame->release();
            return;
        }
        frames.push_back(frame);
    }
    TRACE_END("void cState::setPicture(const String& _name)")
}

void cState::loadXML(iXML* _xml)
{
    // Cleared first, so an element without a Picture leaves no frames from an earlier load.
    TRACE_BEGIN
    clearPictures();
    const String picture = toNarrow((*_xml)[L"Picture"]);
    const String meshName = toNarrow((*_xml)[L"Mesh"]);
    const String animationName = toNarrow((*_xml)[L"Animation"]);
    cResourceManager* resources = cResourceManager::getInstance();
    releaseResource(mesh);
    if (!meshName.empty())
        mesh = resources->getMesh(meshName);
    releaseResource(animation);
    if (!animationName.empty())
        animation = resources->getAnimation(animationName);

    readAttribute(_xml, L"anim_length", anim_length);
    readAttribute(_xml, L"PlayAnimation", PlayAnimation);
    readAttribute(_xml, L"frames_count", frames_count);
    readAttribute(_xml, L"frames_offset", frames_offset);
    readAttribute(_xml, L"anim_loop", anim_loop);
    readAttribute(_xml, L"anim_inverce", anim_inverce);
    readAttribute(_xml, L"anim_columns", anim_columns);
    readAttribute(_xml, L"anim_rows", anim_rows);
    // A grid without cells would divide by zero wherever a frame is placed in it.
    if (anim_columns == 0)
        throw cString("The layout key \"anim_columns\" must not be 0");
    if (anim_rows == 0)
        throw cString("The layout key \"anim_rows\" must not be 0");
    // Multiplied in 64 bits because large counts overflow 32: 70000 by 70000 is 4900000000. With 4
    // columns and 2 rows, a frames_count of 10 is cut to 8; the cast back loses nothing, since the
    // product is then below frames_count.
    const std::uint64_t cells = std::uint64_t(anim_rows) * anim_columns;
    if (frames_count > cells)
        frames_count = static_cast<UInt>(cells);

    // Pictures are loaded after the grid checks, so a bad grid throws before a texture is
    // requested.
    if (!picture.empty())
        setPicture(picture);
    TRACE_END("void cState::loadXML(iXML* _xml)")
}
} // namespace Engine
