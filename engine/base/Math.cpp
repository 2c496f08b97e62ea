/*
 * Supplies the vector, colour and matrix arithmetic of the engine. Points are treated as row
 * vectors, so a Matrix4 keeps its axes in the first three groups of four elements and its
 * translation in elements 12 to 14; the functions that build and apply these matrices depend on
 * that layout. Reciprocal square roots come in two grades: a rough one, used to normalize a
 * Vector3, and a refined one built on top of it.
 */
#include "engine/base/Math.h"

#include <bit>
#include <cmath>

namespace Engine
{
namespace
{
constexpr Float BYTE_TO_UNIT = 1.0f / 255.0f; // 0.003921569

// The first estimate of 1 / sqrt(_x) from the bit pattern of _x (the bits of -0.25 minus those of _x,
// halved), then one step that brings it within about 0.7 percent.
Float roughInvSqrt(Float _x)
{
    // For 4 the bits 0x40800000 leave 0x7E000000, halved 0x3F000000, which is 0.5 and already
    // exact; for 2 the estimate is 0.75 and the step below brings it to about 0.7059, against a
    // true 0.7071.
    const Float y0 = std::bit_cast<Float>((0xBE800000u - std::bit_cast<UInt>(_x)) >> 1);
    return y0 * (1.47f - 0.47f * _x * y0 * y0);
}

UInt packChannel(Float _channel)
{
    if (!(_channel > 0.0f)) // NaN packs as 0 too
        return 0;
    if (_channel >= 1.0f)
        return 255;
    // Adding a half rounds to the nearest step: 0.5 becomes 128. The checks above keep the value
    // in range for the conversion.
    return static_cast<UInt>(_channel * 255.0f + 0.5f);
}

Float unpackChannel(UInt _argb, int _shift)
{
    return static_cast<Float>((_argb >> _shift) & 0xFF) * BYTE_TO_UNIT;
}
} // namespace

void Vector2::normalize()
{
    // Needs a non-zero vector: at zero length the factor is infinite and both components become
    // NaN.
    const Float f = 1.0f / std::sqrt(x * x + y * y);
    x *= f;
    y *= f;
}

void Vector3::normalize()
{
    // The length comes out within the error of the estimate, not exactly 1. For a zero vector the
    // estimate is large but finite, so the vector stays zero.
    const Float f = roughInvSqrt(x * x + y * y + z * z);
    x *= f;
    y *= f;
    z *= f;
}

UInt DXColor::toARGB() const
{
    // Alpha takes the top byte, so opaque red packs as 0xFFFF0000.
    return packChannel(a) << 24 | packChannel(r) << 16 | packChannel(g) << 8 | packChannel(b);
}

DXColor DXColor::fromARGB(UInt _argb)
{
    // The colour is filled in the order red, green, blue, alpha, hence the shift of 24 in last
    // place.
    return {unpackChannel(_argb, 16), unpackChannel(_argb, 8), unpackChannel(_argb, 0), unpackChannel(_argb, 24)};
}

Matrix4 Matrix4::identity()
{
    Matrix4 result;
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}

void rotateVector2(Vector2& _v, Float _degrees)
{
    const Float t = _degrees * RADIANS_PER_DEGREE;
    const Float c = std::cos(t);
    const Float s = std::sin(t);
    // Both components are computed from the old vector before it is replaced. Positive angles turn
    // x towards negative y: (1, 0) by 90 degrees gives (0, -1).
    _v = Vector2(_v.x * c + _v.y * s, -_v.x * s + _v.y * c);
}

Vector3 transformCoord(const Vector3& _p, const Matrix4& _m)
{
    const Float* m = _m.m;
    // There is no division by a fourth coordinate, so the matrix must have 0, 0, 0, 1 in elements
    // 3, 7, 11 and 15 for the result to be right.
    return {m[0] * _p.x + m[4] * _p.y + m[8] * _p.z + m[12], m[1] * _p.x + m[5] * _p.y + m[9] * _p.z + m[13],
            m[2] * _p.x + m[6] * _p.y + m[10] * _p.z + m[14]};
}

void rotationMatrixFromAxisAngle(Matrix4& _out, const Vector3& _axis, Float _radians)
{
    // Builds a quaternion from the negated half angle. With the matrix below, a quarter turn about
    // z takes (1, 0, 0) to (0, 1, 0), the opposite sense to rotateVector2.
    const Float h = -_radians / 2.0f;
    const Float s = std::sin(h);
    Float qx = _axis.x * s, qy = _axis.y * s, qz = _axis.z * s, qw = std::cos(h);
    // Normalizing keeps the result a pure rotation, but an axis that is not of unit length changes
    // the angle; a zero axis gives the identity.
    const Float length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;
    const Float xx = qx * qx, yy = qy * qy, zz = qz * qz;
    const Float xy = qx * qy, xz = qx * qz, yz = qy * qz;
    const Float xw = qx * qw, yw = qy * qw, zw = qz * qw;
    _out = Matrix4{{1 - 2 * (yy + zz), 2 * (xy - zw), 2 * (xz + yw), 0, //
                    2 * (xy + zw), 1 - 2 * (xx + zz), 2 * (yz - xw), 0, //
                    2 * (xz - yw), 2 * (yz + xw), 1 - 2 * (xx + yy), 0, //
                    0, 0, 0, 1}};
}

Matrix4 matrixFromAxes(const Vector3& _xAxis, const Vector3& _yAxis, const Vector3& _zAxis, const Vector3& _position)
{
    return Matrix4{{_xAxis.x, _xAxis.y, _xAxis.z, 0, //
                    _yAxis.x, _yAxis.y, _yAxis.z, 0, //
                    _zAxis.x, _zAxis.y, _zAxis.z, 0, //
                    _position.x, _position.y, _position.z, 1}};
}

Matrix4 scaledMatrix(const Matrix4& _m, Float _scale)
{
    Matrix4 result = _m;
    // All sixteen elements are scaled, the last one included, so the result is meant for a sum:
    // weights 0.25 and 0.75 passed through addMatrices bring that element back to 1.
    for (Float& element : result.m)
        element *= _scale;
    return result;
}

Matrix4 addMatrices(const Matrix4& _a, const Matrix4& _b)
{
    Matrix4 result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = _a.m[i] + _b.m[i];
    return result;
}

void multiplyMatrix3InPlace(Matrix3& _m, const Matrix3& _r)
{
    // The product overwrites _m while its elements are still needed, so they are read from a copy.
    const Matrix3 old = _m;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            _m(row, column) = old(row, 0) * _r(0, column) + old(row, 1) * _r(1, column) + old(row, 2) * _r(2, column);
}

void makeRotationMatrix(Matrix3& _out, Float _degrees)
{
    const Float t = _degrees * RADIANS_PER_DEGREE;
    const Float c = std::cos(t);
    const Float s = std::sin(t);
    _out = Matrix3{{c, -s, 0, s, c, 0, 0, 0, 1}};
}

void makeIdentityMatrix(Matrix3& _out)
{
    _out = Matrix3{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
}

Float fastInvSqrt(Float _x)
{
    // Clears the sign bit so that the step below starts from a non-negative estimate. That Newton
    // step takes the 0.7059 found for 2 to about 0.70710.
    const Float y1 = std::bit_cast<Float>(std::bit_cast<UInt>(roughInvSqrt(_x)) & 0x7FFFFFFFu);
    return y1 * (3.0f - _x * y1 * y1) * 0.5f;
}
} // namespace Engine
