/*
 * Counts bytes handed out as zero-filled MemoryBlocks against a fixed total, and takes them back
 * when a block is released, destroyed or replaced by a move; each block points at its budget, so
 * the budget must outlive its blocks.
 */
#include "platform/system/memory_budget.h"

#include <cstring>
#include <utility>

namespace dos {

MemoryBlock::MemoryBlock(MemoryBudget* owner, std::size_t size)
    : owner_(owner), bytes_(new std::uint8_t[size == 0 ? 1 : size]), size_(size) {
    std::memset(bytes_.get(), 0, size == 0 ? 1 : size);
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      bytes_(std::move(other.bytes_)),
      size_(std::exchange(other.size_, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
        Release();
        owner_ = std::exchange(other.owner_, nullptr);
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MemoryBlock::Release() {
    if (owner_ != nullptr) owner_->Give(size_);
    owner_ = nullptr;
    bytes_.reset();
    size_ = 0;
}

MemoryBlock MemoryBudget::Allocate(std::size_t bytes) {
    if (bytes > FreeBytes()) return MemoryBlock();
    used_ += static_cast<std::uint32_t>(bytes);
    return MemoryBlock(this, bytes);
}

}  // namespace dos
