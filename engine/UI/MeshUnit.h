#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"

#include "platform/d3d8/Device.h"

namespace Engine
{
/// The rotation of the unit quaternion (x, y, z, w), for row vectors.
Matrix3 quaternionRotation(Float _x, Float _y, Float _z, Float _w);

/// The world matrix of a mesh control (row vectors, translation in the last row): the mesh's upward y
/// turned into the screen's downward y (z mirrored with it), then scaled, turned by the yaw about y and
/// the pitch about x (radians), and moved to the position at the given depth.
Matrix4 makeUnitWorld(const Vector3& _scale, Float _yaw, Float _pitch, const Vector2& _position, Float _deep);

/// A mesh control's material: its colours with their alpha times the tree's alpha factor.
Platform::D3DMATERIAL8 makeUnitMaterial(const DXColor& _diffuse, const DXColor& _ambient, const DXColor& _specular,
                                        const DXColor& _emissive, Float _power, Float _rootAlpha);

/// One frame of an animation cross-fade: the countdown falls by the frame time to no less than 0;
/// returns the weight of the pose blended from, countdown / blend time, or 0 without a blend time.
Float stepAnimBlend(Float& _countdown, Float _frameTime, Float _blendTime);
} // namespace Engine
