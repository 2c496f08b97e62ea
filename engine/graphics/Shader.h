#pragma once
#include "engine/base/Types.h"
#include "engine/files/Resource.h"

#include <cstdint>
#include <vector>

namespace Engine
{
/// A compiled vertex shader ("vsh" files): the function tokens as the file holds them, and the device
/// shader made from them with the engine's sprite vertex declaration. The device shader is dropped
/// before a device reset and made again after it; the resource releases it when it goes.
class cShader : public iResource
{
public:
    static constexpr Int resourceType = RT_SHADER;

    /// Reads the file and makes the device shader.
    explicit cShader(const String& _name);
    ~cShader() noexcept(false) override;

    Int getType() const override { return RT_SHADER; }
    /// Asks the device to make the shader from m_source; the handle lands in m_handle.
    void update() override;
    /// Releases the device shader of m_handle and sets it to 0.
    void preUpdate() override;

    /// 0 while there is no device shader.
    std::uint32_t m_handle = 0;
    std::vector<Byte> m_source;
    ULong m_sourceSize = 0;
};
} // namespace Engine
