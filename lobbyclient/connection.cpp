#include "lobbyclient/connection.h"

#include "lobbyclient/event_handler.h"
#include "lobbyclient/lobby_log.h"
#include "lobbyclient/reactor.h"

#include <ace/Reactor.h>
#include <ace/SOCK_Connector.h>
#include <ace/SOCK_Stream.h>

#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace lobby {

// Bytes of request lines waiting for the socket before further sends are refused.
constexpr size_t kMaxPendingOutput = 64 * 1024;

// One TCP connection's socket on the reactor. Reference counted: the reactor keeps it alive while it is
// registered or has a notification queued, so a connection can let go of it from any thread.
class LineLink : public ACE_Event_Handler {
public:
    LineLink(ACE_Reactor *reactor, MultiCommunicatorImpl *owner) : ACE_Event_Handler(reactor), owner_(owner) {
        reference_counting_policy().value(ACE_Event_Handler::Reference_Counting_Policy::ENABLED);
    }

    ACE_SOCK_Stream &peer() { return peer_; }
    ACE_HANDLE get_handle() const override { return peer_.get_handle(); }

    // The count is kept here rather than in the ACE library: its atomic lives in code the thread checker
    // cannot see, so a reference dropped on one thread and the last one dropped on another would look like
    // a use during deletion. The reactor takes and drops its references through these same calls.
    Reference_Count add_reference() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    Reference_Count remove_reference() override {
        const Reference_Count left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

    int handle_input(ACE_HANDLE) override {
        MultiCommunicatorImpl *owner = owner_.load();
        if (!owner) return 0;
        char buf[4096];
        for (;;) {
            ssize_t n = peer_.recv(buf, sizeof buf);
            if (n > 0) {
                owner->OnBytes(buf, static_cast<size_t>(n));
                if (!owner_.load()) return 0; // the line framing gave up on this connection
                continue;
            }
            if (n == 0) {
                owner->OnLinkFailure("end of stream");
                return 0;
            }
            if (errno == EINTR) continue;
            if (errno == EWOULDBLOCK || errno == EAGAIN) return 0;
            LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "%p\n", "recv");
            owner->OnLinkFailure("read error");
            return 0;
        }
    }

    // Writes what the caller's thread could not write at once.
    int handle_output(ACE_HANDLE) override {
        bool failed = false;
        {
            std::lock_guard<std::mutex> lock(outMutex_);
            if (closed_) return 0;
            failed = !FlushLocked();
            if (!failed) {
                if (out_.empty())
                    reactor()->cancel_wakeup(this, ACE_Event_Handler::WRITE_MASK);
                else
                    reactor()->schedule_wakeup(this, ACE_Event_Handler::WRITE_MASK);
            }
        }
        if (failed) {
            LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "%p Write initiate.\n", "Network_Handler");
            if (MultiCommunicatorImpl *owner = owner_.load()) owner->OnLinkFailure("write error");
        }
        return 0;
    }

    int handle_close(ACE_HANDLE, ACE_Reactor_Mask) override { return 0; }

    // Caller's thread: writes at once what the socket takes, hands the rest to the reactor thread.
    // False when the link is closed or the peer is gone.
    bool Write(const std::string &bytes) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(outMutex_);
            if (closed_) return false;
            // A server that stopped reading: refuse instead of piling up lines nobody will read.
            if (out_.size() + bytes.size() > kMaxPendingOutput) return false;
            bool idle = out_.empty();
            out_ += bytes;
            if (!idle) return true; // the reactor thread is already draining
            if (!FlushLocked()) return false;
            wake = !out_.empty();
        }
        if (wake) reactor()->notify(this, ACE_Event_Handler::WRITE_MASK);
        return true;
    }

    // After the link has left the reactor: no more upcalls reach the owner; the socket closes.
    void Close() {
        owner_.store(nullptr);
        std::lock_guard<std::mutex> lock(outMutex_);
        closed_ = true;
        out_.clear();
        peer_.close();
    }

