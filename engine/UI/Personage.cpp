#include "engine/UI/Personage.h"

namespace Engine
{
cPersonage::~cPersonage() noexcept(false)
{
    delete m_task;
}

void cPersonage::setTask(cTask* _task)
{
    cTask* old = m_task;
    m_task = _task;
    if (old != _task)
        delete old;
    if (_task && _task->onStart)
        _task->onStart(_task->data);
}

void cPersonage::process()
{
    if (!m_task || !m_task->onProcess)
        return;
    if (!m_task->onProcess(m_task->data))
        return;
    endTask();
}

void cPersonage::finishTask()
{
    if (m_task && m_task->onProcess)
        endTask();
}

// The current task is cleared before its finish callback runs, so the callback may start the next one.
void cPersonage::endTask()
{
    cTask* task = m_task;
    if (!task)
        return;
    void (*finish)(void*) = task->onFinish;
    void* data = task->data;
    m_task = nullptr;
    if (!task->keep)
        delete task;
    if (finish)
        finish(data);
}
} // namespace Engine
