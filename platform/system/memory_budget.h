#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dos {

class MemoryBudget;

// A block of the DOS heap. Move-only; returns its bytes to the budget when destroyed.
class MemoryBlock {
  public:
    MemoryBlock() = default;
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    ~MemoryBlock() { Release(); }

    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return bytes_ != nullptr; }
    void Release();

  private:
    friend class MemoryBudget;
    MemoryBlock(MemoryBudget* owner, std::size_t size);

    MemoryBudget* owner_ = nullptr;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

// The DOS heap as a fixed budget of bytes, so every decision the programs make from free
// memory comes out the same on every machine. The heap is not fragmented in this model:
// the largest free block is all that is free.
class MemoryBudget {
  public:
    static constexpr std::uint32_t kDefaultBytes = 600000;

    explicit MemoryBudget(std::uint32_t bytes = kDefaultBytes) : total_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // An empty block when the request does not fit in what is free.
    MemoryBlock Allocate(std::size_t bytes);

    std::uint32_t Total() const { return total_; }
    std::uint32_t FreeBytes() const { return total_ - used_; }
    std::uint32_t LargestBlock() const { return FreeBytes(); }

  private:
    friend class MemoryBlock;
    void Give(std::size_t bytes) { used_ -= static_cast<std::uint32_t>(bytes); }

    std::uint32_t total_;
    std::uint32_t used_ = 0;
};

}  // namespace dos
