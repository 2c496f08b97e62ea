/*
 * Computes what a mesh control is drawn with: its world matrix, its material and the weight of its
 * animation cross-fade. The functions keep no state between calls; the only thing changed outside
 * them is the countdown that stepAnimBlend receives by reference.
 */
#include "engine/UI/MeshUnit.h"

#include <cmath>

namespace Engine
{
Matrix3 quaternionRotation(Float _x, Float _y, Float _z, Float _w)
{
    Matrix3 r;
    // These formulas give a pure rotation only for a quaternion of length 1. For 90 degrees about
    // y, y and w are both about 0.707, so r(0, 0) is 0, r(0, 2) is 1 and r(2, 0) is -1.
    r(0, 0) = 1.0f - 2.0f * (_y * _y + _z * _z);
    r(0, 1) = 2.0f * (_x * _y - _z * _w);
    r(0, 2) = 2.0f * (_x * _z + _y * _w);
    r(1, 0) = 2.0f * (_x * _y + _z * _w);
    r(1, 1) = 1.0f - 2.0f * (_x * _x + _z * _z);
    r(1, 2) = 2.0f * (_y * _z - _x * _w);
    r(2, 0) = 2.0f * (_x * _z - _y * _w);
    r(2, 1) = 2.0f * (_y * _z + _x * _w);
    r(2, 2) = 1.0f - 2.0f * (_x * _x + _y * _y);
    return r;
}

Matrix4 makeUnitWorld(const Vector3& _scale, Float _yaw, Float _pitch, const Vector2& _position, Float _deep)
{
    // A quaternion holds the sine and cosine of half the angle, hence the divisions by 2.
    Matrix3 rotation = quaternionRotation(0.0f, std::sin(_yaw / 2.0f), 0.0f, std::cos(_yaw / 2.0f));
    multiplyMatrix3InPlace(rotation, quaternionRotation(std::sin(_pitch / 2.0f), 0.0f, 0.0f, std::cos(_pitch / 2.0f)));
    // The flip and the scale are diagonal: they scale the rows of the rotation.
    const Float rowScale[3] = {_scale.x, -_scale.y, -_scale.z};
    Matrix4 world;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            world(row, column) = rowScale[row] * rotation(row, column);
    world(3, 0) = _position.x;
    world(3, 1) = _position.y;
    world(3, 2) = _deep;
    world(3, 3) = 1.0f;
    return world;
}

Platform::D3DMATERIAL8 makeUnitMaterial(const DXColor& _diffuse, const DXColor& _ambient, const DXColor& _specular,
                                        const DXColor& _emissive, Float _power, Float _rootAlpha)
{
    const auto faded = [_rootAlpha](const DXColor& _c) {
        return Platform::D3DCOLORVALUE{_c.r, _c.g, _c.b, _c.a * _rootAlpha};
    };
    Platform::D3DMATERIAL8 material;
    material.Diffuse = faded(_diffuse);
    material.Ambient = faded(_ambient);
    material.Specular = faded(_specular);
    material.Emissive = faded(_emissive);
    material.Power = _power;
    return material;
}

Float stepAnimBlend(Float& _countdown, Float _frameTime, Float _blendTime)
{
    // With a countdown of 0.1, a frame of 0.03 and a blend time of 0.15, the countdown becomes
    // 0.07 and the weight about 0.47. A frame longer than the rest ends the fade at exactly 0.
    if (_countdown > 0.0f)
        _countdown -= _frameTime;
    if (_countdown < 0.0f)
        _countdown = 0.0f;
    // A blend time of 0 would divide by zero: there is nothing to blend over.
    return _blendTime > 0.0f ? _countdown / _blendTime : 0.0f;
}
} // namespace Engine
