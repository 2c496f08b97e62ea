#pragma once
#include "engine/UI/View.h"


namespace Engine
{
/// The root view of a screen: draws nothing itself and builds the screen's decorative layers from its
/// layout node, as its children.
class cBack : public cView
{
public:
    explicit cBack(cView* _parent = nullptr);
    ~cBack() noexcept(false) override;

    void loadXML(iXML* _xml) override;
    virtual void loadBack(iXML* _xml);

    /// Every layer loadBack made; the tree owns them.
    const UI::VIEW_SET& getLayers() const { return m_layers; }

protected:
    /// Records a layer made outside loadBack, such as a screen's own texts.
    void addLayer(cView* _layer) { m_layers.insert(_layer); }

private:
    UI::VIEW_SET m_layers;
};
} // namespace Engine
