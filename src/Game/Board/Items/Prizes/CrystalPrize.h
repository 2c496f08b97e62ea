#pragma once
#include "src/Game/Board/Items/Prizes/Prize.h"

/// The prize of kind 1 on a board item.
class cCrystalPrize : public cPrize
{
public:
    explicit cCrystalPrize(Engine::cView* _parent = nullptr) : cPrize(_parent) {}
    cCrystalPrize(const cCrystalPrize& _source) = default;

    cPrize* clone() const override { return new cCrystalPrize(*this); }
    void destroy() override;
};
