#pragma once

// How worker threads share the processor with the main thread.
namespace Threads {

// Lowers the calling thread's priority, so that work nobody waits for at
// this moment (reading the history, packing texts, guessing languages)
// gives way to the main thread's events when the processor is short. The
// thread still gets every cycle the rest of the program leaves free.
void yieldToTheMainThread();

} // namespace Threads
