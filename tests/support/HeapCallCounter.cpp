#include "HeapCallCounter.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>

namespace
{
    // Plain, constant-initialised thread-locals of the program itself: reading them from inside
    // an allocator allocates nothing, even on a thread's first call.
    __attribute__ ((tls_model ("initial-exec"))) thread_local bool counting = false;
    __attribute__ ((tls_model ("initial-exec"))) thread_local long heapCalls = 0;

    inline void noteHeapCall() noexcept
    {
        if (counting)
            ++heapCalls;
    }
}

namespace brenmark_test
{
    HeapCallCounter::HeapCallCounter() noexcept
    {
        heapCalls = 0;
        counting = true;
    }

    HeapCallCounter::~HeapCallCounter()
    {
        counting = false;
    }

    long HeapCallCounter::getCount() const noexcept
    {
        return heapCalls;
    }
}

#if defined (__SANITIZE_ADDRESS__)

//==============================================================================
// AddressSanitizer has the C allocators' names itself: its allocator reports each call.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onAllocation) (const volatile void*, std::size_t),
                                                          void (*onRelease) (const volatile void*));

namespace
{
    void onAllocation (const volatile void*, std::size_t)   { noteHeapCall(); }

    void onRelease (const volatile void* pointer)
    {
        if (pointer != nullptr)
            noteHeapCall();
    }

    const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}

#else

//==============================================================================
// The program's own C allocators, which the dynamic linker binds every module to, the C
// library and the C++ runtime (operator new and delete) included. Each counts the call and
// hands it on to glibc's allocator under the names glibc exports for allocators that wrap it.
extern "C"
{
    void* __libc_malloc (std::size_t) noexcept;
    void* __libc_calloc (std::size_t, std::size_t) noexcept;
    void* __libc_realloc (void*, std::size_t) noexcept;
    void* __libc_memalign (std::size_t, std::size_t) noexcept;
    void* __libc_valloc (std::size_t) noexcept;
    void* __libc_pvalloc (std::size_t) noexcept;
    void __libc_free (void*) noexcept;

    void* malloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_realloc (pointer, size);
    }

    void* reallocarray (void* pointer, std::size_t count, std::size_t size) noexcept
    {
        noteHeapCall();

        if (size != 0 && count > SIZE_MAX / size)
        {
            errno = ENOMEM;
            return nullptr;
        }

        return __libc_realloc (pointer, count * size);
    }

    void free (void* pointer) noexcept
    {
        if (pointer != nullptr)
            noteHeapCall();

        __libc_free (pointer);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteHeapCall();

        // A power of two and a multiple of the size of a pointer, as POSIX asks.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
            return EINVAL;

        if (auto* memory = __libc_memalign (alignment, size))
        {
            *result = memory;
            return 0;
        }

        return ENOMEM;
    }

    void* valloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_valloc (size);
    }

    void* pvalloc (std::size_t size) noexcept
    {
        noteHeapCall();
        return __libc_pvalloc (size);
    }
}

#endif
