#pragma once

#include <chrono>
#include <functional>

// A quit that ends in time. Some work cannot be cut short: the text engine
// loading its data, a read of a file on a folder that hangs, a library's
// thread at the end of a long step, or, on a busy machine, the main thread
// itself getting to the quit and tearing the windows down. Past the deadline
// the process ends at once, without waiting for any of it: `holdStore` first
// waits for the store's write under way and keeps any later one from
// beginning, so that the store is left whole.
namespace QuitDeadline {

// Once the program runs: a thread of its own waits for a quit to begin and
// ends the process `after` it began, unless it ended by itself. The thread
// touches nothing but `holdStore` and standard output, so it may fire at any
// point of the teardown, the process's own exit included. Once only.
void prepare(std::chrono::milliseconds after, std::function<void()> holdStore);
// A quit begins: the clock starts (the first call counts; nothing happens
// before prepare()). Safe in a signal handler: the deadline counts from the
// signal, however late the threads get to run.
void begin();
// The exit code the process ends with at the deadline (0 until set).
void setExitCode(int code);
// Prints "✅ Quillbox stopped" once, whether the quit got there by itself or
// the deadline ended it.
void sayStopped();
// The store is closed and the quit said so: the process ends at once with
// `code`. What is left (the toolkit's teardown, the heap, threads still at
// work) goes with the process, without waiting for any of it.
[[noreturn]] void end(int code);

} // namespace QuitDeadline
