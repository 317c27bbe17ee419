/*
 * Runs the library's task threads. `open` clears the stop flag and spawns one joinable thread.
 * Queue tasks move lines through the ACE message queue as copied blocks with absolute deadlines.
 * The dispatch thread takes each line, decodes it through its adapter and hands the message to
 * whichever listener is set at that moment. Both `Stop` forms set the flag before waking or
 * joining the thread, so the loop sees it on its next pass.
 */
#include "lobbyclient/task.h"

#include "lobbyclient/event_handler.h"
#include "lobbyclient/lobby_log.h"

#include <ace/Message_Block.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Thread.h>

namespace lobby {

namespace {
// A negative wait counts as zero, so the deadline is now and a full or empty queue fails at once.
ACE_Time_Value Deadline(int seconds) { return ACE_OS::gettimeofday() + ACE_Time_Value(seconds < 0 ? 0 : seconds); }
} // namespace

int TAVOTask::open(void *) {
    // The previous flag is kept so that a failed spawn leaves the task as it was.
    int before = stop_.exchange(0);
    if (activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) {
        LOBBY_LOG(LM_ERROR, "TAVOTask", " ! %p\n", "spawn");
        stop_.store(before);
        return -1;
    }
    return 0;
}

int TAVOTask::close(u_long) { return 0; }

int TAVOTask::Stop() {
    stop_.store(1);
    wait();
    return 0;
}

TAVOQueueTask::TAVOQueueTask(size_t highWater) { msg_queue()->open(highWater, highWater); }

bool TAVOQueueTask::PutLine(const std::string &line, int seconds) {
    // One byte more than the line is allocated; the read side uses `length()`, which covers only
    // the copied bytes, so that byte never becomes part of the line.
    auto *block = new ACE_Message_Block(line.size() + 1);
    block->copy(line.data(), line.size());
    ACE_Time_Value deadline = Deadline(seconds);
    if (putq(block, &deadline) == -1) {
        // A refused block was never queued, so this side still owns it and must release it.
        block->release();
        return false;
    }
    return true;
}

std::optional<std::string> TAVOQueueTask::GetLine(int seconds) {
    ACE_Message_Block *block = nullptr;
    ACE_Time_Value deadline = Deadline(seconds);
    if (getq(block, &deadline) == -1 || !block) return std::nullopt;
    std::string line(block->rd_ptr(), block->length());
    block->release();
    return line;
}

void TAVOQueueTask::Flush() { msg_queue()->flush(); }

std::optional<std::string> CodecAdapter::EncodeRequest(const Message &request) const {
    if (!registry_) return std::nullopt;
    return registry_->EncodeLine(request);
}

std::unique_ptr<LineMessage> CodecAdapter::DecodeLine(const std::string &line) const {
    if (!registry_) return nullptr;
    return registry_->DecodeLine(line);
}

int TAVODispatchTask::svc() {
    threadId_ = ACE_Thread::self();
    for (;;) {
        std::optional<std::string> line = GetLine(5);
        if (IsStopping()) break;
        // A deactivated queue returns at once without a line; the 10 ms sleep keeps the loop from
        // spinning until the queue is activated again.
        if (!line && msg_queue()->deactivated()) ACE_OS::sleep(ACE_Time_Value(0, 10000));
        EventHandler *listener = listener_.load();
        // Lines that arrive while no listener is set are dropped.
        if (!line || !listener) continue;
        std::unique_ptr<LineMessage> message = adapter_ ? adapter_->DecodeLine(*line) : nullptr;
        // A line that fails to decode, decodes with an empty code, or is rejected by the listener
        // with a nonzero result is logged and discarded.
        if (!message || message->Code().empty() || listener->Handle(message.get()) != 0)
            LOBBY_LOG(LM_WARNING, "TAVODispatchTask", " ! Invalid data (%C)\n", line->c_str());
    }
    return 0;
}

int TAVODispatchTask::Stop() {
    stop_.store(1);
    // Deactivating the queue wakes the thread at once, even when the queue is full and a wake-up line
    // could not get in; the thread then sees the stop flag and leaves without dispatching anything.
    msg_queue()->deactivate();
    wait();
    // After the join, leftover lines are dropped and the queue is reactivated, so the task can be
    // opened again.
    msg_queue()->flush();
    msg_queue()->activate();
    return 0;
}

bool TAVODispatchTask::OnDispatchThread() const { return ACE_OS::thr_equal(threadId_.load(), ACE_Thread::self()); }

} // namespace lobby
