/*
 * Runs one reference-counted reactor thread for the process. Acquire initialises ACE once, then,
 * under gSingletonMutex, creates the singleton, whose MyTask thread runs a private select
 * reactor's event loop. Release counts references down, and the last one deletes the singleton
 * outside the lock; its destructor ends the loop, joins the thread and deletes the reactor.
 * OnReactorThread compares the caller with the thread id that svc recorded.
 */
#include "lobbyclient/reactor.h"

#include "lobbyclient/lobby_log.h"

#include <ace/Init_ACE.h>
#include <ace/Reactor.h>
#include <ace/Select_Reactor.h>
#include <ace/Thread.h>

#include <mutex>

namespace lobby {

namespace {
std::mutex gSingletonMutex;
MultiCommunicatorSingleton *gSingleton = nullptr;
int gReferences = 0;
std::once_flag gAceInit;
} // namespace

MyTask::MyTask(ACE_Reactor *reactor) : loopReactor_(reactor) {
    // The queue's marks are set to 16384 bytes; a failure is only logged and construction goes on.
    if (msg_queue()->open(16384, 16384) == -1) LOBBY_LOG(LM_ERROR, "MultiCommunicatorSingleton", "%p\n", "open");
}

int MyTask::svc() {
    // The id is stored before started_ is signalled, so ThreadId is valid once ActivateTask
    // returns.
    threadId_ = ACE_Thread::self();
    started_.signal();
    // This thread is made the reactor's owner before it runs the loop.
    loopReactor_->owner(ACE_Thread::self());
    if (loopReactor_->run_reactor_event_loop() == -1) {
        LOBBY_LOG(LM_ERROR, "MultiCommunicatorSingleton", "%p.\n", "MyTask::svc");
        return -1;
    }
    return 0;
}

int MyTask::ActivateTask() {
    if (activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) {
        LOBBY_LOG(LM_ERROR, "MultiCommunicatorSingleton", "%p.\n", "MyTask");
        return -1;
    }
    started_.wait();
    return 0;
}

MultiCommunicatorSingleton *MultiCommunicatorSingleton::Acquire() {
    std::call_once(gAceInit, [] { ACE::init(); });
    std::lock_guard<std::mutex> lock(gSingletonMutex);
    if (!gSingleton) {
        auto *s = new MultiCommunicatorSingleton();
        // The thread is started while the mutex is held, so concurrent first calls cannot start
        // two reactor threads.
        if (s->StartReactorThread() != 0) {
            delete s;
            return nullptr;
        }
        gSingleton = s;
    }
    ++gReferences;
    return gSingleton;
}

void MultiCommunicatorSingleton::Release() {
    MultiCommunicatorSingleton *doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(gSingletonMutex);
        // A Release without a matching Acquire is ignored, which keeps the count from going
        // negative.
        if (gReferences <= 0) return;
        if (--gReferences == 0) {
            doomed = gSingleton;
            gSingleton = nullptr;
        }
    }
    // The delete joins the reactor thread outside the lock, so a reactor-thread call to the free
    // OnReactorThread, which takes the same mutex, cannot block the join.
    delete doomed;
}

MultiCommunicatorSingleton *MultiCommunicatorSingleton::Instance() {
    std::lock_guard<std::mutex> lock(gSingletonMutex);
    return gSingleton;
}

MultiCommunicatorSingleton::~MultiCommunicatorSingleton() { StopReactorThread(); }

int MultiCommunicatorSingleton::StartReactorThread() {
    // The true argument makes the ACE_Reactor own the select reactor, so deleting reactor_ frees
    // both.
    reactor_ = new ACE_Reactor(new ACE_Select_Reactor, true);
    task_ = new MyTask(reactor_);
    if (task_->ActivateTask() != 0) {
        delete task_;
        task_ = nullptr;
        delete reactor_;
        reactor_ = nullptr;
        return -1;
    }
    return 0;
}

void MultiCommunicatorSingleton::StopReactorThread() {
    if (!task_) return;
    reactor_->end_reactor_event_loop();
    // Ending the loop makes svc return, and wait then joins the thread, which was started
    // joinable.
    task_->wait();
    delete task_;
    task_ = nullptr;
    delete reactor_;
    reactor_ = nullptr;
}

bool MultiCommunicatorSingleton::OnReactorThread() const {
    return task_ && ACE_OS::thr_equal(task_->ThreadId(), ACE_Thread::self());
}

bool OnReactorThread() {
    std::lock_guard<std::mutex> lock(gSingletonMutex);
    return gSingleton && gSingleton->OnReactorThread();
}

} // namespace lobby
