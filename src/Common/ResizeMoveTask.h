#pragma once
#include "src/Common/MoveTask.h"

/// A move task that also scales the control: MinScale times its start size at both ends of the way,
/// MaxScale times it halfway, so that it seems to hop. The last size stays when the task ends.
class cResizeMoveTask : public cMoveTask
{
public:
    explicit cResizeMoveTask(Engine::cControl* _control);
    cResizeMoveTask(const cResizeMoveTask& _source) = default;

    void start() override;
    Engine::Bool process(Engine::Float _dt) override;
    /// The move keys, then "MaxScale" and "MinScale".
    void loadXML(Engine::iXML* _xml) override;

    virtual const Engine::Float& getMaxScale() const { return m_maxScale; }
    virtual cResizeMoveTask* setMaxScale(Engine::Float _scale);
    virtual const Engine::Float& getMinScale() const { return m_minScale; }
    virtual cResizeMoveTask* setMinScale(Engine::Float _scale);

private:
    Engine::Float m_maxScale = 1.0f; // size factor halfway
    Engine::Float m_minScale = 1.0f; // size factor at both ends
    Engine::Float m_scaleRange = 0.0f;
    Engine::Vector2 m_baseSize; // the control's size at start
};
