// The connection to the lobby server: one TCP connection that sends request lines, cuts the received
// byte stream into lines, routes each to the reply side (lines that begin with a number) or the event
// side (lines that begin with a word), and gives blocking calls that wait for a reply with a time-out
// and make up a local notice when none can be had.
//
// How it keeps replies with their requests: every request (and the greeting of a new connection) puts
// an entry into an answer ledger before its line goes out, with the shape of its answer (one line, or
// items until an end code). The reactor thread hands each reply line to the oldest entry still missing
// lines, so a reply that arrives after its caller gave up is swallowed by that caller's entry and never
// taken as the answer to the next request; reply lines that nobody asked for are dropped with a log.
// A list answer broken by an unexpected code is consumed to its end the same way.
//
// Threads: the caller's thread connects, sends and waits; the process's reactor thread (reactor.h)
// reads, frames and routes lines and writes what a send could not write at once; the event dispatch
// thread decodes event lines and runs the event listener. Closing is done once per connection by
// whichever thread sees it first (the caller's `Disconnect`, or the reactor thread on end of stream,
// a read or write error or an endless line): it wakes every waiting caller, hands
// "CLIENT.CONNECTIONCLOSE" to the event listener on that thread, then tells the close listener. A
// connect that fails delivers nothing.
//
// Linux specifics: the socket is non-blocking and TCP_NODELAY; writes use MSG_NOSIGNAL so a reset peer
// cannot raise SIGPIPE; the connect has a time-out; addresses are IPv4.
#pragma once

#include "lobbyclient/codec.h"
#include "lobbyclient/message.h"
#include "lobbyclient/task.h"

#include <ace/INET_Addr.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lobby {

class EventHandler;
class LineLink;
class MultiCommunicatorSingleton;

// The longest received line without an end before the connection is given up as broken.
inline constexpr size_t kMaxPendingTail = 64 * 1024;
// The most items one list answer may carry; more make the answer fail (it is still read to its end).
inline constexpr size_t kMaxListItems = 10000;

// What a request's answer looks like: one line, or item lines until the end code.
struct AnswerShape {
    bool list = false;
    int endCode = 0;
    std::vector<int> itemCodes;
};

class MultiCommunicator {
public:
    virtual ~MultiCommunicator() = default;
    // False when already connected or the connection cannot be made.
    virtual bool Connect(const std::string &host, int port) = 0;
    // False when not connected. Delivers the close notices on the calling thread.
    virtual bool Disconnect() = 0;
    // Closes without close notices: a connection the client never took as established (its greeting
    // failed).
    virtual bool Abort() = 0;
    // Queues the request's line; false when it has no line, is too long or the connection is down.
    virtual bool Send(const Message &request, int seconds) = 0;
    // The answer to the oldest request (or greeting) nobody waits for yet: the decoded reply, a notice,
    // or none when no codec knows the line.
    virtual std::unique_ptr<LineMessage> Receive(int seconds) = 0;
    virtual std::unique_ptr<LineMessage> Request(const Message &request, int replySeconds, int sendSeconds) = 0;
    // codes: the end code first, then the item codes. Returns the items and the end message, or exactly
    // one notice ("SEND_ERROR" or "RECEIVE_ERROR").
    virtual std::vector<std::unique_ptr<LineMessage>>
    RequestMulti(const Message &request, const std::vector<int> &codes, int replySeconds, int sendSeconds) = 0;
    // Routes every complete line of text (test seam of the framing).
    virtual void DispatchLines(const std::string &text) = 0;
    // Kind 1: reply listener, 2: event listener (neither owned), 3: close listener (owned).
    virtual void AddListener(EventHandler *handler) = 0;
    virtual int RemoveListener(int kind) = 0;
    virtual bool IsConnected() const = 0;
    virtual void SetSyncWait(bool on) = 0;
    virtual bool GetSyncWait() const = 0;
    // Changes whenever a connection opens or closes (a call that waited across a close can tell).
    virtual uint64_t Generation() const = 0;
    // The longest wait for a connect (seconds).
    virtual void SetConnectTimeout(int seconds) = 0;
    // True on a thread that must not wait for replies of this connection (reactor or event thread).
    virtual bool OnLibraryThread() const = 0;
};

