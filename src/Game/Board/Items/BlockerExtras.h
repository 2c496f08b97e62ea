#pragma once
#include "src/Common/AnimatedControl.h"

#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

#include <initializer_list>

class cItem;
class cMaskedFlareEffect;
class cResizeSinusTask;

namespace Engine
{
class iXML;
}

/// What a lock and lianas add alike to the item they hold: an optional flare sweeping over it and an
/// optional leap that pulses the item together with the blocker's own pictures.
class cBlockerExtras
{
public:
    cBlockerExtras() = default;
    cBlockerExtras(const cBlockerExtras&) = delete;
    cBlockerExtras& operator=(const cBlockerExtras&) = delete;
    ~cBlockerExtras();

    /// The nodes "Flare" (a child view of _item) and "ItemLeap" (aimed at _item) of a blocker file.
    void loadXML(Engine::iXML* _xml, cItem& _item);
    /// Copies of _source's flare and leap for another item: a flare of its own, a leap aimed at _item.
    void copyFrom(const cBlockerExtras& _source, cItem& _item);
    /// Nothing without a leap or while the item runs a task; else one pulse on the item and one on
    /// each picture.
    void leap(cItem& _item, std::initializer_list<cAnimatedControl<Engine::cPicture>*> _pictures) const;

    cMaskedFlareEffect* getFlare() const { return m_flare; }
    cResizeSinusTask* getLeap() const { return m_leap; }

private:
    cMaskedFlareEffect* m_flare = nullptr; // child view of the item, may be null
    cResizeSinusTask* m_leap = nullptr;    // owned; only copied, never run itself
};
