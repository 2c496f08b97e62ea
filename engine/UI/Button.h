#pragma once
#include "engine/UI/ButtonPrototype.h"

namespace Engine
{
/// A button that shows one texture per state.
class cButton : public cButtonPrototype
{
public:
    explicit cButton(cView* _parent = nullptr);
    ~cButton() noexcept(false) override;

    void loadXML(iXML* _xml) override;
    void setStatePicture(eButtonState _state) override;
    Bool hasDisabledLook() const override { return m_textureDisabled && m_textureDisabled != m_textureNormal; }

private:
    iResource* m_textureNormal = nullptr; // one reference held on each
    iResource* m_texturePressed = nullptr;
    iResource* m_textureHover = nullptr;
    iResource* m_textureDisabled = nullptr;
};

/// A button that shows one frame of its picture's frame sequence per state.
class cAnimButton : public cButtonPrototype
{
public:
    explicit cAnimButton(cView* _parent = nullptr);
    cAnimButton(const cAnimButton& _source);

    void loadXML(iXML* _xml) override;
    void setStatePicture(eButtonState _state) override;
    Bool hasDisabledLook() const override { return m_frameDisabled != m_frameNormal; }

    UInt m_frameNormal = 0;
    UInt m_framePressed = 0;
    UInt m_frameHover = 0;
    UInt m_frameDisabled = 0;
};

using fCheckCallback = void (*)(cView*, Bool);

/// A switch: every release toggles it, and its tick picture follows at the next frame.
class cCheckButton : public cAnimButton
{
public:
    explicit cCheckButton(cView* _parent = nullptr);

    void process() override;
    void loadXML(iXML* _xml) override;
    void unclicked() override;

    fCheckCallback getOnCheck() const { return m_onCheck; }
    void setOnCheck(const fCheckCallback& _callback) { m_onCheck = _callback; }
    Bool getChecked() const { return m_checked; }
    /// The tick follows on the next process.
    void setChecked(const Bool& _checked) { m_checked = _checked; }
    cPicture* getTick() const { return m_tick; }

private:
    void syncTick();

    fCheckCallback m_onCheck = nullptr;
    cPicture* m_tick = nullptr; // a child: the tree deletes it
    Bool m_checked = false;
};
} // namespace Engine