private:
    // Writes from the front of out_ until the socket would block; false on a hard error.
    bool FlushLocked() {
        while (!out_.empty()) {
            ssize_t n = ::send(peer_.get_handle(), out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                out_.erase(0, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) return true;
            return false;
        }
        return true;
    }

    std::atomic<Reference_Count> refs_{1};
    ACE_SOCK_Stream peer_;
    std::atomic<MultiCommunicatorImpl *> owner_;
    std::mutex outMutex_;
    std::string out_;
    bool closed_ = false;
};

namespace {

// The number a reply line begins with (after leading blanks), or -1 when it does not begin with one.
int LeadingCode(const std::string &line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return -1;
    int code = 0;
    size_t digits = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
        if (digits >= 6) return -1;
        code = code * 10 + (line[i] - '0');
    }
    if (digits == 0 || (i < line.size() && line[i] != ' ' && line[i] != '\t')) return -1;
    return code;
}

bool Contains(const std::vector<int> &codes, int code) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

// The request's line without its CR LF (SendLine ends every line itself), or none.
std::optional<std::string> RequestText(const CodecAdapter &adapter, const Message &request) {
    std::optional<std::string> line = adapter.EncodeRequest(request);
    if (line && line->ends_with("\r\n")) line->resize(line->size() - 2);
    return line;
}

bool BlankOnly(const std::string &line) { return line.find_first_not_of(" \t") == std::string::npos; }

// Reply line: every character before the first blank (none at all included) is a digit.
bool IsReplyLine(const std::string &line) {
    for (char c : line) {
        if (c == ' ' || c == '\r' || c == '\n') break;
        if (c < '0' || c > '9') return false;
    }
    return true;
}

} // namespace

std::unique_ptr<MultiCommunicator> CommunicatorCreate() {
    auto c = std::make_unique<MultiCommunicatorImpl>();
    if (!c->Init()) return nullptr;
    return c;
}

MultiCommunicatorImpl::MultiCommunicatorImpl() : replyTask_(1 << 20), eventTask_(1 << 20) {
    adapter_.SetRegistry(&registry_);
    replyTask_.SetAdapter(&adapter_);
    eventTask_.SetAdapter(&adapter_);
}

bool MultiCommunicatorImpl::Init() {
    singleton_ = MultiCommunicatorSingleton::Acquire();
    if (!singleton_) return false;
    if (replyTask_.open() != 0 || eventTask_.open() != 0) return false;
    return true;
}

MultiCommunicatorImpl::~MultiCommunicatorImpl() {
    Disconnect();
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        closeListener_.reset();
    }
    if (replyTask_.thr_count() > 0) replyTask_.Stop();
    if (eventTask_.thr_count() > 0) eventTask_.Stop();
    if (singleton_) MultiCommunicatorSingleton::Release();
}

bool MultiCommunicatorImpl::OnLibraryThread() const {
    return (singleton_ && singleton_->OnReactorThread()) || eventTask_.OnDispatchThread() ||
           replyTask_.OnDispatchThread();
}

ACE_INET_Addr MultiCommunicatorImpl::ServerAddress() const {
    std::lock_guard<std::mutex> lock(linkMutex_);
    return address_;
}

