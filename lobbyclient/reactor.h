// The reactor thread: all socket work of every lobby connection of the process happens on one thread
// that runs an ACE reactor. `MultiCommunicatorSingleton` owns that thread and its reactor; connections
// take a reference while they live, the first starts the thread and the last stops it.
//
// Set-up on Linux:
//  - ACE is initialised once per process and never finalised: ACE's object manager is static here and
//    does not come back after `ACE::fini`, which would leave every later connection without ACE.
//  - The reactor is a private select reactor made when the thread starts and deleted when it stops,
//    so a stopped reactor thread can be started again (an ended event loop would otherwise stay ended)
//    and the library never touches `ACE_Reactor::instance()`.
//  - No signal handler is installed: stopping the reactor from SIGINT would run thread joins in signal
//    context and take Ctrl-C away from the program.
#pragma once

#include <ace/Manual_Event.h>
#include <ace/Task.h>

#include <atomic>

class ACE_Reactor;

namespace lobby {

// The reactor thread's task: runs the reactor's event loop until it is ended.
class MyTask : public ACE_Task<ACE_MT_SYNCH> {
public:
    explicit MyTask(ACE_Reactor *reactor);
    int svc() override;
    // Starts the one thread and waits until it runs; -1 when it cannot be started.
    int ActivateTask();
    ACE_thread_t ThreadId() const { return threadId_.load(); }

private:
    ACE_Reactor *loopReactor_;
    ACE_Manual_Event started_;
    std::atomic<ACE_thread_t> threadId_{};
};

class MultiCommunicatorSingleton {
public:
    // Takes a reference on the process's reactor thread, starting it when it is not running.
    // Returns none when the thread cannot be started.
    static MultiCommunicatorSingleton *Acquire();
    // Drops a reference; the last one stops the reactor thread and deletes the singleton.
    static void Release();
    // The running singleton, or none.
    static MultiCommunicatorSingleton *Instance();

    ACE_Reactor *Reactor() const { return reactor_; }
    // True on the reactor thread itself (a request made there could never receive its reply).
    bool OnReactorThread() const;

private:
    MultiCommunicatorSingleton() = default;
    ~MultiCommunicatorSingleton();
    int StartReactorThread();
    void StopReactorThread();

    ACE_Reactor *reactor_ = nullptr;
    MyTask *task_ = nullptr;
};

// True when the calling thread is the reactor thread of the running singleton.
bool OnReactorThread();

} // namespace lobby
