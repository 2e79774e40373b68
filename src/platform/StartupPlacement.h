#pragma once

// Keeps the start-up's workers (the font configuration, the folder listing, a small
// picture's decode) off the processor the GUI thread is on while the window is built. The
// scheduler puts a new thread on its creator's processor and, with few processors, can
// leave the two taking turns there for ten milliseconds and more while another processor
// idles (seen with two): the window's construction, the start's longest serial part, then
// runs at half speed.
//
// `begin()` on the GUI thread at the top of main remembers its processor and the
// processors the process may use; a worker calls `enterWorker()` first; `end()` (the window
// is built, or the GUI thread is about to wait for a worker) gives every thread of the
// process the whole set back, and later workers keep theirs. With a single usable processor
// nothing changes, and without `begin()` (tests, tools) `enterWorker()` does nothing.
namespace StartupPlacement
{

void begin();
// True when the calling thread was moved off the GUI thread's processor. A worker whose
// result is wanted after the others' (the picture and the listing, after the font
// configuration the window's first text needs) yields to them there: its thread runs at a
// lower priority, for good, so it must be a thread that ends with its task.
enum class Turn { Shared, AfterOthers };
bool enterWorker(Turn turn = Turn::Shared);
void end();

bool active();

} // namespace StartupPlacement
