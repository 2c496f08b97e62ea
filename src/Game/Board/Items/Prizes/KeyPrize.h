#pragma once
#include "src/Game/Board/Items/Prizes/Prize.h"

/// The prize of kind 2 on a board item.
class cKeyPrize : public cPrize
{
public:
    explicit cKeyPrize(Engine::cView* _parent = nullptr) : cPrize(_parent) {}
    cKeyPrize(const cKeyPrize& _source) = default;

    cPrize* clone() const override { return new cKeyPrize(*this); }
    void destroy() override;
};
