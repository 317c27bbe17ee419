// The connection against a tiny loopback server: framing, reply matching, time-outs and late replies,
// events, closes and resets, bad input, and the reactor thread's life cycle.
#include "lobbyclient/connection.h"
#include "lobbyclient/event_handler.h"
#include "lobbyclient/reactor.h"
#include "loopback_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace lobby;
using Status = MultiCommunicatorImpl::AnswerStatus;
using Clock = std::chrono::steady_clock;

namespace {

// Records what reaches a listener (and on which thread).
class Recorder : public EventHandler {
public:
    // State shared by a recorder and all its clones, since Clone copies the shared pointer. The
    // mutex guards the three vectors; `closes` is atomic so the wait loops can read it without the
    // lock.
    struct Shared {
        std::mutex mutex;
        std::vector<std::string> names;
        std::vector<std::string> texts;
        std::vector<std::thread::id> threads;
        std::atomic<int> closes{0};
        std::function<void()> onClose;
    };
    // `kind` goes to the EventHandler base and decides which listener slot the recorder fills,
    // event or close.
    Recorder(int kind, std::shared_ptr<Shared> shared) : EventHandler(kind), shared_(std::move(shared)) {}
    // A null message is counted as a close notice and nothing else is recorded. Any other message
    // appends one entry to each of the three vectors, keeping them index-aligned.
    int Handle(Message *m) override {
        if (!m) {
            ++shared_->closes;
            return 0;
        }
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->names.push_back(m->Name());
            // Messages that are not LineMessage record an empty text, so `texts[i]` always belongs
            // to `names[i]`.
            auto *line = dynamic_cast<LineMessage *>(m);
            shared_->texts.push_back(line ? line->Text() : "");
            shared_->threads.push_back(std::this_thread::get_id());
            // The hook is copied under the lock and run after it is released. That way the mutex
            // is never held while the hook calls back into the connection.
            if (m->Name() == "CLIENT.CONNECTIONCLOSE") hook = shared_->onClose;
        }
        if (hook) hook();
        return 0;
    }
    // The copy shares `shared_`, so whatever the connection keeps as its listener records into the
    // same Shared that the test reads.
    EventHandler *Clone() const override { return new Recorder(*this); }

    // Returns a copy taken under the lock because the reactor thread may be appending at the same
    // moment.
    std::vector<std::string> Names() {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        return shared_->names;
    }

private:
    std::shared_ptr<Shared> shared_;
};

// Each test builds one connection with an event recorder and a close recorder, both writing into
// the same Shared. Sync wait is switched on, so Receive and Request block for answers.
struct Fixture {
    std::shared_ptr<Recorder::Shared> events = std::make_shared<Recorder::Shared>();
    // Only an alias: both names point to one Shared object.
    std::shared_ptr<Recorder::Shared> closes = events;
    // Declared after `events`, so `events` is already initialised when this member's constructor
    // receives it; reordering the members would hand it an empty pointer.
    Recorder eventListener{kHandlerEvent, events};
    std::unique_ptr<MultiCommunicatorImpl> conn;

