#pragma once
#include <cstddef>

namespace TestSupport
{
/// Measures the memory that operator new hands out while it lives, so that a test can hold an operation
/// to a memory bound without timing anything. Above its cap it refuses with std::bad_alloc, as a machine
/// out of memory would, so that an operation that runs away fails the test instead of the machine.
/// Only executables that list AllocationMeter.cpp among their sources have it (it replaces the global
/// operator new and delete); one meter at a time, main thread only.
class cAllocationMeter
{
public:
    explicit cAllocationMeter(std::size_t _cap);
    ~cAllocationMeter();
    cAllocationMeter(const cAllocationMeter&) = delete;
    cAllocationMeter& operator=(const cAllocationMeter&) = delete;

    /// The most that was held at once, in bytes, counting only what was allocated while the meter ran.
    std::size_t peak() const;
    /// What is held now of that.
    std::size_t current() const;
};
} // namespace TestSupport
