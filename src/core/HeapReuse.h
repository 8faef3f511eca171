#pragma once

// How this program's heap treats large blocks. A report of half a million rows, saved or printed, makes and
// frees blocks of megabytes again and again (a page of a PDF, a line buffer, a compressed stream); with the C
// library's defaults each such block goes back to the system when freed and is faulted in again for the
// next one, which costs more than the work itself.
namespace HeapReuse {
// Keeps freed large blocks for reuse (called once, before the first window).
void keepLargeBlocks();
// Gives what is kept back to the system: after a long export, so the program is as small as before it.
void giveBack();
}  // namespace HeapReuse