    Fixture() {
        conn = std::make_unique<MultiCommunicatorImpl>();
        EXPECT_TRUE(conn->Init());
        conn->AddListener(&eventListener);
        conn->AddListener(new Recorder(kHandlerClose, events));
        conn->SetSyncWait(true);
    }
    // Waits until the event listener saw n messages.
    bool WaitEvents(size_t n) {
        // Polls every 2 ms against a 5-second deadline, so a missing event fails the assertion
        // instead of hanging the test.
        auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            if (eventListener.Names().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Same polling as WaitEvents, on the atomic close counter; no lock is needed.
    bool WaitCloses(int n) {
        auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            if (events->closes.load() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

// The default shape is used for requests answered by a single line. `kSessions` is used for lists
// answered by 113 item lines closed by a 218 line, as Echo's LIST reply shows.
const AnswerShape kSingle{};
const AnswerShape kSessions{true, 218, {113}};

// Echo server: "PING n" -> "210 :n"; LIST k -> k items and the end.
std::string Echo(int, const std::string &line) {
    // `rfind(prefix, 0) == 0` is a prefix test. For example, "PING 7" is answered with "210 :7"
    // plus CR LF.
    if (line.rfind("PING ", 0) == 0) return "210 :" + line.substr(5) + "\r\n";
    if (line.rfind("LIST ", 0) == 0) {
        // "LIST 3" gives three 113 lines and "218 3 3", four lines in total, which the greeting
        // test checks. Any other line returns an empty string.
        int k = std::atoi(line.c_str() + 5);
        std::string out;
        for (int i = 0; i < k; ++i)
            out += "113 s" + std::to_string(i) + " h 1 1 h\r\n";
        return out + "218 " + std::to_string(k) + " " + std::to_string(k) + "\r\n";
    }
    return "";
}

} // namespace

TEST(Connection, GreetingThenRequestsGetTheirOwnReplies) {
    LoopbackServer server("220 1 2 :hello\r\n", Echo);
    Fixture f;
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    // A second Connect on a live connection fails and leaves the first one in place.
    EXPECT_FALSE(f.conn->Connect("127.0.0.1", server.Port())) << "connect while connected";
    EXPECT_EQ(f.conn->ServerAddress().get_port_number(), server.Port());
    EXPECT_TRUE(f.conn->ServerAddress().is_loopback());
    // The greeting arrives unasked, so it is taken with Receive rather than matched to a request.
    auto greeting = f.conn->Receive(5);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->Code(), "220");
    // With "220 1 2 :hello", index 1 gives 2, so parameters are counted from 0 after the code.
    EXPECT_EQ(static_cast<ReplyMessage *>(greeting.get())->IntParam(1), 2);

    // Twenty requests in a row, each of which must get exactly its own reply and no other.
    for (int i = 0; i < 20; ++i) {
        auto a = f.conn->RequestLine("PING " + std::to_string(i), kSingle, 5);
        ASSERT_EQ(a.status, Status::kOk);
        ASSERT_EQ(a.lines, std::vector<std::string>{"210 :" + std::to_string(i)});
    }
    auto list = f.conn->RequestLine("LIST 3", kSessions, 5);
    ASSERT_EQ(list.status, Status::kOk);
    EXPECT_EQ(list.lines.size(), 4u);

    // The same through messages and the codecs.
    Request chat("LOBBY.CHAT", RequestArgs{"", "x", "", "", 0, 0});
    // Swaps the server's answering function on the live connection. From here, LOBBY.LSESSIONS
    // gets a one-item list and anything else gets a 213 line.
    server.SetResponder([](int, const std::string &line) {
        return line.rfind("LOBBY.LSESSIONS", 0) == 0 ? std::string("113 -a b 1 2 c\r\n218 1 1\r\n")
                                                     : std::string("213 1 2 3 4 :lobby\r\n");
    });
    auto reply = f.conn->Request(chat, 5, 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code(), "213");
    // The server saw the codec's line without its CR LF, proving the chat went out through the
    // codec.
    EXPECT_EQ(server.Lines(0).back(), "LOBBY.CHAT :x");
    // The list answer comes back as separate messages, the 113 item first and the closing 218
    // last.
    auto items = f.conn->RequestMulti(Request("LOBBY.LSESSIONS"), {218, 113}, 5, 5);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Code(), "113");
    EXPECT_EQ(items[1]->Code(), "218");
    EXPECT_TRUE(f.conn->Disconnect());
    // Disconnect reports true only for the call that actually closed the connection.
    EXPECT_FALSE(f.conn->Disconnect());
}

TEST(Connection, FramingOfSplitBurstAndOddLines) {
    LoopbackServer server("");
    Fixture f;
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.WaitConnections(1));

    // A line split over two writes is dispatched once, whole; several events in one write; LF-only
    // and CR LF endings; blank lines ignored; a line with a NUL byte kept as one line.
    server.Write(0, ":alice LOBBY.CH");
    // The 30 ms pause gives the reactor time to read the partial line; no event may come of it
    // yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(f.eventListener.Names().empty()) << "text without LF is kept for the next read";
    // Finishes alice's line and skips the blank and whitespace-only lines. Carol's line has no LF,
    // so it stays pending.
    server.Write(0, "AT :hi\r\n\r\n   \r\n:bob LOBBY.CHAT :a\n:carol LOBBY.CHAT :b");
    // The first bytes here complete carol's pending line, so her event carries the 0xFF, the NUL
    // and " junk" as one line. Dave's line follows, making four events in total.
    server.Write(0, std::string("\xff") + std::string(1, '\0') + " junk\r\n:dave LOBBY.CHAT :c\r\n");
    // Waits for three events, then pauses so that a fourth or an extra one can show up before the
    // exact comparison.
    ASSERT_TRUE(f.WaitEvents(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(f.eventListener.Names(),
              (std::vector<std::string>{"LOBBY.CHAT", "LOBBY.CHAT", "LOBBY.CHAT", "LOBBY.CHAT"}));
    EXPECT_EQ(f.events->texts[0], "hi");
    EXPECT_EQ(f.events->texts[3], "c");

    // Bursts that end exactly on read sizes must not stall the reactor thread.
    for (size_t burst : {2048u, 4096u, 8192u}) {
        std::string line = ":eve LOBBY.CHAT :";
        std::string bytes;
        // Fills with 282-byte lines while more than 300 bytes are left, then pads the last line to
        // hit the size exactly. For 2048, seven lines take 1974 bytes, and the last line is 17 +
        // 55 + 2 = 74 bytes, giving eight lines.
        while (bytes.size() + 300 < burst)
            bytes += line + std::string(280 - line.size(), 'x') + "\r\n";
        std::string last = line + std::string(burst - bytes.size() - line.size() - 2, 'y') + "\r\n";
        bytes += last;
        ASSERT_EQ(bytes.size(), burst);
        size_t before = f.eventListener.Names().size();
        size_t lines = 0;
        // Counting LF bytes gives the number of events this burst must produce.
        for (char c : bytes)
            lines += c == '\n';
        server.Write(0, bytes);
        ASSERT_TRUE(f.WaitEvents(before + lines)) << burst;
    }
}

TEST(Connection, LateRepliesNeverAnswerTheNextRequest) {
    LoopbackServer server("220 1 0 :hi\r\n");
    Fixture f;
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(f.conn->Receive(5));

    // Nothing answers: a single times out, a list breaks off.
    auto a = f.conn->RequestLine("SLOW 1", kSingle, 1);
    EXPECT_EQ(a.status, Status::kTimeout);
    auto l = f.conn->RequestLine("SLOW 2", kSessions, 1);
    EXPECT_EQ(l.status, Status::kTimeout);
    // Their answers arrive late, then the answer of the next request.
    server.SetResponder(
        [](int, const std::string &line) { return line == "NEXT" ? std::string("210 :next\r\n") : std::string(); });
    // The late answers of both timed-out requests arrive ahead of NEXT's answer. The connection
    // has to discard them, so NEXT gets "210 :next" rather than "210 :late".
    server.Write(0, "210 :late\r\n113 a b 1 1 c\r\n113 d e 1 1 f\r\n218 2 2\r\n");
    auto n = f.conn->RequestLine("NEXT", kSingle, 5);
    ASSERT_EQ(n.status, Status::kOk);
    EXPECT_EQ(n.lines.front(), "210 :next");

    // A late answer still missing when the next request goes out is swallowed when it comes.
    EXPECT_EQ(f.conn->RequestLine("SLOW 3", kSingle, 1).status, Status::kTimeout);
    server.SetResponder([](int, const std::string &line) {
        return line == "NEXT" ? std::string("210 :late three\r\n210 :next again\r\n") : std::string();
    });
    n = f.conn->RequestLine("NEXT", kSingle, 5);
    ASSERT_EQ(n.status, Status::kOk);
    EXPECT_EQ(n.lines.front(), "210 :next again");

    // A list broken by an error is read to its end; the next single gets its own line.
    server.SetResponder([](int, const std::string &line) {
        // A 114 line among the items breaks LIST, and a 510 line breaks ERR. In both cases the
        // following single still gets its own line, so no leftover list line is handed to it.
        if (line == "LIST") return std::string("113 a\r\n114 b\r\n113 c\r\n218 2 2\r\n");
        if (line == "ERR") return std::string("113 a\r\n510 :no such game\r\n");
        return std::string("210 :") + line + "\r\n";
    });
    EXPECT_EQ(f.conn->RequestLine("LIST", kSessions, 5).status, Status::kBroken);
    EXPECT_EQ(f.conn->RequestLine("X", kSingle, 5).lines.front(), "210 :X");
    EXPECT_EQ(f.conn->RequestLine("ERR", kSessions, 5).status, Status::kBroken);
    EXPECT_EQ(f.conn->RequestLine("Y", kSingle, 5).lines.front(), "210 :Y");

    // Reply lines nobody asked for are dropped; over-long reply lines count as one (failed) answer.
    server.Write(0, "210 :unasked\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    server.SetResponder([](int, const std::string &line) {
        // Only "LONG" gets the 600-byte line, so LOBBY.LEAVE below still gets a short, decodable
        // reply.
        if (line == "LONG") return "210 " + std::string(600, 'z') + "\r\n";
        return std::string("210 :") + line + "\r\n";
    });
    EXPECT_EQ(f.conn->RequestLine("Z", kSingle, 5).lines.front(), "210 :Z");
    auto longReply = f.conn->Request(Request("LOBBY.LEAVE"), 5, 1);
    EXPECT_TRUE(longReply);
    server.SetResponder([](int, const std::string &) { return "210 " + std::string(600, 'z') + "\r\n"; });
    // The over-long line is consumed as this request's answer but decodes to nothing. The W
    // request that follows shows it did not linger.
    EXPECT_EQ(f.conn->Request(Request("LOBBY.LEAVE"), 5, 1), nullptr) << "an over-long line decodes to nothing";
    server.SetResponder([](int, const std::string &line) { return "210 :" + line + "\r\n"; });
    EXPECT_EQ(f.conn->RequestLine("W", kSingle, 5).lines.front(), "210 :W");
}

TEST(Connection, RequestLineLengthLimitAndSyncWait) {
    LoopbackServer server("220 1 0 :hi\r\n", [](int, const std::string &) { return std::string("210 :ok\r\n"); });
    Fixture f;
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(f.conn->Receive(5));
    // 510 bytes + CR LF = 512 go out; 511 + CR LF do not.
    EXPECT_EQ(f.conn->RequestLine(std::string(510, 'A'), kSingle, 5).status, Status::kOk);
    EXPECT_EQ(f.conn->RequestLine(std::string(511, 'A'), kSingle, 5).status, Status::kSendError);
    // "LOBBY.CHAT :" is 12 bytes plus 500 bytes of text, giving 512, and CR LF makes 514. That is
    // over the limit, so the codec line is refused with a SEND_ERROR message.
    Request tooLong("LOBBY.CHAT", RequestArgs{"", std::string(500, 'c'), "", "", 0, 0});
    auto r = f.conn->Request(tooLong, 5, 1);
    EXPECT_EQ(r->Name(), "SEND_ERROR");
    // A command without a codec also yields SEND_ERROR. RequestMulti returns it as the first
    // message of its vector.
    EXPECT_EQ(f.conn->Request(Request("NO.SUCH.COMMAND"), 5, 1)->Name(), "SEND_ERROR");
    EXPECT_EQ(f.conn->RequestMulti(Request("NO.SUCH.COMMAND"), {218, 113}, 5, 5).front()->Name(), "SEND_ERROR");

    // The flag read back is the one that rules the waits: off, nothing is waited for.
    EXPECT_TRUE(f.conn->GetSyncWait());
    f.conn->SetSyncWait(false);
    EXPECT_FALSE(f.conn->GetSyncWait());
    // With waiting off, both calls return NO_WAIT at once. The request still reaches the server,
    // which answers "210 :ok".
    EXPECT_EQ(f.conn->Receive(5)->Name(), "NO_WAIT");
    EXPECT_EQ(f.conn->Request(Request("LOBBY.LEAVE"), 5, 1)->Name(), "NO_WAIT");
    f.conn->SetSyncWait(true);
    EXPECT_TRUE(f.conn->GetSyncWait());
    // The responder always answers "210 :ok", so the code alone cannot tell which answer came
    // back. It is the swallowing of the unwaited answer that keeps requests and answers paired.
    auto ok = f.conn->Request(Request("LOBBY.LEAVE"), 5, 1);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Code(), "210") << "the unwaited answer was swallowed, not taken";
    auto third = f.conn->Request(Request("LOBBY.LEAVE"), 5, 1);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Code(), "210");
}

