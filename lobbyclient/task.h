// The task family of the library: `TAVOTask` (an ACE task with one thread and a stop flag), the line
// queue `TAVOQueueTask`, the `TAVODispatchTask` that decodes queued lines and hands them to a listener on
// its own thread, and the `CodecAdapter` that turns requests into lines and lines into messages.
//
// Queues carry whole lines of any length in ACE message blocks; deadlines are absolute times taken from
// the sub-second clock, so a one-second wait lasts one second. The reactor thread only ever puts lines
// with a zero wait: a full queue refuses the line at once (the caller logs it) instead of stalling every
// connection of the process behind one slow listener.
#pragma once

#include "lobbyclient/codec.h"
#include "lobbyclient/message.h"

#include <ace/Task.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace lobby {

class EventHandler;

class TAVOTask : public ACE_Task<ACE_MT_SYNCH> {
public:
    TAVOTask() = default;
    // Clears the stop flag and starts the one thread running `svc`; -1 (flag as before) when the thread
    // cannot be started.
    int open(void *args = nullptr) override;
    int close(u_long flags = 0) override;
    // Sets the stop flag and waits for the thread.
    virtual int Stop();
    bool IsStopping() const { return stop_.load() != 0; }

protected:
    std::atomic<int> stop_{0};
};

class TAVOQueueTask : public TAVOTask {
public:
    // highWater bounds the queued bytes; a put that finds the queue full waits at most `seconds`.
    explicit TAVOQueueTask(size_t highWater = 16384);
    // Queues a copy of the line; false when the queue stays full past the deadline or is closed.
    virtual bool PutLine(const std::string &line, int seconds);
    // Takes the line at the head, waiting at most `seconds`; none on time-out.
    virtual std::optional<std::string> GetLine(int seconds);
    // Drops every queued line.
    void Flush();
    int svc() override { return 0; }
};

class CodecAdapter {
public:
    void SetRegistry(const CodecRegistry *registry) { registry_ = registry; }
    // The request's line ending CR LF, or none when no codec knows it (or a text is unsafe to send).
    std::optional<std::string> EncodeRequest(const Message &request) const;
    // The reply or event of a line, or none when no codec matches.
    std::unique_ptr<LineMessage> DecodeLine(const std::string &line) const;

private:
    const CodecRegistry *registry_ = nullptr;
};

class TAVODispatchTask : public TAVOQueueTask {
public:
    explicit TAVODispatchTask(size_t highWater) : TAVOQueueTask(highWater) {}
    void SetListener(EventHandler *listener) { listener_.store(listener); }
    void ClearListener() { listener_.store(nullptr); }
    EventHandler *GetListener() const { return listener_.load(); }
    void SetAdapter(const CodecAdapter *adapter) { adapter_ = adapter; }

    int svc() override;
    // Sets the stop flag, wakes the thread with a line that is then not dispatched, waits for it.
    int Stop() override;
    // True while the dispatch thread is inside a listener (a call that would join this thread must not
    // be made from there).
    bool OnDispatchThread() const;

private:
    std::atomic<EventHandler *> listener_{nullptr};
    const CodecAdapter *adapter_ = nullptr;
    std::atomic<ACE_thread_t> threadId_{};
};

} // namespace lobby
