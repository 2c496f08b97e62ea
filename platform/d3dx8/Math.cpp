/*
 * Builds and combines 4x4 matrices for row vectors. The operators go through D3DXMatrixMultiply,
 * and the builders start from the identity and overwrite the few elements they need.
 */
#include "platform/d3dx8/Math.h"

#include <algorithm>

namespace Platform
{
D3DXMATRIX::D3DXMATRIX(const float* _sixteen) : D3DMATRIX{}
{
    std::copy(_sixteen, _sixteen + 16, &m[0][0]);
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& _right) const
{
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, this, &_right);
    return result;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& _right)
{
    // Passes this as both input and output, which works because the product is built in a
    // temporary.
    D3DXMatrixMultiply(this, this, &_right);
    return *this;
}

bool D3DXMATRIX::operator==(const D3DXMATRIX& _right) const
{
    // Exact comparison without a tolerance; a matrix holding a NaN does not even equal itself.
    return std::equal(&m[0][0], &m[0][0] + 16, &_right.m[0][0]);
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* _out)
{
    *_out = D3DXMATRIX();
    for (int i = 0; i < 4; ++i)
        _out->m[i][i] = 1.0f;
    return _out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* _out, const D3DXMATRIX* _a, const D3DXMATRIX* _b)
{
    D3DXMATRIX result; // _out may alias an input
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += _a->m[row][k] * _b->m[k][column];
            result.m[row][column] = sum;
        }
    *_out = result;
    return _out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* _out, const D3DXMATRIX* _m)
{
    // A temporary again: writing straight into _out when it is _m would overwrite elements not yet
    // read.
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[column][row] = _m->m[row][column];
    *_out = result;
    return _out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* _out, float _x, float _y, float _z)
{
    D3DXMatrixIdentity(_out);
    _out->m[0][0] = _x;
    _out->m[1][1] = _y;
    _out->m[2][2] = _z;
    return _out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* _out, float _x, float _y, float _z)
{
    D3DXMatrixIdentity(_out);
    _out->m[3][0] = _x;
    _out->m[3][1] = _y;
    _out->m[3][2] = _z;
    return _out;
}

// For x from 0 to 640, the scale is 2 / 640 and the offset 640 / -640 = -1, so 0 lands on -1 and
// 640 on 1. Opposite sides must differ, or the divisions are by zero.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* _out, float _left, float _right, float _bottom, float _top,
                                       float _near, float _far)
{
    D3DXMatrixIdentity(_out);
    _out->m[0][0] = 2.0f / (_right - _left);
    _out->m[1][1] = 2.0f / (_top - _bottom);
    _out->m[2][2] = 1.0f / (_far - _near);
    _out->m[3][0] = (_left + _right) / (_left - _right);
    _out->m[3][1] = (_top + _bottom) / (_bottom - _top);
    _out->m[3][2] = _near / (_near - _far);
    return _out;
}
} // namespace Platform
