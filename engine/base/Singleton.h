#pragma once

namespace Engine
{
/// Base of every engine service, manager and module: records the one live instance of T.
/// A second construction throws "Object already exist." (a plain character pointer); destruction
/// clears the record. Nothing is created lazily: getInstance() is null until T is constructed.
template <class T> class cSingleton
{
public:
    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

    static T* getInstance() { return static_cast<T*>(s_instance); }

protected:
    cSingleton()
    {
        if (s_instance)
            throw "Object already exist.";
        s_instance = this;
    }
    virtual ~cSingleton() noexcept(false)
    {
        if (s_instance == this)
            s_instance = nullptr;
    }
    /// Frees the slot for a successor while this object waits for its deferred deletion.
    void releaseInstance()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    // Kept as the base pointer: the derived object is not built yet when the base records it.
    inline static cSingleton* s_instance = nullptr;
};
} // namespace Engine
