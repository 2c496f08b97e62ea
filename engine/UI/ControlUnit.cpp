// The mesh part of cControl: the unit a control with a mesh is drawn as, and the cross-fade between
// skeletal animations.
#include "engine/UI/Control.h"

#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/TextureBinding.h"
#include "engine/UI/MeshUnit.h"

namespace Engine
{
namespace
{
// The time an animation has already run: it shows its whole length once per anim_length of the
// control's position.
Float animationTime(const cAnimation& _animation, Float _position, Float _animLength)
{
    // Scales the control's position into the animation's own time: at position 0.5 with an
    // anim_length of 2, an animation 3 long stands at 0.5 * 3 / 2 = 0.75. A zero or negative
    // anim_length gives time 0 instead of a division by zero.
    return _animLength > 0.0f ? _position * _animation.getLength() / _animLength : 0.0f;
}
} // namespace

void cControl::loadUnitXML(iXML* _xml)
{
    // The angle is converted back only when the attribute was read, so an absent one leaves the
    // radians untouched by a round trip through degrees. The members are written without assign:
    // getUnit refills the unit on each call and needs no dirty mark.
    Float degrees = 0.0f;
    if (readAttribute(_xml, L"pitch", degrees = m_pitch * DEGREES_PER_RADIAN))
        m_pitch = degrees * RADIANS_PER_DEGREE;
    if (readAttribute(_xml, L"yaw", degrees = m_yaw * DEGREES_PER_RADIAN))
        m_yaw = degrees * RADIANS_PER_DEGREE;
    readAttribute(_xml, L"scale", m_scale);
    readAttribute(_xml, L"LightingEnable", m_lightingEnable);
    readAttribute(_xml, L"LightTable", m_lightTable);
    readAttribute(_xml, L"AmbientColor", m_ambientColor);
    readAttribute(_xml, L"SpecularColor", m_specularColor);
    readAttribute(_xml, L"EmissiveColor", m_emissiveColor);
    readAttribute(_xml, L"Power", m_power);
    readAttribute(_xml, L"AnimBlendTime", m_animBlendTime);
    readAttribute(_xml, L"IsAniblend", m_isAniblend);
}

const sUnit* cControl::getUnit()
{
    if (!getMesh())
        return nullptr;
    // The same member is refilled on each call, so a caller holding the pointer sees the next
    // call's values.
    makeUnit(m_unit);
    return &m_unit;
}

void cControl::makeUnit(sUnit& _unit)
{
    TRACE_BEGIN
    auto* animation = dynamic_cast<cAnimation*>(getAnimation());
    _unit.mesh = dynamic_cast<iMesh*>(getMesh());
    _unit.animation = animation;
    _unit.texture = toTexture(getFirstPicture());
    // One cursor per bone, starting again from the first key. The unit holds a bare pointer into
    // this vector, which assign may reallocate, so the pointer has to be taken again afterwards.
    m_keyCursors.assign(animation ? animation->getBones().size() : 0, 0);
    _unit.key_cursors = m_keyCursors.empty() ? nullptr : m_keyCursors.data();
    if (animation)
        _unit.time = animationTime(*animation, m_animPosition, anim_length);
    _unit.world = makeUnitWorld(m_scale, m_yaw, m_pitch, m_position, m_deep);
    _unit.lighting = m_lightingEnable;
    _unit.light_table = static_cast<UInt>(m_lightTable);
    const Float rootAlpha = getRootAlpha();
    _unit.material = makeUnitMaterial(m_color, m_ambientColor, m_specularColor, m_emissiveColor, m_power, rootAlpha);
    DXColor color = m_color;
    color.a = m_color.a * rootAlpha;
    _unit.color = color.toARGB();
    TRACE_END("void cControl::makeUnit(sUnit& _unit)")
}

void cControl::setMesh(iResource* _mesh)
{
    if (_mesh != getMesh())
    {
        m_blendCountdown = 0.0f;
        m_unit.blend_weight = 0.0f;
    }
    cState::setMesh(_mesh);
}

void cControl::setAnimation(iResource* _animation)
{
    TRACE_BEGIN
    auto* next = dynamic_cast<cAnimation*>(_animation);
    m_keyCursors.assign(next ? next->getBones().size() : 0, 0);
    auto* old = dynamic_cast<cAnimation*>(getAnimation());
    auto* mesh = dynamic_cast<iMesh*>(getMesh());
    // A fade needs an old pose, a mesh to apply it to and a control on screen. Otherwise the new
    // animation takes over at once and the remains of an earlier fade are cancelled.
    if (!m_isAniblend || !old || !mesh || !isShown())
    {
        m_blendCountdown = 0.0f;
        m_unit.blend_weight = 0.0f;
        cState::setAnimation(_animation);
        return;
    }
    // The pose to blend from: the old animation a moment after where it stands.
    const std::vector<Matrix4>* bones = mesh->getBones();
    // Poses can be mixed only bone by bone. When the counts differ, the countdown and weight
    // become 0 and the change is a hard cut.
    const Bool matching = bones && bones->size() == old->getBones().size();
    m_blendCountdown = matching ? m_animBlendTime : 0.0f;
    m_unit.blend_weight = matching ? 1.0f : 0.0f;
    // Local cursors are needed because m_keyCursors has already been sized for the new animation.
    std::vector<UInt> cursors(old->getBones().size(), 0);
    // The old pose is worked out before cState::setAnimation stores the new animation, while
    // anim_length still belongs to the old one.
    old->setTime(animationTime(*old, m_animPosition, anim_length) + 0.01f, bones,
                 cursors.empty() ? nullptr : cursors.data());
    m_unit.previous_bones = old->m_matrices;
    cState::setAnimation(_animation);
    TRACE_END("void cControl::setAnimation(iResource* _animation)")
}

void cControl::stepAnimBlend()
{
    // The qualifier selects the free function; unqualified, the name would find this member, which
    // takes no arguments.
    m_unit.blend_weight =
        Engine::stepAnimBlend(m_blendCountdown, cTimer::getInstance()->getFrameTime(), m_animBlendTime);
}
} // namespace Engine
