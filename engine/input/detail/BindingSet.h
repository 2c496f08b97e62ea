#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine
{
class cView;

namespace detail
{
/// Distinct (handler, instance) pairs in a fixed order: by the handler's address, then by when the pair
/// was bound, so that the order is the same on every run. Binding a pair twice keeps one.
template <class tHandler> class cBindingSet
{
public:
    struct sEntry
    {
        tHandler handler;
        cView* instance;
        std::uint64_t order; // when it was bound
    };

    void add(tHandler _handler, cView* _instance)
    {
        if (find(_handler, _instance) != m_entries.end())
            return;
        const sEntry entry{_handler, _instance, ++m_bound};
        m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), entry, before), entry);
    }
    void remove(tHandler _handler, cView* _instance)
    {
        const auto found = find(_handler, _instance);
        if (found != m_entries.end())
            m_entries.erase(found);
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    const std::vector<sEntry>& entries() const { return m_entries; }

private:
    static std::uintptr_t address(tHandler _handler) { return reinterpret_cast<std::uintptr_t>(_handler); }
    static bool before(const sEntry& _a, const sEntry& _b)
    {
        return address(_a.handler) != address(_b.handler) ? address(_a.handler) < address(_b.handler)
                                                          : _a.order < _b.order;
    }
    typename std::vector<sEntry>::iterator find(tHandler _handler, cView* _instance)
    {
        return std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const sEntry& _entry)
                            { return _entry.handler == _handler && _entry.instance == _instance; });
    }

    std::vector<sEntry> m_entries;
    std::uint64_t m_bound = 0;
};
} // namespace detail
} // namespace Engine
