#include "platform/BulkBlock.h"
#include <sys/mman.h>

namespace platform
{
namespace
{
    constexpr std::size_t largePage = 2u << 20;
}

std::shared_ptr<BulkBlock> BulkBlock::create (std::size_t capacity)
{
    if (capacity == 0)
        return {};

    // Large pages need an aligned start: map one page more and begin at the first boundary. A
    // block smaller than a large page takes small ones, so that a small folder keeps little.
    const bool large = capacity >= largePage;
    const std::size_t wanted = large ? (capacity + largePage - 1) / largePage * largePage : capacity;
    const std::size_t mapped = large ? wanted + largePage : capacity;
    void* p = mmap (nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return {};

    auto address = reinterpret_cast<std::uintptr_t> (p);

    if (large)
    {
        address = (address + largePage - 1) / largePage * largePage;
       #ifdef MADV_HUGEPAGE
        madvise (reinterpret_cast<void*> (address), wanted, MADV_HUGEPAGE);   // advice only: fine if refused
       #endif
    }

    std::shared_ptr<BulkBlock> block (new BulkBlock());
    block->mapping = p;
    block->mappedBytes = mapped;
    block->start = reinterpret_cast<std::uint8_t*> (address);
    block->size = capacity;
    return block;
}

BulkBlock::~BulkBlock()
{
    if (mapping != nullptr)
        munmap (mapping, mappedBytes);
}
}
