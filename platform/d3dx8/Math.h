#pragma once

namespace Platform
{
/// A 4x4 transform: 16 floats, row-major, for row vectors (p x M), translation in row 3
/// (elements 12, 13, 14). A x B applies A first.
struct D3DMATRIX
{
    float m[4][4];
};

/// D3DMATRIX with the conveniences of the extension library: element access and products.
struct D3DXMATRIX : D3DMATRIX
{
    D3DXMATRIX() : D3DMATRIX{} {}
    D3DXMATRIX(const D3DMATRIX& _other) : D3DMATRIX(_other) {}
    explicit D3DXMATRIX(const float* _sixteen); // row-major

    float& operator()(unsigned _row, unsigned _column) { return m[_row][_column]; }
    float operator()(unsigned _row, unsigned _column) const { return m[_row][_column]; }
    operator float*() { return &m[0][0]; }
    operator const float*() const { return &m[0][0]; }

    D3DXMATRIX operator*(const D3DXMATRIX& _right) const;
    D3DXMATRIX& operator*=(const D3DXMATRIX& _right);
    bool operator==(const D3DXMATRIX& _right) const;
};

// Each function writes the result to _out and returns _out; _out may be one of the inputs.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* _out);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* _out, const D3DXMATRIX* _a, const D3DXMATRIX* _b);
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* _out, const D3DXMATRIX* _m);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* _out, float _x, float _y, float _z);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* _out, float _x, float _y, float _z);
/// Left-handed orthographic projection of the box [_left, _right] x [_bottom, _top] x [_near, _far]
/// onto x and y in -1..1 and z in 0..1. With _top below _bottom, y grows downwards on screen.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* _out, float _left, float _right, float _bottom, float _top,
                                       float _near, float _far);
} // namespace Platform