TEST(Connection, ServerCloseAndResetMidAnswer) {
    // Runs once with an orderly close and once with a reset.
    for (bool reset : {false, true}) {
        LoopbackServer server("220 1 0 :hi\r\n");
        Fixture f;
        ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(f.conn->Receive(5));
        // Waits until LIST is sent, answers with one item and an event, then closes in the middle
        // of the list.
        std::thread closer([&] {
            server.WaitLines(0, 1);
            server.Write(0, "113 a\r\n:bob SESSION.DISMISS\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            server.Close(0, reset);
        });
        auto start = Clock::now();
        // The 10-second timeout exceeds the 5-second check below, so only the close itself can
        // explain an early return.
        auto a = f.conn->RequestLine("LIST", kSessions, 10);
        closer.join();
        EXPECT_EQ(a.status, Status::kClosed) << reset;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "a waiting caller wakes when the line closes";
        ASSERT_TRUE(f.WaitCloses(1));
        EXPECT_FALSE(f.conn->IsConnected());
        auto names = f.eventListener.Names();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back(), "CLIENT.CONNECTIONCLOSE");
        // The close event was delivered on the reactor thread, not on the thread waiting in
        // RequestLine.
        EXPECT_NE(f.events->threads.back(), std::this_thread::get_id()) << "closed on the reactor thread";
        // A send after the close fails at once; the close notices came once.
        EXPECT_EQ(f.conn->RequestLine("X", kSingle, 5).status, Status::kSendError);
        EXPECT_FALSE(f.conn->Disconnect());
        // The pause lets any duplicate close notice arrive before both counters are checked for
        // exactly one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(f.events->closes.load(), 1);
        int closeEvents = 0;
        for (auto &n : f.eventListener.Names())
            closeEvents += n == "CLIENT.CONNECTIONCLOSE";
        EXPECT_EQ(closeEvents, 1);
    }
}

