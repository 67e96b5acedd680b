#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/*  One block of memory for many small images read in one go (a folder's files), handed out from
    the front and released as a whole when the last one who holds it lets go. It asks the system
    for large pages: filling hundreds of megabytes page by page costs far more than the reading. */
namespace platform
{
    class BulkBlock
    {
    public:
        // Null when the system gives no memory.
        static std::shared_ptr<BulkBlock> create (std::size_t capacity);
        ~BulkBlock();

        std::uint8_t* data() const noexcept       { return start; }
        std::size_t capacity() const noexcept     { return size; }

    private:
        BulkBlock() = default;
        BulkBlock (const BulkBlock&) = delete;
        BulkBlock& operator= (const BulkBlock&) = delete;

        void* mapping = nullptr;
        std::size_t mappedBytes = 0;
        std::uint8_t* start = nullptr;
        std::size_t size = 0;
    };
}