bool MultiCommunicatorImpl::Connect(const std::string &host, int port) {
    // On the reactor thread a connect would stall every connection (and could wait on its own close).
    if (connected_.load() || !singleton_ || singleton_->OnReactorThread()) return false;
    {
        // A close still running on another thread finishes first.
        std::unique_lock<std::mutex> lock(closeMutex_);
        closeCv_.wait(lock, [this] { return !closing_; });
    }
    ACE_INET_Addr addr;
    if (port <= 0 || port > 65535 || addr.set(static_cast<u_short>(port), host.c_str(), 1, AF_INET) == -1) {
        LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "%p\n", host.c_str());
        return false;
    }
    auto *link = new LineLink(singleton_->Reactor(), this);
    ACE_SOCK_Connector connector;
    ACE_Time_Value timeout(connectTimeout_.load() > 0 ? connectTimeout_.load() : 10);
    if (connector.connect(link->peer(), addr, &timeout) == -1) {
        char dotted[64] = "";
        addr.get_host_addr(dotted, sizeof dotted);
        LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "%p\n", dotted);
        link->remove_reference();
        return false;
    }
    link->peer().enable(ACE_NONBLOCK);
    int one = 1;
    link->peer().set_option(IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
        std::lock_guard<std::mutex> lock(ledgerMutex_);
        pending_.clear();
        linkOpen_ = true;
        // The greeting is the first answer of every connection.
        pending_.push_back(std::make_shared<Answer>());
    }
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        link_ = link;
        address_ = addr;
    }
    tail_.clear(); // no reactor upcall runs for this connection yet
    ++generation_;
    connected_.store(true);
    if (singleton_->Reactor()->register_handler(link, ACE_Event_Handler::READ_MASK) == -1) {
        LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "%p\n", "register_handler");
        CloseConnection(false);
        return false;
    }
    return true;
}

bool MultiCommunicatorImpl::Disconnect() { return CloseConnection(singleton_ && singleton_->OnReactorThread()); }

bool MultiCommunicatorImpl::Abort() { return CloseConnection(singleton_ && singleton_->OnReactorThread(), false); }

bool MultiCommunicatorImpl::CloseConnection(bool fromReactor, bool notify) {
    bool expected = true;
    if (!connected_.compare_exchange_strong(expected, false)) {
        if (!fromReactor) {
            // Another thread is closing: let it finish, so that the close notices have been delivered
            // when this call returns.
            std::unique_lock<std::mutex> lock(closeMutex_);
            closeCv_.wait(lock, [this] { return !closing_; });
        }
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(closeMutex_);
        closing_ = true;
    }
    ++generation_;
    {
        std::lock_guard<std::mutex> lock(ledgerMutex_);
        linkOpen_ = false;
        for (auto &e : pending_)
            e->dropped = true;
        pending_.clear();
    }
    ledgerCv_.notify_all();
    eventTask_.Flush();
    replyTask_.Flush();

    LineLink *link = nullptr;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        std::swap(link, link_);
    }
    if (link) {
        ACE_Reactor *reactor = singleton_->Reactor();
        // From another thread this waits until the reactor is out of any upcall on the link.
        reactor->remove_handler(link, ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
        reactor->purge_pending_notifications(link, ACE_Event_Handler::ALL_EVENTS_MASK);
        link->Close();
        link->remove_reference();
    }

    // No lock of the connection is held while the listeners run: they may call back into it.
    EventHandler *eventListener = eventTask_.GetListener();
    std::shared_ptr<EventHandler> closeListener;
    {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        closeListener = closeListener_;
    }
    if (!notify) closeListener.reset();
    if (closeListener && eventListener) {
        std::unique_ptr<LineMessage> close = adapter_.DecodeLine(kConnectionCloseLine);
        if (close && !close->Code().empty()) eventListener->Handle(close.get());
    }
    if (closeListener) closeListener->Handle(nullptr);
    {
        std::lock_guard<std::mutex> lock(closeMutex_);
        closing_ = false;
    }
    closeCv_.notify_all();
    return true;
}

void MultiCommunicatorImpl::OnLinkFailure(const char *why) {
    LOBBY_LOG(LM_DEBUG, "MultiCommunicatorImpl", " * do disconnect (%C)\n", why);
    CloseConnection(true);
}

void MultiCommunicatorImpl::OnBytes(const char *data, size_t size) {
    tail_.append(data, size);
    size_t lastLf = tail_.rfind('\n');
    if (lastLf == std::string::npos) {
        if (tail_.size() > kMaxPendingTail) {
            LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "line longer than %d bytes without an end\n",
                      static_cast<int>(kMaxPendingTail));
            tail_.clear();
            OnLinkFailure("endless line");
        }
        return;
    }
    std::string text = tail_.substr(0, lastLf + 1);
    tail_.erase(0, lastLf + 1);
    DispatchLines(text);
}

