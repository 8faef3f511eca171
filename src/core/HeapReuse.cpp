#include "core/HeapReuse.h"

#include <cstdlib>  // defines __GLIBC__ on the C library that has the calls below
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapReuse {

void keepLargeBlocks()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MB come from the heap rather than a mapping of their own, and up to 64 MB of freed
    // heap stays for the next block instead of going back at every free.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void giveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace HeapReuse
