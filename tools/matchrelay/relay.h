// The match server stand-in: what the game expects of a match server, on plain POSIX sockets and one
// poll loop.
//
// - Accepts TCP connections; a connection's first message must be a join (anything else closes it).
// - A join is refused, the connection closed and nobody told, when its seat is outside 0-3 or a connected
//   client of that game already holds it: a stranger on the port cannot take a player's seat, and so
//   cannot make the server report that player as gone. (The port has no other authentication: a join
//   for a free seat of a game is taken as the player of that seat; docs/netplay.md.)
// - Games are keyed by the game number of the joins. Each client gets one "joined" status for every
//   player of its game that has joined, itself and earlier players included.
// - Every chat and action message is relayed byte for byte to every client of the sender's game, the
//   sender included. One loop handles messages one at a time in the order they were read, and queues each
//   for all recipients at once: every client sees the same total order, and each sender's messages in
//   the order sent. Other codes are skipped; bytes are framed into 64-byte messages across partial and
//   coalesced reads.
// - When a joined client's connection ends, the rest of its game gets a "left" status with its seat.
//   A game with no client left is forgotten, so its number can start a new game.
// - Writes never block the loop: each client has its own queue, written as the socket allows. A client
//   that stops reading and lets its queue grow past the limit is disconnected (and reported as left).
// - exitWhenIdle: the loop ends once its last client has left (or when nobody joined within
//   idleStartMs). RequestEnd (the program's SIGTERM, sent by the LAN host that started it once its match
//   is over) does the same from then on: the clients still there are served until they leave, for at
//   most endGraceMs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/default_ports.h"

namespace matchrelay {

struct Options {
    std::string address = "0.0.0.0";
    uint16_t port = plat::kDefaultMatchPort; // 0: the system picks one (see Relay::Port)
    bool exitWhenIdle = false;
    int idleStartMs = 60000;     // with exitWhenIdle: give up when nobody joined in this time
    size_t queueLimit = 1 << 20; // bytes queued for one client before it is disconnected
    int endGraceMs = 300000;     // after RequestEnd: the longest the clients still there are served
};

struct Stats {
    uint64_t relayed = 0; // messages relayed (counted once per message read)
    uint64_t skipped = 0; // messages with another code, or joins after the first
    uint64_t dropped = 0; // clients disconnected for a full queue
    uint64_t refused = 0; // joins refused (a seat outside 0-3, or one a client of the game holds)
};

class Relay {
public:
    explicit Relay(const Options &options);
    ~Relay();
    // Binds and listens; false with *error when the address or port cannot be had.
    bool Listen(std::string *error);
    uint16_t Port() const { return port_; }
    // Runs the loop on this thread until Stop() or, with exitWhenIdle, until idle.
    void Run();
    // Runs the loop on a thread of its own.
    void Start();
    void Stop();
    // Ends the loop once no client is left (at once when none is), or after endGraceMs. Safe to call from
    // a signal handler.
    void RequestEnd();
    Stats GetStats() const;

private:
    struct Impl;
    Impl *impl_;
    uint16_t port_ = 0;
    std::thread thread_;
};

// A relay on 127.0.0.1 at a port the system picks, running on its own thread (tests and benchmarks);
// nullptr with *error when it cannot listen.
std::unique_ptr<Relay> StartLoopbackRelay(size_t queueLimit, std::string *error);

} // namespace matchrelay
