/*
 * Loads keyframed bone animations and computes one matrix per bone for a given time. load checks
 * everything the later passes rely on: a positive length, rising key times and parent chains that
 * end. setTime then wraps the time, blends each bone's neighbouring keys through interpolate,
 * combines bones with their parents through applyHierarchy, and finally multiplies by the inverses
 * of the caller's bone matrices. The passes share m_matrices and m_done and must run in that
 * order, since each overwrites the matrices left by the one before.
 */
#include "engine/graphics/Animation.h"

#include "engine/base/Trace.h"
#include "engine/graphics/ModelFile.h"

#include <cmath>

namespace Engine
{
namespace
{
constexpr std::uint64_t BONE_RECORD_MIN = 12; // key count, parent, sentinel
// 17 four-byte values: 17 * 4 = 68.
constexpr std::uint64_t KEY_SIZE = 68;        // 16 floats and the time

/// The length of row _row's x, y and z, as q x fastInvSqrt(q).
Float rowLength(const Matrix4& _m, int _row)
{
    const Float q = _m(_row, 0) * _m(_row, 0) + _m(_row, 1) * _m(_row, 1) + _m(_row, 2) * _m(_row, 2);
    // q / sqrt(q) is sqrt(q), so a row (3, 4, 0) gives q = 25 and a length of about 5. A zero row
    // is answered directly, without an inverse root of 0.
    return q > 0.0f ? q * fastInvSqrt(q) : 0.0f;
}

/// Refuses parents outside the bones and parent chains that loop, so that the hierarchy pass always ends.
void checkParents(const std::vector<cAnimation::sBone>& _bones)
{
    // ON_PATH marks bones of the walk in progress, DONE those whose chain is known to end. Meeting
    // ON_PATH again means a loop: with parents 0 to 1 and 1 to 0, the walk from 0 marks both and
    // comes back to 0.
    enum : Byte
    {
        UNSEEN,
        ON_PATH,
        DONE
    };
    std::vector<Byte> state(_bones.size(), UNSEEN);
    std::vector<UInt> path;
    for (UInt start = 0; start < _bones.size(); ++start)
    {
        UInt bone = start;
        while (bone != cAnimation::NO_PARENT && state[bone] == UNSEEN)
        {
            state[bone] = ON_PATH;
            path.push_back(bone);
            const UInt parent = _bones[bone].parent;
            // Checked before the parent becomes the next index into state.
            if (parent != cAnimation::NO_PARENT && parent >= _bones.size())
                throw "Bone parent out of range";
            bone = parent;
        }
        if (bone != cAnimation::NO_PARENT && state[bone] == ON_PATH)
            throw "Bone parents form a cycle";
        // Later walks stop at these bones, so each bone is walked through only once.
        for (UInt done : path)
            state[done] = DONE;
        path.clear();
    }
}
} // namespace

// The product is built in a local matrix, so a caller may assign it back to one of the arguments,
// as applyHierarchy does.
Matrix4 multiplyMatrices(const Matrix4& _a, const Matrix4& _b)
{
    Matrix4 product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            Float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += _a(row, k) * _b(k, column);
            product(row, column) = sum;
        }
    return product;
}

// Inverts a matrix whose last column is 0, 0, 0, 1; that column is not read. The upper 3x3 part is
// inverted by cofactors and needs a non-zero determinant.
Matrix4 inverseAffine(const Matrix4& _m)
{
    const Float a = _m(0, 0), b = _m(0, 1), c = _m(0, 2);
    const Float d = _m(1, 0), e = _m(1, 1), f = _m(1, 2);
    const Float g = _m(2, 0), h = _m(2, 1), i = _m(2, 2);
    const Float cofactor0 = e * i - f * h;
    const Float cofactor1 = f * g - d * i;
    const Float cofactor2 = d * h - e * g;
    const Float determinant = a * cofactor0 + b * cofactor1 + c * cofactor2;
    Matrix4 inverse;
    inverse(0, 0) = cofactor0 / determinant;
    inverse(0, 1) = (c * h - b * i) / determinant;
    inverse(0, 2) = (b * f - c * e) / determinant;
    inverse(1, 0) = cofactor1 / determinant;
    inverse(1, 1) = (a * i - c * g) / determinant;
    inverse(1, 2) = (c * d - a * f) / determinant;
    inverse(2, 0) = cofactor2 / determinant;
    inverse(2, 1) = (b * g - a * h) / determinant;
    inverse(2, 2) = (a * e - b * d) / determinant;
    // Row 3 holds the translation. Its inverse is the negated translation times the inverted 3x3
    // part, which must therefore be complete by now; a pure shift by (5, 0, 0) becomes (-5, 0, 0).
    for (int column = 0; column < 3; ++column)
        inverse(3, column) = -(_m(3, 0) * inverse(0, column) + _m(3, 1) * inverse(1, column) +
                               _m(3, 2) * inverse(2, column));
    inverse(3, 3) = 1.0f;
    return inverse;
}

