#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/files/Resource.h"

#include <vector>

namespace Engine
{
/// A skeletal animation ("anim" files): for every bone its timed key matrices and its parent. setTime
/// computes one matrix per bone for vertex blending. The pose belongs to the shared resource: read
/// m_matrices right after your own setTime.
class cAnimation : public iResource
{
public:
    static constexpr Int resourceType = RT_ANIMATION;
    static constexpr UInt NO_PARENT = 0xFFFFFFFFu;

    struct sKey
    {
        Matrix4 matrix;
        Float time = 0.0f;
    };
    struct sBone
    {
        std::vector<sKey> keys;
        UInt parent = NO_PARENT;
    };

    /// Loads the file; throws naming it when it is not a well-formed animation.
    explicit cAnimation(const String& _name);
    /// Parses a whole animation file held in memory (what the constructor does after reading the file).
    cAnimation(const String& _name, const char* _source, ULong _source_size);
    ~cAnimation() noexcept(false) override;

    Int getType() const override { return RT_ANIMATION; }

    /// Computes m_matrices for _time: the keys interpolated, combined down the hierarchy and preceded by
    /// the inverse of the bind pose _bones[i]. Does nothing without _bones or for the time already
    /// computed. _hints holds one key cursor per bone, owned by the caller and updated here (or null).
    void setTime(Float _time, const std::vector<Matrix4>* _bones, UInt* _hints);
    /// Combines bone _index's matrix with its ancestors' (each bone once per setTime).
    void applyHierarchy(UInt _index);

    Float getLength() const { return m_length; }
    const std::vector<sBone>& getBones() const { return m_bones; }

    Float m_time = -1.0f;
    Float m_length = 1.0f;
    std::vector<sBone> m_bones;
    std::vector<Matrix4> m_matrices;
    std::vector<Bool> m_done;

private:
    void load(const char* _source, ULong _source_size);
    Matrix4 interpolate(UInt _bone, UInt* _hint) const;
};

/// _a x _b for row vectors: _a is applied first.
Matrix4 multiplyMatrices(const Matrix4& _a, const Matrix4& _b);
/// The inverse of an affine matrix (rotation, scale and translation; last column 0, 0, 0, 1).
Matrix4 inverseAffine(const Matrix4& _m);
} // namespace Engine
