#pragma once

// How worker threads share the processor with the main thread.
namespace Threads {

// Lowers the calling thread's priority, so that work nobody waits for at
// this moment (reading the history, packing texts, guessing clip kinds)
// gives way to the main thread's events when the processor is short. The
// thread still gets every cycle the rest of the program leaves free.
void yieldToTheMainThread();
// Lower still, for work that can wait behind the rest of the program and of
// the session (guessing the languages of stored clips): under load the
// capture of a copy, and keeping it when its program quits, come first.
void yieldToEverything();

} // namespace Threads