TEST(Connection, ClientDisconnectDeliversCloseOnItsOwnThreadOnce) {
    LoopbackServer server("220 1 0 :hi\r\n");
    Fixture f;
    // A request made inside the close handler fails at once instead of waiting.
    std::atomic<int> handlerStatus{-1};
    // Runs inside the close event handler and stores the status of a request sent from there; it
    // must be kSendError.
    f.events->onClose = [&] { handlerStatus = static_cast<int>(f.conn->RequestLine("X", kSingle, 5).status); };
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    // Waits 30 s for an answer that never comes, so only the Disconnect can release it.
    std::thread waiter([&] { EXPECT_EQ(f.conn->RequestLine("NEVER", kSingle, 30).status, Status::kClosed); });
    // Makes sure NEVER reached the server before disconnecting.
    ASSERT_TRUE(server.WaitLines(0, 1));
    auto start = Clock::now();
    EXPECT_TRUE(f.conn->Disconnect());
    waiter.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(f.events->closes.load(), 1);
    // The greeting is a reply, not an event, so the close is the only name the event listener saw.
    ASSERT_EQ(f.eventListener.Names(), std::vector<std::string>{"CLIENT.CONNECTIONCLOSE"});
    // Here the close event runs on the thread that called Disconnect, unlike the server-side close
    // above.
    EXPECT_EQ(f.events->threads[0], std::this_thread::get_id());
    EXPECT_EQ(handlerStatus.load(), static_cast<int>(Status::kSendError));

    // Reconnect on the same object: a fresh greeting, nothing left over from before.
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    auto g = f.conn->Receive(5);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Code(), "220");
}

