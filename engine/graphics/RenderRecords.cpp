/*
 * Keeps reference counts balanced as render records are copied, moved and destroyed. Copies and
 * the destructor go through reset, while moves hand over the pointer and leave the source null
 * without touching its count.
 */
#include "engine/graphics/RenderRecords.h"

#include "engine/files/Resource.h"

#include <utility>

namespace Engine
{
cShaderRef::cShaderRef(const cShaderRef& _other)
{
    reset(_other.m_shader);
}

cShaderRef& cShaderRef::operator=(const cShaderRef& _other)
{
    reset(_other.m_shader); // a self-assignment takes the new reference before giving up the old one
    return *this;
}

cShaderRef::cShaderRef(cShaderRef&& _other) noexcept : m_shader(std::exchange(_other.m_shader, nullptr)) {}

cShaderRef& cShaderRef::operator=(cShaderRef&& _other) noexcept
{
    if (this != &_other)
    {
        iResource* old = std::exchange(m_shader, std::exchange(_other.m_shader, nullptr));
        if (old)
            old->release();
    }
    return *this;
}

cShaderRef::~cShaderRef()
{
    reset();
}

void cShaderRef::reset(iResource* _shader)
{
    if (_shader)
        _shader->addRef();
    // The member already holds the new pointer when release runs, so the reference given up is no
    // longer reachable through this object.
    iResource* old = std::exchange(m_shader, _shader);
    if (old)
        old->release();
}

sPyroData::sPyroData() : local_matrix{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}} {}
} // namespace Engine
