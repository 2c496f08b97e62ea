#include "tests/unit/support/AllocationMeter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every block carries a small header with its size and the meter that counted it (0: none), so that
// freeing a block takes it off the meter that counted it, and blocks of other times are left alone.
namespace
{
struct alignas(std::max_align_t) sHeader
{
    std::size_t size;
    unsigned meter;
};

std::atomic<bool> g_running{false};
unsigned g_meter = 0; // the running or last meter
std::size_t g_cap = 0;
std::size_t g_current = 0;
std::size_t g_peak = 0;

void* allocate(std::size_t _size)
{
    unsigned meter = 0;
    if (g_running.load(std::memory_order_relaxed))
    {
        if (g_current + _size > g_cap)
            throw std::bad_alloc();
        g_current += _size;
        if (g_current > g_peak)
            g_peak = g_current;
        meter = g_meter;
    }
    auto* header = static_cast<sHeader*>(std::malloc(sizeof(sHeader) + _size));
    if (!header)
        throw std::bad_alloc();
    header->size = _size;
    header->meter = meter;
    return header + 1;
}

void release(void* _block) noexcept
{
    if (!_block)
        return;
    sHeader* header = static_cast<sHeader*>(_block) - 1;
    if (header->meter != 0 && header->meter == g_meter && g_running.load(std::memory_order_relaxed))
        g_current -= header->size;
    std::free(header);
}
} // namespace

void* operator new(std::size_t _size)
{
    return allocate(_size);
}
void* operator new[](std::size_t _size)
{
    return allocate(_size);
}
void operator delete(void* _block) noexcept
{
    release(_block);
}
void operator delete[](void* _block) noexcept
{
    release(_block);
}
void operator delete(void* _block, std::size_t) noexcept
{
    release(_block);
}
void operator delete[](void* _block, std::size_t) noexcept
{
    release(_block);
}

namespace TestSupport
{
cAllocationMeter::cAllocationMeter(std::size_t _cap)
{
    g_cap = _cap;
    g_current = 0;
    g_peak = 0;
    ++g_meter;
    g_running = true;
}

cAllocationMeter::~cAllocationMeter()
{
    g_running = false;
}

std::size_t cAllocationMeter::peak() const
{
    return g_peak;
}

std::size_t cAllocationMeter::current() const
{
    return g_current;
}
} // namespace TestSupport