TEST(Connection, RefusedPortAndBadAddressFailFastWithoutCloseNotices) {
    int port;
    {
        // The server is destroyed when the block ends, so the port it held is expected to have no
        // listener.
        LoopbackServer gone("");
        port = gone.Port();
    }
    Fixture f;
    auto start = Clock::now();
    EXPECT_FALSE(f.conn->Connect("127.0.0.1", port));
    EXPECT_FALSE(f.conn->Connect("127.0.0.1", 0));
    // A dotted quad out of range: the resolver refuses it as malformed without asking a name server,
    // so the test sends nothing off the machine.
    EXPECT_FALSE(f.conn->Connect("256.1.1.1", 8000));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // Failed connects produce no close notice and no event of any kind.
    EXPECT_EQ(f.events->closes.load(), 0);
    EXPECT_TRUE(f.eventListener.Names().empty());
    EXPECT_EQ(f.conn->RequestLine("X", kSingle, 1).status, Status::kSendError);
}

TEST(Connection, EndlessLineClosesTheConnection) {
    LoopbackServer server("");
    Fixture f;
    ASSERT_TRUE(f.conn->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.WaitConnections(1));
    // Writes more than kMaxPendingTail bytes without an LF, which must close the connection rather
    // than grow the pending buffer.
    server.Write(0, std::string(kMaxPendingTail + 4096, 'q'));
    ASSERT_TRUE(f.WaitCloses(1));
    EXPECT_FALSE(f.conn->IsConnected());
}

TEST(Connection, ReactorThreadStopsWithTheLastConnectionAndStartsAgain) {
    LoopbackServer server("220 1 0 :hi\r\n", Echo);
    // Twenty create, use and destroy cycles. Odd cycles call Disconnect; even cycles rely on the
    // destructor.
    for (int cycle = 0; cycle < 20; ++cycle) {
        auto conn = std::make_unique<MultiCommunicatorImpl>();
        ASSERT_TRUE(conn->Init());
        conn->SetSyncWait(true);
        ASSERT_TRUE(conn->Connect("127.0.0.1", server.Port())) << cycle;
        ASSERT_TRUE(conn->Receive(5));
        ASSERT_EQ(conn->RequestLine("PING 1", kSingle, 5).status, Status::kOk) << cycle;
        if (cycle % 2) conn->Disconnect(); // else the destructor disconnects
        conn.reset();
        // After each reset the singleton instance reads back as null, and the next cycle connects
        // again from there.
        EXPECT_EQ(MultiCommunicatorSingleton::Instance(), nullptr);
    }
}