void MultiCommunicatorImpl::DispatchLines(const std::string &text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        std::string line;
        if (lf == std::string::npos) {
            // A final piece counts only when it was ended by CR.
            if (text.back() != '\r') break;
            line = text.substr(pos);
            pos = text.size();
        } else {
            line = text.substr(pos, lf - pos);
            pos = lf + 1;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        DispatchLine(line);
    }
}

void MultiCommunicatorImpl::DispatchLine(const std::string &line) {
    if (BlankOnly(line)) return; // keep-alive noise; never taken as somebody's answer
    bool overLong = line.size() + 2 > kMaxLineBytes;
    if (IsReplyLine(line)) {
        if (overLong)
            LOBBY_LOG(LM_WARNING, "MultiCommunicatorImpl", "reply line of %d bytes is too long\n",
                      static_cast<int>(line.size() + 2));
        // Over-long reply lines still count as one answer (which then fails), so the answers after it
        // stay with their requests.
        OnReplyLine(line);
        if (replyTask_.GetListener() && !replyTask_.PutLine(line, 0))
            LOBBY_LOG(LM_WARNING, "MultiCommunicatorImpl", "reply queue full, line dropped\n");
        return;
    }
    if (overLong) {
        LOBBY_LOG(LM_WARNING, "MultiCommunicatorImpl", "event line of %d bytes is too long, dropped\n",
                  static_cast<int>(line.size() + 2));
        return;
    }
    if (eventTask_.GetListener() && !eventTask_.PutLine(line, 0))
        LOBBY_LOG(LM_WARNING, "MultiCommunicatorImpl", "event queue full, line dropped: %C\n", line.c_str());
}

void MultiCommunicatorImpl::OnReplyLine(const std::string &line) {
    {
        std::lock_guard<std::mutex> lock(ledgerMutex_);
        int code = LeadingCode(line);
        for (;;) {
            AnswerPtr entry;
            for (auto &e : pending_)
                if (!e->complete) {
                    entry = e;
                    break;
                }
            if (!entry) {
                LOBBY_LOG(LM_WARNING, "MultiCommunicatorImpl", "unrequested reply dropped: %C\n", line.c_str());
                break;
            }
            if (entry->abandoned && entry->seen == 0) {
                // A given-up answer that has not begun yet may never come (the server dropped it). A
                // line that cannot begin it belongs to a later request: list items never begin a one-line
                // answer, and a list begins with one of its items, its end or an error.
                bool fits = entry->shape.list ? (code == entry->shape.endCode ||
                                                 Contains(entry->shape.itemCodes, code) || (code >= 400 && code < 600))
                                              : !(code >= 100 && code < 200);
                if (!fits) {
                    ForgetEntry(entry);
                    continue;
                }
            }
            if (!TakeLine(entry, line, code)) continue; // it ended the answer before it: next one
            if (entry->abandoned) {
                // If this was in fact the answer of a later request, that request will time out: it
                // must then not wait for an answer of its own that has already gone.
                bool behind = false;
                for (auto &e : pending_) {
                    if (e == entry)
                        behind = true;
                    else if (behind && !e->abandoned)
                        e->suspect = true;
                }
            }
            if (entry->complete && entry->abandoned) ForgetEntry(entry);
            break;
        }
    }
    ledgerCv_.notify_all();
}

bool MultiCommunicatorImpl::TakeLine(const AnswerPtr &entry, const std::string &line, int code) {
    bool keep = !entry->abandoned;
    if (!entry->shape.list) {
        entry->complete = true;
    } else if (code == entry->shape.endCode) {
        entry->complete = true;
    } else if (Contains(entry->shape.itemCodes, code)) {
        if (++entry->items > kMaxListItems) {
            entry->broken = true;
            keep = false;
        }
    } else if (entry->seen == 0) {
        // A list request answered by one other line (an error, a plain 210, an odd code): that line is
        // the whole answer.
        entry->broken = true;
        entry->complete = true;
    } else if (code >= 100 && code < 200) {
        entry->broken = true; // an item of another kind: the list goes on to its end
    } else if ((code >= 400 && code < 600) || code < 0) {
        entry->broken = true; // an error (or an unreadable line) ends the list
        entry->complete = true;
    } else {
        // Any other answer cannot belong to a list that has begun: the list ended unseen and this line
        // is the next request's.
        entry->broken = true;
        entry->complete = true;
        return false;
    }
    ++entry->seen;
    if (keep) entry->lines.push_back(line);
    return true;
}

