#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <vector>

namespace Engine
{
class iResource;

/// Lists the textures handed out between beginGroup and endGroup and writes them as a resource
/// group file. The resource manager feeds it every texture; while idle it ignores them.
class cResourceGroupRecorder : public cSingleton<cResourceGroupRecorder>
{
public:
    cResourceGroupRecorder();
    /// Discards a running recording without writing it.
    ~cResourceGroupRecorder() noexcept(false) override;

    /// Starts recording into _path (relative to the current folder); ignored while recording.
    virtual void beginGroup(const String& _path);
    /// Records the texture's registered path, repeats included.
    virtual void addResource(iResource* _resource);
    /// Writes the group file and returns to idle; nothing while idle. Throws when the file cannot be
    /// written (the recording is dropped all the same).
    virtual void endGroup();

    Bool isRecording() const { return m_recording; }

private:
    Bool m_recording = false;
    String m_path;
    std::vector<String> m_names;
};
} // namespace Engine
