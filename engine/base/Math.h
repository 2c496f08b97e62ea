#pragma once
#include "engine/base/Types.h"

// The engine's small value types: plain Floats, copied freely. Matrices are row-major for row vectors
// (p' = p x M, translation in row 3, A x B applies A first), the Direct3D convention. The 2-D operations
// take degrees, the 3-D operations radians.
namespace Engine
{
inline constexpr Float RADIANS_PER_DEGREE = 0.017453292f;
inline constexpr Float DEGREES_PER_RADIAN = 1.0f / RADIANS_PER_DEGREE; // about 57.29578

/// A position, size, scale or direction; screen units are pixels.
struct Vector2
{
    Float x = 0.0f;
    Float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(Float _x, Float _y) : x(_x), y(_y) {}

    void normalize(); // no check for the zero vector

    constexpr Vector2& operator+=(const Vector2& _other) { return x += _other.x, y += _other.y, *this; }
    constexpr Vector2& operator-=(const Vector2& _other) { return x -= _other.x, y -= _other.y, *this; }
    constexpr Vector2& operator*=(Float _scale) { return x *= _scale, y *= _scale, *this; }
    constexpr Vector2& operator/=(Float _scale) { return x /= _scale, y /= _scale, *this; }
    friend constexpr Vector2 operator+(Vector2 _a, const Vector2& _b) { return _a += _b; }
    friend constexpr Vector2 operator-(Vector2 _a, const Vector2& _b) { return _a -= _b; }
    friend constexpr Vector2 operator*(Vector2 _a, Float _scale) { return _a *= _scale; }
    friend constexpr Vector2 operator*(Float _scale, Vector2 _a) { return _a *= _scale; }
    friend constexpr Vector2 operator/(Vector2 _a, Float _scale) { return _a /= _scale; }
    friend constexpr Vector2 operator-(const Vector2& _a) { return {-_a.x, -_a.y}; }
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3
{
    Float x = 0.0f;
    Float y = 0.0f;
    Float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(Float _x, Float _y, Float _z) : x(_x), y(_y), z(_z) {}

    // A fast approximation for light directions: the length comes out within about 0.7 percent of 1.
    // No check for the zero vector.
    void normalize();

    constexpr Vector3& operator+=(const Vector3& _o) { return x += _o.x, y += _o.y, z += _o.z, *this; }
    constexpr Vector3& operator-=(const Vector3& _o) { return x -= _o.x, y -= _o.y, z -= _o.z, *this; }
    constexpr Vector3& operator*=(Float _scale) { return x *= _scale, y *= _scale, z *= _scale, *this; }
    friend constexpr Vector3 operator+(Vector3 _a, const Vector3& _b) { return _a += _b; }
    friend constexpr Vector3 operator-(Vector3 _a, const Vector3& _b) { return _a -= _b; }
    friend constexpr Vector3 operator*(Vector3 _a, Float _scale) { return _a *= _scale; }
    friend constexpr Vector3 operator-(const Vector3& _a) { return {-_a.x, -_a.y, -_a.z}; }
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

/// A colour of four Floats, nominally 0 to 1; values outside are kept and clamped only when packed.
struct DXColor
{
    Float r = 0.0f;
    Float g = 0.0f;
    Float b = 0.0f;
    Float a = 0.0f;

    constexpr DXColor() = default;
    constexpr DXColor(Float _r, Float _g, Float _b, Float _a) : r(_r), g(_g), b(_b), a(_a) {}

    UInt toARGB() const;                 // a << 24 | r << 16 | g << 8 | b, each channel clamped
    static DXColor fromARGB(UInt _argb); // each byte x 1/255

    friend constexpr bool operator==(const DXColor&, const DXColor&) = default;
};

/// A rectangle in screen coordinates.
struct cRect
{
    Float left = 0.0f;
    Float top = 0.0f;
    Float right = 0.0f;
    Float bottom = 0.0f;

    constexpr cRect() = default;
    constexpr cRect(Float _left, Float _top, Float _right, Float _bottom)
        : left(_left), top(_top), right(_right), bottom(_bottom)
    {
    }

    friend constexpr bool operator==(const cRect&, const cRect&) = default;
};

/// 16 Floats, row-major; element i is row i / 4, column i % 4. Zero until set.
struct Matrix4
{
    Float m[16] = {};

    static Matrix4 identity();
    Float& operator()(int _row, int _column) { return m[_row * 4 + _column]; }
    Float operator()(int _row, int _column) const { return m[_row * 4 + _column]; }
};

/// 9 Floats, row-major, for the 2-D transforms of text lines and sprites. Zero until set.
struct Matrix3
{
    Float m[9] = {};

    Float& operator()(int _row, int _column) { return m[_row * 3 + _column]; }
    Float operator()(int _row, int _column) const { return m[_row * 3 + _column]; }
};

// (x, y) becomes (x c + y s, -x s + y c) for the angle in degrees: the row vector times makeRotationMatrix.
void rotateVector2(Vector2& _v, Float _degrees);
// p x m without the fourth column and without a division by w.
Vector3 transformCoord(const Vector3& _p, const Matrix4& _m);
// A rotation by _radians about _axis (through a normalised quaternion: always a rotation; the angle is
// exact only for a unit axis).
void rotationMatrixFromAxisAngle(Matrix4& _out, const Vector3& _axis, Float _radians);
// Rows 0 to 2 the axes, row 3 the position (fourth elements 0, 0, 0, 1).
Matrix4 matrixFromAxes(const Vector3& _xAxis, const Vector3& _yAxis, const Vector3& _zAxis, const Vector3& _position);
// Blending of transforms (w1 A + w2 B); the result is not orthonormalised again.
Matrix4 scaledMatrix(const Matrix4& _m, Float _scale);
Matrix4 addMatrices(const Matrix4& _a, const Matrix4& _b);
// _m becomes _m x _r.
void multiplyMatrix3InPlace(Matrix3& _m, const Matrix3& _r);
// Rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1) for the angle in degrees.
void makeRotationMatrix(Matrix3& _out, Float _degrees);
void makeIdentityMatrix(Matrix3& _out);
// An approximation of 1 / sqrt(x) for x > 0, relative error below 0.01 percent.
Float fastInvSqrt(Float _x);
} // namespace Engine
