#pragma once
#include "engine/base/Types.h"

#include <vector>

namespace Engine
{
class iResource;
class iXML;

/// The look of a drawable thing: its picture frames, an optional mesh and skeletal animation, and the
/// numbers that turn an animation position into a frame. Holds one reference on every resource it
/// names. Copied and compared freely: the game keeps copies to save and restore an item's look.
class cState
{
public:
    cState() = default;
    cState(const cState& _source);
    cState& operator=(const cState& _source);
    virtual ~cState() noexcept(false);

    virtual void loadXML(iXML* _xml);
    virtual iResource* getFirstPicture() const { return getPicture(0); }
    /// Frame 0 for an index past the end; null without frames.
    virtual iResource* getPicture(UInt _index) const;
    virtual void setMesh(iResource* _mesh);
    virtual void setAnimation(iResource* _animation);

    Bool operator!=(const cState& _other) const;

    void clearPictures();
    /// The texture of the name, or when it is missing the numbered run name#0.ext, name#1.ext, ...
    void setPicture(const String& _name);
    void setPicture(iResource* _texture);
    const std::vector<iResource*>& getFrames() const { return frames; }
    iResource* getMesh() const { return mesh; }
    iResource* getAnimation() const { return animation; }

    Float anim_length = 1.0f;
    UInt frames_count = 1;
    UInt frames_offset = 0;
    UInt anim_columns = 1;
    UInt anim_rows = 1;
    Bool PlayAnimation = false;
    Bool anim_inverce = false;
    Bool anim_loop = true;

protected:
    iResource* animation = nullptr;
    iResource* mesh = nullptr;
    std::vector<iResource*> frames;
};
} // namespace Engine
