// The lobby server's world: players, the games with their lobbies, and the sessions (desks) in each
// lobby. It takes one request line of one connection at a time and says what to answer and which
// events go to which connections; it knows nothing of sockets, so the socket loop (lobby_server.h)
// and tests drive it alike. How each answer line is laid out is in wire_format.h.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lobbyd {

struct WorldOptions {
    // User -> log-in text. Empty: anyone may log in with any text.
    std::map<std::string, std::string> accounts;
    // Games and the lobbies (areas) of each.
    std::map<std::string, std::vector<std::string>> games = {
        {"RUZED", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}}};
    // Sessions one lobby may hold at once.
    int max_sessions_per_lobby = 6;
};

// One line for one connection (CR LF not included).
struct Outgoing {
    int connection;
    std::string line;
};

// What one request gives: the answer lines for the requester (in order; empty for a line that is no
// request) and the event lines for others.
struct Result {
    std::vector<std::string> answer;
    std::vector<Outgoing> events;
};

class LobbyWorld {
public:
    explicit LobbyWorld(WorldOptions options = {});

    void Connect(int connection);
    // The player of a closed connection leaves its session as with SESSION.LEAVE; the events that
    // gives are returned.
    std::vector<Outgoing> Disconnect(int connection);
    Result Handle(int connection, const std::string &line);

    // Observation for tests and the log.
    std::string PlayerOf(int connection) const;
    int ConnectionOf(const std::string &player) const; // -1 when not logged in
    std::vector<int> Connections() const;

private:
    enum Depth { kConnected, kLoggedIn, kInService, kInGame, kInLobby };

    struct Session {
        int id = 0;
        std::string name;
        std::string game, lobby;
        int limit = 4;
        std::string host;
        std::map<std::string, std::string> props; // kept in paren form
        std::string extra;                        // the word after the properties
        std::string text;                         // the free text
        std::map<int, std::string> members;       // position -> player
        bool playing = false;
    };

    struct Player {
        std::string name;
        Depth depth = kConnected;
        std::string game, lobby;
        int session = 0; // 0: none
        std::map<std::string, std::string> props;
    };

    struct Request; // one parsed request line

    Result Dispatch(int connection, Player &player, const Request &req);
    // Request handlers by area; each fills the result.
    void Login(int connection, Player &p, const Request &req, Result &r);
    void LeaveDownTo(Player &p, Depth depth, std::vector<Outgoing> &events);
    void LeaveSession(Player &p, std::vector<Outgoing> &events);
    void Chat(Player &p, const Request &req, Result &r);
    void SessionCommand(Player &p, const Request &req, Result &r);
    void ListCommand(Player &p, const Request &req, Result &r);

    std::string SessionLine(const Session &s) const;
    // The longest lines a stored text can ever appear in: the session's 113 line with every seat taken
    // by a longest name (its 214 line is shorter), and a player's 110 line in the longest location.
    // A text is stored only when these fit, so no later answer can outgrow a line.
    std::string LongestSessionLine(const Session &s) const;
    std::string LongestPlayerLine(const std::string &name, const std::map<std::string, std::string> &props) const;
    void MemberLines(const Session &s, std::vector<std::string> &out) const;
    std::string PlayerLine(const Player &p) const;
    int PlayerPosition(const Player &p) const;
    Session *SessionOf(const Player &p);
    std::vector<Session *> LobbySessions(const std::string &game, const std::string &lobby);
    void Tell(const std::set<std::string> &players, const std::string &except, const std::string &line,
              std::vector<Outgoing> &events) const;
    std::set<std::string> Members(const Session &s) const;
    std::set<std::string> PlayersWhere(Depth depth, const std::string &game, const std::string &lobby) const;

    WorldOptions options_;
    std::map<int, Player> players_; // by connection
    std::map<int, Session> sessions_;
    int next_session_ = 1;
};

} // namespace lobbyd
