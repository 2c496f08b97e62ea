#!/usr/bin/env python3
"""Writes the sample meshes and animation: a textured cube, and a two-bone skinned bar with an animation
that bends its second bone up and back.

usage: models.py OUTPUT_FOLDER
Writes cube.mesh, bar.mesh and bar.anim there.
"""
import math
import os
import struct
import sys

SENTINEL = b'srat'
FVF_STATIC = 0x112   # position, normal, one texture coordinate pair
FVF_SKINNED = 0x111C  # position, three blend weights, four bone index bytes, normal, texture coordinates


def identity():
    return [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]


def translation(x, y, z):
    matrix = identity()
    matrix[12:15] = [x, y, z]
    return matrix


def rotation_z(angle):
    """Row vectors: a point p becomes p * M."""
    c, s = math.cos(angle), math.sin(angle)
    return [c, s, 0.0, 0.0, -s, c, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]


def multiply(a, b):
    return [sum(a[r * 4 + k] * b[k * 4 + c] for k in range(4)) for r in range(4) for c in range(4)]


def mesh(fvf, vertices, indices, bones=None):
    data = SENTINEL + struct.pack('<III', fvf, len(vertices) // vertex_size(fvf), len(indices)) + SENTINEL
    data += vertices + SENTINEL
    data += struct.pack('<%dH' % len(indices), *indices) + SENTINEL
    if bones is not None:
        data += struct.pack('<I', len(bones))
        for matrix in bones:
            data += struct.pack('<16f', *matrix)
        data += SENTINEL
    return data


def vertex_size(fvf):
    return {FVF_STATIC: 32, FVF_SKINNED: 48}[fvf]


def cube():
    """A unit cube around the origin, four vertices per face so that each face has its own normal."""
    faces = [  # normal, the face's two in-plane axes
        ((1, 0, 0), (0, 0, 1), (0, 1, 0)), ((-1, 0, 0), (0, 0, -1), (0, 1, 0)),
        ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
        ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, 1, 0)),
    ]
    vertices, indices = b'', []
    for face, (normal, u_axis, v_axis) in enumerate(faces):
        for u, v in ((0, 0), (1, 0), (0, 1), (1, 1)):
            position = [0.5 * normal[i] + (u - 0.5) * u_axis[i] + (0.5 - v) * v_axis[i] for i in range(3)]
            vertices += struct.pack('<8f', *position, *normal, u, v)
        base = face * 4
        indices += [base, base + 1, base + 2, base + 2, base + 1, base + 3]
    return mesh(FVF_STATIC, vertices, indices)


BAR_SEGMENTS = 8  # along x from 0 to 2; bone 0 holds x < 1, bone 1 the rest, blended near the joint


def bar():
    vertices, indices = b'', []
    for i in range(BAR_SEGMENTS + 1):
        x = 2.0 * i / BAR_SEGMENTS
        weight0 = min(1.0, max(0.0, 1.5 - x))  # 1 up to x = 0.5, 0 from x = 1.5
        for y in (-0.25, 0.25):
            vertices += struct.pack('<3f3f4B3f2f', x, y, 0.0, weight0, 1.0 - weight0, 0.0, 0, 1, 0, 0, 0.0, 0.0, -1.0,
                                    x / 2.0, 0.0 if y < 0 else 1.0)
        if i > 0:
            a = 2 * (i - 1)
            indices += [a, a + 1, a + 2, a + 2, a + 1, a + 3]
    # The bind pose: where each bone lies in the mesh.
    return mesh(FVF_SKINNED, vertices, indices, bones=[identity(), translation(1.0, 0.0, 0.0)])


def bar_animation():
    length = 2.0
    bones = [  # (parent, keys as (time, local matrix))
        (0xFFFFFFFF, [(0.0, identity()), (length, identity())]),
        (0, [(t, multiply(rotation_z(angle), translation(1.0, 0.0, 0.0)))
             for t, angle in ((0.0, 0.0), (1.0, math.radians(60)), (2.0, 0.0))]),
    ]
    data = SENTINEL + struct.pack('<If', len(bones), length)
    for parent, keys in bones:
        data += struct.pack('<II', len(keys), parent)
        for time, matrix in keys:
            data += struct.pack('<16ff', *matrix, time)
        data += SENTINEL
    return data


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: models.py OUTPUT_FOLDER')
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, data in (('cube.mesh', cube()), ('bar.mesh', bar()), ('bar.anim', bar_animation())):
        with open(os.path.join(sys.argv[1], name), 'wb') as output:
            output.write(data)


if __name__ == '__main__':
    main()