cAnimation::cAnimation(const String& _name) : iResource(_name)
{
    TRACE_BEGIN
    const std::vector<char> source = readWholeFile(_name);
    // load throws bare texts that do not say which file was at fault, so the animation's name is
    // added here.
    try
    {
        load(source.data(), source.size());
    }
    catch (...)
    {
        rethrowTraced(("animation \"" + _name + "\"").c_str());
    }
    TRACE_END("cAnimation::cAnimation(const String& name)")
}

cAnimation::cAnimation(const String& _name, const char* _source, ULong _source_size) : iResource(_name)
{
    TRACE_BEGIN
    load(_source, _source_size);
    TRACE_END("cAnimation::cAnimation(const String& name, const char* source, ULong source_size)")
}

cAnimation::~cAnimation() noexcept(false) = default;

void cAnimation::load(const char* _source, ULong _source_size)
{
    cModelReader reader(_source, _source_size);
    reader.expectSentinel();
    const UInt count = reader.readU32();
    m_length = reader.readFloat();
    // Written as a negation so that NaN is refused too. setTime uses the length as the divisor of
    // fmod.
    if (!(m_length > 0.0f) || !std::isfinite(m_length))
        throw "Animation length must be above 0";
    // Every bone needs at least its two counts and its sentinel: refuse a count the bytes cannot hold
    // before sizing anything by it.
    reader.require(std::uint64_t{count} * BONE_RECORD_MIN);
    m_bones.resize(count);
    for (sBone& bone : m_bones)
    {
        const UInt keys = reader.readU32();
        bone.parent = reader.readU32();
        // Ten keys need 680 bytes left in the source. The product is taken in 64 bits so that a
        // huge key count cannot wrap to a small one.
        reader.require(std::uint64_t{keys} * KEY_SIZE);
        bone.keys.resize(keys);
        for (sKey& key : bone.keys)
        {
            reader.readMatrix(key.matrix);
            key.time = reader.readFloat();
            if (!std::isfinite(key.time))
                throw "Key time is not a number";
        }
        // Strictly rising times keep the divisor in interpolate above 0; two equal times would
        // divide by zero.
        for (std::size_t k = 1; k < bone.keys.size(); ++k)
            if (!(bone.keys[k].time > bone.keys[k - 1].time))
                throw "Key times must rise";
        reader.expectSentinel();
    }
    checkParents(m_bones);
    m_matrices.resize(count);
    m_done.resize(count);
}

