#pragma once
#include "engine/UI/Control.h"

namespace Engine
{
/// The plain textured control: plays its own frame animation and carries three optional hooks.
class cPicture : public cControl
{
public:
    explicit cPicture(cView* _parent = nullptr);
    cPicture(const cPicture& _source);

    Int getType() const override { return 2; }
    void process() override;
    void showed() override;
    void hid() override;

    void (*m_onHid)(cView*) = nullptr;      // at once when hidden
    Bool (*m_onShowed)(cView*) = nullptr;   // from the next process on, each frame until it returns true
    void (*m_onProcess)(cView*) = nullptr;  // at the start of every process
};
} // namespace Engine
