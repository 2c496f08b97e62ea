#include "engine/graphics/Shader.h"

#include "engine/base/Trace.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ModelFile.h"

#include <cstring>

namespace Engine
{
namespace
{
constexpr std::uint32_t END_TOKEN = 0x0000FFFF;
} // namespace

cShader::cShader(const String& _name) : iResource(_name)
{
    TRACE_BEGIN
    const std::vector<char> bytes = readWholeFile(_name);
    m_source.assign(bytes.begin(), bytes.end());
    m_sourceSize = m_source.size();
    update();
    TRACE_END("cShader::cShader(const String& name)")
}

cShader::~cShader() noexcept(false)
{
    TRACE_BEGIN
    // The device shader would outlive its resource otherwise.
    if (m_handle != 0)
        preUpdate();
    TRACE_END_UNLESS_UNWINDING("cShader::~cShader()")
}

void cShader::update()
{
    TRACE_BEGIN
    iGraphicsResources* graphics = iGraphicsResources::getInstance();
    if (!graphics)
        return;
    // The device reads whole tokens, no more than the bytes hold: a copy aligned to them, the last one
    // padded with zeros, and an end token after it for a file that lacks one.
    std::vector<std::uint32_t> tokens((m_source.size() + 3) / 4 + 1, 0);
    if (!m_source.empty())
        std::memcpy(tokens.data(), m_source.data(), m_source.size());
    tokens.back() = END_TOKEN;
    SHADER handle = m_handle;
    graphics->getResource(tokens.data(), ULong(tokens.size() * 4), handle);
    m_handle = handle;
    TRACE_END("void cShader::update()")
}

void cShader::preUpdate()
{
    TRACE_BEGIN
    if (iGraphicsResources* graphics = iGraphicsResources::getInstance())
        graphics->releaseResource(m_handle);
    m_handle = 0;
    TRACE_END("void cShader::preUpdate()")
}
} // namespace Engine