void MultiCommunicatorImpl::ForgetEntry(const AnswerPtr &entry) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (*it == entry) {
            pending_.erase(it);
            return;
        }
}

bool MultiCommunicatorImpl::SendLine(const std::string &line, const AnswerPtr &entry) {
    if (!connected_.load()) return false;
    // A request on the reactor thread could never receive its answer.
    if (singleton_->OnReactorThread()) return false;
    if (line.size() + 2 > kMaxLineBytes) return false;
    LineLink *link = nullptr;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        link = link_;
        if (!link) return false;
        link->add_reference();
    }
    {
        std::lock_guard<std::mutex> lock(ledgerMutex_);
        if (!linkOpen_) {
            link->remove_reference();
            return false;
        }
        pending_.push_back(entry);
    }
    bool ok = link->Write(line + "\r\n");
    link->remove_reference();
    if (!ok) {
        std::lock_guard<std::mutex> lock(ledgerMutex_);
        ForgetEntry(entry);
    }
    return ok;
}

MultiCommunicatorImpl::RawAnswer MultiCommunicatorImpl::WaitAnswer(const AnswerPtr &entry, int replySeconds) {
    using Clock = std::chrono::steady_clock;
    RawAnswer out;
    std::unique_lock<std::mutex> lock(ledgerMutex_);
    entry->claimed = true;
    auto deadline = Clock::now() + std::chrono::seconds(replySeconds < 0 ? 0 : replySeconds);
    size_t seen = entry->lines.size();
    for (;;) {
        if (entry->broken) {
            // The caller learns at once; the rest of the answer is swallowed as it comes.
            if (entry->complete) {
                ForgetEntry(entry);
            } else {
                entry->abandoned = true;
                entry->lines.clear();
            }
            out.status = AnswerStatus::kBroken;
            return out;
        }
        if (entry->complete) {
            ForgetEntry(entry);
            out.status = AnswerStatus::kOk;
            out.lines.assign(entry->lines.begin(), entry->lines.end());
            return out;
        }
        if (entry->dropped) {
            out.status = AnswerStatus::kClosed;
            return out;
        }
        if (entry->lines.size() != seen) { // each list line restarts the wait
            seen = entry->lines.size();
            deadline = Clock::now() + std::chrono::seconds(replySeconds < 0 ? 0 : replySeconds);
        }
        if (ledgerCv_.wait_until(lock, deadline) == std::cv_status::timeout && !entry->complete && !entry->dropped &&
            entry->lines.size() == seen) {
            // Whatever of this answer still comes is swallowed, never handed to the next request.
            entry->abandoned = true;
            entry->lines.clear();
            // A suspect answer was most likely swallowed already: nothing is kept waiting for it.
            if (entry->suspect) ForgetEntry(entry);
            out.status = AnswerStatus::kTimeout;
            return out;
        }
    }
}

MultiCommunicatorImpl::RawAnswer MultiCommunicatorImpl::RequestLine(const std::string &line, const AnswerShape &shape,
                                                                    int replySeconds) {
    std::lock_guard<std::recursive_mutex> lock(requestMutex_);
    auto entry = std::make_shared<Answer>();
    entry->shape = shape;
    if (!SendLine(line, entry)) return RawAnswer{AnswerStatus::kSendError, {}};
    return WaitAnswer(entry, replySeconds);
}

bool MultiCommunicatorImpl::Send(const Message &request, int) {
    std::optional<std::string> line = RequestText(adapter_, request);
    if (!line) return false;
    return SendLine(*line, std::make_shared<Answer>());
}

