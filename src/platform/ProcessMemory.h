#pragma once

// How the process's memory allocator is asked to keep what it gets from the system.
namespace ProcessMemory
{

// Pictures and their copies are large and short-lived: every buffer of a megabyte or more
// goes back to the system when it is freed, instead of the allocator's growing threshold
// keeping it resident for the next one. Called first thing in main.
void returnLargeBuffersWhenFreed();

// Gives the system back the pages of everything freed so far, in every thread's arena: the
// memory of workers that have ended (a decoder's buffers) would otherwise stay resident in
// their arenas.
void returnFreedPages();

} // namespace ProcessMemory