// A new connection; none when the reactor thread cannot be started.
std::unique_ptr<MultiCommunicator> CommunicatorCreate();

class MultiCommunicatorImpl : public MultiCommunicator {
public:
    MultiCommunicatorImpl();
    ~MultiCommunicatorImpl() override;
    bool Init();

    bool Connect(const std::string &host, int port) override;
    bool Disconnect() override;
    bool Abort() override;
    bool Send(const Message &request, int seconds) override;
    std::unique_ptr<LineMessage> Receive(int seconds) override;
    std::unique_ptr<LineMessage> Request(const Message &request, int replySeconds, int sendSeconds) override;
    std::vector<std::unique_ptr<LineMessage>> RequestMulti(const Message &request, const std::vector<int> &codes,
                                                           int replySeconds, int sendSeconds) override;
    void DispatchLines(const std::string &text) override;
    void AddListener(EventHandler *handler) override;
    int RemoveListener(int kind) override;
    bool IsConnected() const override { return connected_.load(); }
    void SetSyncWait(bool on) override { syncWait_.store(on); }
    bool GetSyncWait() const override { return syncWait_.load(); }
    uint64_t Generation() const override { return generation_.load(); }
    void SetConnectTimeout(int seconds) override { connectTimeout_.store(seconds); }
    bool OnLibraryThread() const override;
    ACE_INET_Addr ServerAddress() const;

    // Raw-line level under the messages (also used by tests and the benchmark).
    enum class AnswerStatus { kOk, kSendError, kTimeout, kClosed, kBroken };
    struct RawAnswer {
        AnswerStatus status = AnswerStatus::kTimeout;
        std::vector<std::string> lines;
    };
    // Sends one line (without CR LF) and waits for its answer of the given shape.
    RawAnswer RequestLine(const std::string &line, const AnswerShape &shape, int replySeconds);

    // Reactor-thread entry points (LineLink).
    void OnBytes(const char *data, size_t size);
    void OnLinkFailure(const char *why);

private:
    struct Answer {
        AnswerShape shape;
        bool abandoned = false; // the caller gave up: lines are swallowed
        bool claimed = false;   // a caller waits for it
        bool complete = false;
        bool broken = false;
        bool dropped = false; // the connection closed before it completed
        bool suspect = false; // an abandoned answer ahead of it swallowed a line while it waited
        size_t seen = 0;      // lines taken, kept or swallowed
        size_t items = 0;
        std::deque<std::string> lines;
    };
    using AnswerPtr = std::shared_ptr<Answer>;

    bool SendLine(const std::string &line, const AnswerPtr &entry);
    RawAnswer WaitAnswer(const AnswerPtr &entry, int replySeconds);
    void DispatchLine(const std::string &line);
    void OnReplyLine(const std::string &line);
    // Adds one reply line to an answer (ledger lock held); false when the line does not belong to it
    // (the answer is then complete and the line goes to the next one).
    bool TakeLine(const AnswerPtr &entry, const std::string &line, int code);
    // Runs the close sequence once; false when another thread closed (or is closing) this connection.
    bool CloseConnection(bool fromReactor, bool notify = true);
    void ForgetEntry(const AnswerPtr &entry);

    MultiCommunicatorSingleton *singleton_ = nullptr;
    CodecRegistry registry_;
    CodecAdapter adapter_;
    TAVODispatchTask replyTask_;
    TAVODispatchTask eventTask_;
    std::shared_ptr<EventHandler> closeListener_;
    std::mutex listenerMutex_;

    std::atomic<bool> connected_{false};
    std::atomic<bool> syncWait_{false};
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> connectTimeout_{10};

    std::recursive_mutex requestMutex_;

    mutable std::mutex linkMutex_;
    LineLink *link_ = nullptr;
    ACE_INET_Addr address_;

    std::mutex ledgerMutex_;
    std::condition_variable ledgerCv_;
    std::deque<AnswerPtr> pending_;
    bool linkOpen_ = false;

    std::mutex closeMutex_;
    std::condition_variable closeCv_;
    bool closing_ = false;

    std::string tail_; // reactor thread only
};

} // namespace lobby