std::unique_ptr<LineMessage> MultiCommunicatorImpl::Receive(int seconds) {
    if (!syncWait_.load()) return std::make_unique<NoWaitNotify>();
    AnswerPtr entry;
    {
        std::lock_guard<std::mutex> lock(ledgerMutex_);
        for (auto &e : pending_)
            if (!e->claimed && !e->abandoned) {
                entry = e;
                break;
            }
    }
    if (!entry) return std::make_unique<TimeoutNotify>();
    RawAnswer answer = WaitAnswer(entry, seconds);
    if (answer.status != AnswerStatus::kOk || answer.lines.empty()) return std::make_unique<TimeoutNotify>();
    return adapter_.DecodeLine(answer.lines.front());
}

std::unique_ptr<LineMessage> MultiCommunicatorImpl::Request(const Message &request, int replySeconds, int) {
    std::lock_guard<std::recursive_mutex> lock(requestMutex_);
    std::optional<std::string> line = RequestText(adapter_, request);
    if (!line) return std::make_unique<SendErrorNotify>();
    auto entry = std::make_shared<Answer>();
    if (!syncWait_.load()) entry->abandoned = true;
    if (!SendLine(*line, entry)) return std::make_unique<SendErrorNotify>();
    if (!syncWait_.load()) return std::make_unique<NoWaitNotify>();
    RawAnswer answer = WaitAnswer(entry, replySeconds);
    if (answer.status != AnswerStatus::kOk || answer.lines.empty()) return std::make_unique<TimeoutNotify>();
    return adapter_.DecodeLine(answer.lines.front());
}

std::vector<std::unique_ptr<LineMessage>>
MultiCommunicatorImpl::RequestMulti(const Message &request, const std::vector<int> &codes, int replySeconds, int) {
    std::vector<std::unique_ptr<LineMessage>> out;
    std::lock_guard<std::recursive_mutex> lock(requestMutex_);
    std::optional<std::string> line = RequestText(adapter_, request);
    if (!line || codes.empty()) {
        out.push_back(std::make_unique<SendErrorNotify>());
        return out;
    }
    auto entry = std::make_shared<Answer>();
    entry->shape.list = true;
    entry->shape.endCode = codes.front();
    entry->shape.itemCodes.assign(codes.begin() + 1, codes.end());
    if (!syncWait_.load()) entry->abandoned = true;
    if (!SendLine(*line, entry)) {
        out.push_back(std::make_unique<SendErrorNotify>());
        return out;
    }
    RawAnswer answer;
    if (syncWait_.load()) answer = WaitAnswer(entry, replySeconds);
    bool ok = answer.status == AnswerStatus::kOk;
    if (ok) {
        for (const std::string &l : answer.lines) {
            std::unique_ptr<LineMessage> m = adapter_.DecodeLine(l);
            if (!m || m->Kind() != kKindReply || m->Code().empty() || !Contains(codes, std::atoi(m->Code().c_str()))) {
                ok = false;
                break;
            }
            out.push_back(std::move(m));
        }
        if (ok && (out.empty() || std::atoi(out.back()->Code().c_str()) != codes.front())) ok = false;
    }
    if (!ok) {
        out.clear();
        out.push_back(std::make_unique<ReceiveErrorNotify>());
    }
    return out;
}

void MultiCommunicatorImpl::AddListener(EventHandler *handler) {
    if (!handler) return;
    switch (handler->Kind()) {
    case kHandlerReply:
        replyTask_.SetListener(handler);
        break;
    case kHandlerEvent:
        eventTask_.SetListener(handler);
        break;
    case kHandlerClose: {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        closeListener_.reset(handler);
        break;
    }
    default:
        break;
    }
}

int MultiCommunicatorImpl::RemoveListener(int kind) {
    switch (kind) {
    case kHandlerReply:
        replyTask_.ClearListener();
        return 0;
    case kHandlerEvent:
        eventTask_.ClearListener();
        return 0;
    case kHandlerClose: {
        std::lock_guard<std::mutex> lock(listenerMutex_);
        closeListener_.reset();
        return 0;
    }
    default:
        return 1;
    }
}

} // namespace lobby