// Needs at least two keys, which setTime ensures; with fewer, count - 2 would wrap. The hint
// remembers the last segment, so steadily advancing time needs few steps.
Matrix4 cAnimation::interpolate(UInt _bone, UInt* _hint) const
{
    const std::vector<sKey>& keys = m_bones[_bone].keys;
    const UInt count = static_cast<UInt>(keys.size());
    UInt h = *_hint;
    if (h >= count) // a cursor left from another animation
    {
        *_hint = h % count;
        return keys.back().matrix;
    }
    const Float t = m_time;
    // Climbs to the first key not before t, then steps back to the segment's start. With keys at
    // 0, 10, 20, 30, hint 0 and t = 15, h climbs to 2 and ends at 1, the segment from 10 to 20.
    if (!(t < keys[h].time))
    {
        while (h < count - 1 && t > keys[h].time)
            ++h;
        if (h > 0)
            --h;
    }
    else
        while (h > 0 && t < keys[h].time)
            --h;
    if (h > count - 2) // the last key: interpolate between the last two
        h = count - 2;
    *_hint = h;

    const sKey& first = keys[h];
    const sKey& second = keys[h + 1];
    // For keys at 10 and 20 and t = 12.5, f is 0.25, so the first key weighs 0.75. A time before
    // the first key or after the last puts f outside 0 to 1 and extrapolates.
    const Float f = (t - first.time) / (second.time - first.time);
    const Float w0 = 1.0f - f;
    const Float w1 = f;
    Matrix4 blended;
    for (int i = 0; i < 16; ++i)
        blended.m[i] = w0 * first.matrix.m[i] + w1 * second.matrix.m[i];
    // Blending turned axes element by element shortens them: halfway between (1, 0, 0) and (0, 1,
    // 0) lies (0.5, 0.5, 0), about 0.71 long. Each axis row is stretched back to the blended
    // length of its two keys; the translation row is left as blended.
    for (int row = 0; row < 3; ++row)
    {
        const Float wanted = w0 * rowLength(first.matrix, row) + w1 * rowLength(second.matrix, row);
        const Float now = rowLength(blended, row);
        // Opposite axes can cancel to zero, which has no direction to restore and would make the
        // division below one by zero.
        if (blended(row, 0) == 0.0f && blended(row, 1) == 0.0f && blended(row, 2) == 0.0f)
            continue;
        const Float scale = wanted / now;
        for (int column = 0; column < 3; ++column)
            blended(row, column) *= scale;
    }
    return blended;
}

// The matrices stay as they were when _bones is null or the time equals the current one.
void cAnimation::setTime(Float _time, const std::vector<Matrix4>* _bones, UInt* _hints)
{
    if (!_bones || _time == m_time)
        return;
    // Times outside the animation wrap into it, past the end as before the start.
    Float t = _time;
    if (t < 0.0f || t >= m_length)
    {
        // fmod keeps the sign of its first argument. With a length of 10, 23 becomes 3, while -4
        // stays -4 and is lifted to 6.
        t = std::fmod(t, m_length);
        if (t < 0.0f)
            t += m_length;
        if (!(t < m_length)) // -tiny + length rounds to length
            t = 0.0f;
    }
    m_time = t;
    if (!(m_time >= 0.0f)) // not a number
        m_time = 0.0f;

    const UInt count = static_cast<UInt>(m_bones.size());
    for (UInt i = 0; i < count; ++i)
    {
        m_done[i] = false;
        const std::vector<sKey>& keys = m_bones[i].keys;
        if (keys.empty())
            m_matrices[i] = Matrix4::identity();
        else if (keys.size() == 1)
            m_matrices[i] = keys.front().matrix;
        else
        {
            UInt scratch = 0; // a caller without key cursors searches from the first key every time
            m_matrices[i] = interpolate(i, _hints ? &_hints[i] : &scratch);
        }
    }
    // Starts only after all bones have their own matrix and a cleared flag, because a parent may
    // have a higher index than its child.
    for (UInt i = 0; i < count; ++i)
        applyHierarchy(i);
    // Comes after the whole hierarchy pass; done earlier, a parent's inverse would leak into its
    // children. Bones without keys, or beyond the end of _bones, keep their combined matrix.
    const std::size_t bound = std::min<std::size_t>(count, _bones->size());
    for (std::size_t i = 0; i < bound; ++i)
        if (!m_bones[i].keys.empty())
            m_matrices[i] = multiplyMatrices(inverseAffine((*_bones)[i]), m_matrices[i]);
}

void cAnimation::applyHierarchy(UInt _index)
{
    // Walk up to the first combined ancestor, then combine downwards; loaded parents never loop, so
    // the walk ends, and it needs no recursion however deep the chain.
    std::vector<UInt> chain;
    // Stopping at a finished bone keeps its parent from being multiplied in twice.
    for (UInt bone = _index; bone != NO_PARENT && !m_done[bone]; bone = m_bones[bone].parent)
        chain.push_back(bone);
    // For a chain 2, 1, 0 with 0 as root, bone 0 stays as it is, 1 becomes M1 * M0 and 2 becomes
    // M2 * (M1 * M0). The parent is on the right and must already be combined.
    for (auto bone = chain.rbegin(); bone != chain.rend(); ++bone)
    {
        const UInt parent = m_bones[*bone].parent;
        if (parent != NO_PARENT)
            m_matrices[*bone] = multiplyMatrices(m_matrices[*bone], m_matrices[parent]);
        m_done[*bone] = true;
    }
}
} // namespace Engine
