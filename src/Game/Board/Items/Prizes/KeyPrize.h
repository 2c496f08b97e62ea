#pragma once
#include "src/Game/Board/Items/Prizes/Prize.h"

/// The prize of kind 2: a key that, when its item is destroyed, flies to the nearest locked item no
/// other key has taken and opens it.
class cKeyPrize : public cPrize
{
public:
    explicit cKeyPrize(Engine::cView* _parent = nullptr) : cPrize(_parent) {}
    cKeyPrize(const cKeyPrize& _source) = default;
    ~cKeyPrize() noexcept(false) override = default;

    cPrize* clone() const override { return new cKeyPrize(*this); }
    /// Sends the flying key "FlyKey" (or, without one, opens the nearest lock at once), then bursts
    /// "MatchKey" and plays "MatchingKey" here whether or not a lock was found.
    void destroy() override;
};
