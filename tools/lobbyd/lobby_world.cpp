/*
 * Holds the state of a line-based lobby service: players keyed by connection, each at a depth that
 * rises from connected through logged in, in the service, in a game and in a lobby, plus the
 * sessions that players host inside a lobby. Handle checks a received line, parses it into a
 * Request and passes it to Dispatch, which either answers inline or hands off to Login, Chat,
 * SessionCommand or ListCommand. Each call returns a Result with answer lines for the sender and
 * Outgoing events for other connections. Leaving goes through LeaveDownTo, which calls
 * LeaveSession and clears lobby and game as the depth drops. Before text is stored, its worst-case
 * line is built and checked with wire::Sendable, so later list lines never grow past the limit.
 * Connect must come before Handle for a connection.
 */
#include "tools/lobbyd/lobby_world.h"

#include "tools/lobbyd/wire_format.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace lobbyd {
namespace {

// Error codes the server answers with.
enum : int {
    kNoMorePlayers = 410,
    kSessionFull = 411,
    kSessionPlaying = 412,
    kNoMoreSessions = 413,
    kSessionUsed = 414,
    kPlayersNotEnough = 415,
    // The 41x codes refuse a request for capacity or session state; the 5xx codes cover malformed
    // or unknown requests, unknown names, wrong state and permission.
    kInvalidCommand = 500,
    kInvalidMessage = 501,
    kNoSuchProp = 502,
    kInvalidPropValue = 503,
    kNoSuchGame = 510,
    kNoSuchLobby = 511,
    kNoSuchPlayer = 512,
    kNoSuchSession = 513,
    kInvalidState = 514,
    kReadOnlyProp = 515,
    kAuthFailed = 530,
    kHasLogin = 531,
    kPermissionDeny = 532,
};

// The most players the service takes at once.
constexpr std::size_t kMaxPlayers = 1000;
// The most players a session can have.
constexpr int kMaxSessionPlayers = 4;
// The longest user name taken: the game's name box holds 20 characters, two bytes each in Big5. Names
// bound every line that lists players, so a stored text can be checked against the longest line it
// could ever appear in.
constexpr std::size_t kMaxNameBytes = 40;

// Splits on runs of any whitespace and drops empty pieces, so "  a  b " gives {"a", "b"} and an
// all-blank text gives an empty vector.
std::vector<std::string> SplitWords(const std::string &text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A whole decimal number in int range; false otherwise.
bool ParseInt(const std::string &word, int &out) {
    // The 11-character cap still admits "-2147483648"; longer digit strings such as padded zeros
    // are refused before strtol runs.
    if (word.empty() || word.size() > 11) return false;
    char *end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    // A non-NUL end rejects trailing characters such as "12x"; the range test rejects values that
    // fit a wider long but not an int.
    if (*end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// "(k=v)(k2=v2)" into a map; pieces without "=" are skipped, an unmatched "(" ends it.
void ParseParenProps(const std::string &text, std::map<std::string, std::string> &props) {
    // Text outside the parentheses is ignored and a repeated key keeps its last value;
    // "(a=1)(b)(c=2" yields only a=1, because "(b)" has no "=" and "(c=2" has no closing ")".
    std::size_t open = text.find('(');
    while (open != std::string::npos) {
        std::size_t close = text.find(')', open + 1);
        if (close == std::string::npos) return;
        std::string piece = text.substr(open + 1, close - open - 1);
        std::size_t eq = piece.find('=');
        if (eq != std::string::npos) props[piece.substr(0, eq)] = piece.substr(eq + 1);
        open = text.find('(', close + 1);
    }
}

// Map order puts keys in sorted order, so {b=2, a=1} comes out as "(a=1)(b=2)"; an empty map still
// gives "()", so the field is never blank.
std::string FormatParenProps(const std::map<std::string, std::string> &props) {
    if (props.empty()) return "()";
    std::string out;
    for (const auto &[key, value] : props)
        out += "(" + key + "=" + value + ")";
    return out;
}

// Empty pieces are dropped and duplicates merge, so "a,,b,a" gives {a, b} in sorted order.
std::set<std::string> SplitNames(const std::string &text) {
    std::set<std::string> names;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) names.insert(piece);
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

// The window [first, first + count) of n entries; the whole list when count <= 0.
std::pair<std::size_t, std::size_t> Window(const std::vector<std::string> &words, std::size_t n) {
    // With n = 10: "3 5" gives [3, 8), "8 5" is clipped to [8, 10), "-2 3" starts at 0 to give [0,
    // 3), "20 1" gives the empty [10, 10), and a missing or non-positive count gives [0, 10).
    // Since begin <= n and count <= INT_MAX, the sum stays in size_t range.
    int first = 0, count = 0;
    if (words.size() >= 2 && ParseInt(words[0], first) && ParseInt(words[1], count) && count > 0) {
        std::size_t begin = static_cast<std::size_t>(std::max(first, 0));
        begin = std::min(begin, n);
        std::size_t end = std::min(n, begin + static_cast<std::size_t>(count));
        return {begin, end};
    }
    return {0, n};
}

// Returns the same Result so that Result-returning callers can write "return Fail(...)"; void
// callers ignore the return value.
Result &Fail(Result &r, int code, const std::string &reason) {
    r.answer.push_back(wire::Error(code, reason));
    return r;
}

// A line relayed to others goes out whole or not at all: a text that would make it too long is refused
// (cutting it would relay something the sender did not write, without telling the sender).
bool Relayable(const std::string &line, Result &r) {
    if (wire::Sendable(line)) return true;
    Fail(r, kInvalidMessage, "text too long");
    return false;
}

} // namespace

struct LobbyWorld::Request {
    std::string command;
    std::vector<std::string> words; // the arguments before " :"
    std::string text;               // after " :"
    bool has_text = false;
    std::string after_command; // everything after the command word and its blank

    explicit Request(const std::string &line) {
        std::size_t colon = line.find(" :");
        std::string head = colon == std::string::npos ? line : line.substr(0, colon);
        if (colon != std::string::npos) {
            text = line.substr(colon + 2);
            has_text = true;
        }
        words = SplitWords(head);
        if (!words.empty()) {
            command = words.front();
            words.erase(words.begin());
        }
        // after_command is cut from the whole line, text included, and skips only the one blank
        // after the command word: "LOGIN  al pw" gives " al pw", so the reader must still strip
        // leading blanks.
        std::size_t start = line.find_first_not_of(' ');
        std::size_t blank = start == std::string::npos ? std::string::npos : line.find(' ', start);
        if (blank != std::string::npos) after_command = line.substr(blank + 1);
    }
    // A missing argument reads as an empty string, so callers test for emptiness rather than
    // checking words.size().
    std::string Word(std::size_t i) const { return i < words.size() ? words[i] : std::string(); }
};

LobbyWorld::LobbyWorld(WorldOptions options) : options_(std::move(options)) {}

// A reused connection id gets a fresh Player, and any earlier state for that id is dropped.
void LobbyWorld::Connect(int connection) { players_[connection] = Player{}; }

// The player must still be in players_ while LeaveDownTo runs, because LeaveSession looks up the
// other members through ConnectionOf. The erase therefore comes last; an unknown connection yields
// no events.
std::vector<Outgoing> LobbyWorld::Disconnect(int connection) {
    std::vector<Outgoing> events;
    auto it = players_.find(connection);
    if (it == players_.end()) return events;
    LeaveDownTo(it->second, kConnected, events);
    players_.erase(it);
    return events;
}

// Gives an empty name for an unknown connection and for one that has not logged in or has logged
// out, since LOGOUT clears the name.
std::string LobbyWorld::PlayerOf(int connection) const {
    auto it = players_.find(connection);
    return it == players_.end() ? std::string() : it->second.name;
}

// This is a linear scan over all players. Only players at kLoggedIn or deeper match, so a
// connection still holding an old name at a lower depth is never returned; the result is -1 when
// nothing matches.
int LobbyWorld::ConnectionOf(const std::string &player) const {
    for (const auto &[connection, p] : players_)
        if (p.depth >= kLoggedIn && p.name == player) return connection;
    return -1;
}

std::vector<int> LobbyWorld::Connections() const {
    std::vector<int> out;
    for (const auto &entry : players_)
        out.push_back(entry.first);
    return out;
}

// An unknown connection gets an empty Result with no answer at all. The byte check runs before
// parsing, so a refused line changes no state.
Result LobbyWorld::Handle(int connection, const std::string &line) {
    auto it = players_.find(connection);
    if (it == players_.end()) return {};
    Result r;
    // A NUL or a bare CR would go out again in every line that repeats the text, and a CR ends a line
    // early for the receiver (what follows it would read as a line of its own): refused whole.
    if (line.find_first_of(std::string("\0\r", 2)) != std::string::npos)
        return Fail(r, kInvalidMessage, "bad byte in line");
    Request req(line);
    if (req.command.empty()) return {}; // a blank line is no request: nothing to answer
    return Dispatch(connection, it->second, req);
}

// need() relies on the depth values being ordered; it pushes the state error and returns false
// when the player is not deep enough. The JOIN branches also require the exact depth and refuse a
// player who is already deeper.
Result LobbyWorld::Dispatch(int connection, Player &p, const Request &req) {
    Result r;
    const std::string &c = req.command;
    auto need = [&](Depth depth) {
        if (p.depth >= depth) return true;
        r.answer.push_back(wire::Error(kInvalidState, "not allowed now"));
        return false;
    };

    if (c == "LOGIN") {
        Login(connection, p, req, r);
    } else if (c == "LOGOUT") {
        // LeaveDownTo runs while p.name is still set, because LeaveSession compares names; the
        // "bye" answer is built before the name is cleared.
        if (!need(kLoggedIn)) return r;
        LeaveDownTo(p, kConnected, r.events);
        r.answer.push_back(wire::Ok("bye " + p.name));
        p.name.clear();
        p.props.clear();
    } else if (c == "TAVO.JOIN") {
        if (!need(kLoggedIn)) return r;
        if (p.depth != kLoggedIn) return Fail(r, kInvalidState, "already joined");
        // The depth is raised before counting, so the count in the answer includes the joining
        // player.
        p.depth = kInService;
        r.answer.push_back(wire::ServiceStatus(PlayersWhere(kInService, "", "").size(), options_.games.size(),
                                               "welcome to the lobby service"));
    } else if (c == "TAVO.LEAVE") {
        if (!need(kInService)) return r;
        LeaveDownTo(p, kLoggedIn, r.events);
        r.answer.push_back(wire::Ok("left the service"));
    } else if (c == "TAVO.STATUS") {
        if (!need(kInService)) return r;
        r.answer.push_back(
            wire::ServiceStatus(PlayersWhere(kInService, "", "").size(), options_.games.size(), "lobby service"));
    } else if (c == "GAME.JOIN") {
        if (!need(kInService)) return r;
        if (p.depth != kInService) return Fail(r, kInvalidState, "already in a game");
        std::string game = req.Word(0);
        if (game.empty()) return Fail(r, kInvalidMessage, "game name missing");
        auto g = options_.games.find(game);
        if (g == options_.games.end()) return Fail(r, kNoSuchGame, "no such game");
        // The game is recorded before counting, so the joiner is included; g->second.size() is
        // that game's number of lobbies.
        p.depth = kInGame;
        p.game = game;
        r.answer.push_back(wire::GameStatus(PlayersWhere(kInGame, game, "").size(), g->second.size(), game));
    } else if (c == "GAME.LEAVE") {
        if (!need(kInGame)) return r;
        LeaveDownTo(p, kInService, r.events);
        r.answer.push_back(wire::Ok("left the game"));
    } else if (c == "GAME.STATUS") {
        if (!need(kInGame)) return r;
        // p.game is set only after being found in options_.games at GAME.JOIN, so this lookup
        // reaches an existing entry.
        r.answer.push_back(
            wire::GameStatus(PlayersWhere(kInGame, p.game, "").size(), options_.games[p.game].size(), p.game));
    } else if (c == "LOBBY.JOIN") {
        if (!need(kInGame)) return r;
        if (p.depth != kInGame) return Fail(r, kInvalidState, "already in a lobby");
        std::string lobby = req.Word(0);
        if (lobby.empty()) return Fail(r, kInvalidMessage, "lobby name missing");
        const auto &lobbies = options_.games[p.game];
        if (std::find(lobbies.begin(), lobbies.end(), lobby) == lobbies.end())
            return Fail(r, kNoSuchLobby, "no such lobby");
        p.depth = kInLobby;
        p.lobby = lobby;
        // As with the other joins, the lobby count includes the player who just joined.
        r.answer.push_back(wire::LobbyStatus(PlayersWhere(kInLobby, p.game, lobby).size(),
                                             LobbySessions(p.game, lobby).size(), options_.max_sessions_per_lobby,
                                             lobby));
    } else if (c == "LOBBY.LEAVE") {
        if (!need(kInLobby)) return r;
        LeaveDownTo(p, kInGame, r.events);
        r.answer.push_back(wire::Ok("left the lobby"));
    } else if (c == "LOBBY.STATUS") {
        if (!need(kInLobby)) return r;
        r.answer.push_back(wire::LobbyStatus(PlayersWhere(kInLobby, p.game, p.lobby).size(),
                                             LobbySessions(p.game, p.lobby).size(), options_.max_sessions_per_lobby,
                                             p.lobby));
    } else if (c == "TAVO.CHAT" || c == "GAME.CHAT" || c == "LOBBY.CHAT" || c == "SESSION.CHAT" || c == "TAVO.INFO" ||
               c == "TAVO.NOTICE") {
        Chat(p, req, r);
    } else if (c.rfind("SESSION.", 0) == 0) {
        SessionCommand(p, req, r);
    } else if (c == "TAVO.LGAMES" || c == "GAME.LLOBBIES" || c == "TAVO.LPLAYERS" || c == "TAVO.LFPLAYERS" ||
               c == "GAME.LPLAYERS" || c == "GAME.LFPLAYERS" || c == "LOBBY.LPLAYERS" || c == "LOBBY.LFPLAYERS" ||
               c == "LOBBY.LSESSIONS" || c == "LOBBY.LFSESSIONS" || c == "LOBBY.QSESSIONS" || c == "PLAYER.STATUS") {
        ListCommand(p, req, r);
    } else if (c == "PLAYER.SETPROP") {
        // Only the first word after the key is taken as the value, so a value can't hold blanks.
        // The characters ( ) = , are refused because they delimit the property text and comma name
        // lists.
        if (!need(kLoggedIn)) return r;
        std::string key = req.Word(0);
        if (key.empty()) return Fail(r, kNoSuchProp, "property name missing");
        if (key == "GM" || key == "LB" || key == "SS" || key == "POS")
            return Fail(r, kReadOnlyProp, "read-only property");
        if (req.words.size() < 2) return Fail(r, kInvalidPropValue, "value missing");
        if (key.find_first_of("()=,") != std::string::npos || req.words[1].find_first_of("()=,") != std::string::npos)
            return Fail(r, kInvalidPropValue, "bad property text");
        // The change is tried on a copy: if the worst-case player line would be too long, the
        // stored props stay as they were.
        auto props = p.props;
        props[key] = req.words[1];
        if (!wire::Sendable(LongestPlayerLine(p.name, props)))
            return Fail(r, kInvalidPropValue, "property text too long");
        p.props = std::move(props);
        r.answer.push_back(wire::Ok("property set"));
    } else {
        r.answer.push_back(wire::Error(kInvalidCommand, "unknown command"));
    }
    return r;
}

// Checks run in this order: state, name present, separators, length, account text, name held by
// another connection, service capacity. Only after all pass are the name and depth set.
void LobbyWorld::Login(int connection, Player &p, const Request &req, Result &r) {
    if (p.depth != kConnected) return r.answer.push_back(wire::Error(kHasLogin, "already logged in"));
    std::string user = req.Word(0);
    if (user.empty()) return r.answer.push_back(wire::Error(kInvalidMessage, "user name missing"));
    // Names travel inside comma name texts and location texts: those separators can't be in them.
    if (user.find_first_of(",()=") != std::string::npos || user[0] == ':')
        return r.answer.push_back(wire::Error(kInvalidMessage, "bad user name"));
    if (user.size() > kMaxNameBytes) return r.answer.push_back(wire::Error(kInvalidMessage, "user name too long"));
    // The log-in text is the rest of the line after the user name and one blank (it may hold blanks).
    std::string login_text = req.after_command;
    // Example: after_command "  al secret word" becomes "al secret word", then " secret word" once
    // the user name's bytes are removed, then "secret word" after one blank. The min() guards
    // against npos when the rest is all blanks.
    login_text.erase(0, std::min(login_text.size(), login_text.find_first_not_of(' ')));
    login_text.erase(0, std::min(login_text.size(), user.size()));
    if (!login_text.empty() && login_text[0] == ' ') login_text.erase(0, 1);
    // With no accounts configured, the log-in text is not checked and any acceptable name is let
    // in.
    if (!options_.accounts.empty()) {
        auto account = options_.accounts.find(user);
        if (account == options_.accounts.end() || account->second != login_text)
            return r.answer.push_back(wire::Error(kAuthFailed, "log-in refused"));
    }
    int other = ConnectionOf(user);
    if (other >= 0 && other != connection) return r.answer.push_back(wire::Error(kHasLogin, "already logged in"));
    // The new player is not counted yet, so the kMaxPlayers-th log-in succeeds and the next one is
    // refused.
    if (PlayersWhere(kLoggedIn, "", "").size() >= kMaxPlayers)
        return r.answer.push_back(wire::Error(kNoMorePlayers, "the service is full"));
    p.name = user;
    p.depth = kLoggedIn;
    r.answer.push_back(wire::Ok("welcome " + user));
}

// The depth only ever drops, because of the min: asking a kInService player to go down to kInGame
// leaves it unchanged. Going from a lobby down to kInService leaves the session and clears both
// lobby and game.
void LobbyWorld::LeaveDownTo(Player &p, Depth depth, std::vector<Outgoing> &events) {
    if (depth < kInLobby) LeaveSession(p, events);
    if (depth < kInLobby) p.lobby.clear();
    if (depth < kInGame) p.game.clear();
    p.depth = std::min(p.depth, depth);
}

// p.session is cleared first so the leaver counts as out of the session whatever branch follows.
// The leaver is removed from the notice list in both branches.
void LobbyWorld::LeaveSession(Player &p, std::vector<Outgoing> &events) {
    Session *s = SessionOf(p);
    p.session = 0;
    if (s == nullptr) return;
    std::set<std::string> others = Members(*s);
    others.erase(p.name);
    if (s->host == p.name) {
        // A session without its host is over: the others are sent back to the lobby.
        Tell(others, "", wire::Event(p.name, "SESSION.DISMISS"), events);
        // Every member's session id is reset, the host's included, before the entry is erased.
        // Otherwise they would keep an id for a session that no longer exists.
        for (const auto &[pos, name] : s->members) {
            int c = ConnectionOf(name);
            if (c >= 0) players_[c].session = 0;
        }
        // Erasing invalidates s, so the function returns immediately without touching it again.
        sessions_.erase(s->id);
        return;
    }
    for (auto it = s->members.begin(); it != s->members.end(); ++it) {
        if (it->second == p.name) {
            s->members.erase(it);
            break;
        }
    }
    Tell(others, "", wire::Event(p.name, "SESSION.LEAVE"), events);
}

void LobbyWorld::Chat(Player &p, const Request &req, Result &r) {
    const std::string &c = req.command;
    // The depth is taken from the prefix: GAME. needs a game, LOBBY. needs a lobby, and TAVO.* and
    // SESSION.CHAT need the service. SESSION.CHAT also needs a session.
    Depth depth = c.rfind("GAME.", 0) == 0 ? kInGame : c.rfind("LOBBY.", 0) == 0 ? kInLobby : kInService;
    if (p.depth < depth || (c == "SESSION.CHAT" && SessionOf(p) == nullptr))
        return r.answer.push_back(wire::Error(kInvalidState, "not allowed now"));

    std::set<std::string> scope;
    if (c == "SESSION.CHAT") {
        scope = Members(*SessionOf(p));
    } else {
        // Empty game and lobby filters mean no filter, so service-wide chat reaches every player
        // at kInService or deeper.
        scope = PlayersWhere(depth, depth >= kInGame ? p.game : "", depth >= kInLobby ? p.lobby : "");
        // A lobby line without a target reaches only those not seated at a desk: the client sends the
        // same line once more addressed to the seated players (its poll task's summary), so they would
        // otherwise read it twice.
        if (c == "LOBBY.CHAT" && req.Word(0).empty())
            for (const auto &[connection, other] : players_)
                if (other.session != 0 && sessions_.count(other.session) != 0) scope.erase(other.name);
    }
    std::string line;
    if (c == "TAVO.INFO" || c == "TAVO.NOTICE") {
        // The text of these is the part after " :".
        line = wire::Event(p.name, c + " :" + req.text);
    } else {
        std::string target = req.Word(0);
        if (!target.empty()) {
            // The target list is narrowed to the players in scope, and names out of scope are
            // dropped silently. With scope {amy, bob, cy} and target "bob,zed", only bob gets the
            // line, yet the sender still gets "sent". The relayed line keeps the target exactly as
            // written.
            std::set<std::string> named = SplitNames(target);
            std::set<std::string> reached;
            for (const auto &name : named)
                if (scope.count(name)) reached.insert(name);
            scope = reached;
            line = wire::Event(p.name, c + " " + target + " :" + req.text);
        } else {
            line = wire::Event(p.name, c + " :" + req.text);
        }
    }
    // The length check comes before Tell, so a refused line reaches nobody. Tell skips the sender,
    // who gets only the "sent" answer.
    if (!Relayable(line, r)) return;
    Tell(scope, p.name, line, r.events);
    r.answer.push_back(wire::Ok("sent"));
}

void LobbyWorld::SessionCommand(Player &p, const Request &req, Result &r) {
    const std::string &c = req.command;
    // Every session command, creation included, needs the player to be in a lobby.
    if (p.depth < kInLobby) return r.answer.push_back(wire::Error(kInvalidState, "not in a lobby"));
    Session *own = SessionOf(p);

    if (c == "SESSION.RESERVE" || c == "SESSION.CREATE") {
        if (own != nullptr) return r.answer.push_back(wire::Error(kInvalidState, "already in a session"));
        // RESERVE name limit props [extra] [:text]; CREATE limit [name] [props] [:text]
        bool reserve = c == "SESSION.RESERVE";
        // The two commands take their arguments in different orders. For example, "SESSION.CREATE
        // 3 (a=1) :hi" gives limit "3" and name "(a=1)"; because that name starts with "(" it
        // becomes the props, and the session is later named after its id.
        std::string name = reserve ? req.Word(0) : req.Word(1);
        std::string limit_word = reserve ? req.Word(1) : req.Word(0);
        std::string props = req.Word(2);
        if (!reserve && !name.empty() && name[0] == '(') {
            props = name; // CREATE without a name
            name.clear();
        }
        int limit = 0;
        if (!ParseInt(limit_word, limit) || (reserve && name.empty()))
            return r.answer.push_back(wire::Error(kInvalidMessage, "session name or player limit missing"));
        if (limit < 1 || limit > kMaxSessionPlayers)
            return r.answer.push_back(wire::Error(kInvalidPropValue, "player limit out of range"));
        if (!name.empty() && (name[0] == '+' || name[0] == '-'))
            return r.answer.push_back(wire::Error(kInvalidMessage, "a session name may not begin with a sign"));
        auto lobby_sessions = LobbySessions(p.game, p.lobby);
        // Every session in the lobby counts toward the cap, whether it is playing or not.
        if (static_cast<int>(lobby_sessions.size()) >= options_.max_sessions_per_lobby)
            return r.answer.push_back(wire::Error(kNoMoreSessions, "no more sessions in this lobby"));
        for (const Session *s : lobby_sessions)
            if (!name.empty() && s->name == name)
                return r.answer.push_back(wire::Error(kSessionUsed, "session name in use"));
        Session s;
        s.id = next_session_;
        s.name = name.empty() ? std::to_string(s.id) : name;
        s.game = p.game;
        s.lobby = p.lobby;
        s.limit = limit;
        s.host = p.name;
        ParseParenProps(props, s.props);
        if (reserve) s.extra = req.Word(3);
        s.text = req.text;
        // The check uses a line with every seat taken. next_session_ is advanced only after it
        // passes, so a refused creation uses up no id.
        if (!wire::Sendable(LongestSessionLine(s)))
            return r.answer.push_back(wire::Error(kInvalidMessage, "session text too long"));
        ++next_session_;
        // The host takes position 0.
        s.members[0] = p.name;
        p.session = s.id;
        // The reference points at the stored copy; the local s has been moved from and is not read
        // again.
        const Session &stored = sessions_[s.id] = std::move(s);
        r.answer.push_back(SessionLine(stored));
        MemberLines(stored, r.answer);
        r.answer.push_back(wire::EndOfPlayers(1, 1));
        // The creator is skipped, but every other lobby player hears of the new session by its id.
        Tell(PlayersWhere(kInLobby, p.game, p.lobby), p.name,
             wire::Event(p.name, "SESSION.NEWMEMBER " + std::to_string(stored.id)), r.events);
        return;
    }
    if (c == "SESSION.JOIN") {
        if (own != nullptr) return r.answer.push_back(wire::Error(kInvalidState, "already in a session"));
        int id = 0;
        if (!ParseInt(req.Word(0), id)) return r.answer.push_back(wire::Error(kInvalidMessage, "session id missing"));
        auto it = sessions_.find(id);
        // An unknown id and a session in another game or lobby get the same answer.
        if (it == sessions_.end() || it->second.game != p.game || it->second.lobby != p.lobby)
            return r.answer.push_back(wire::Error(kNoSuchSession, "no such session"));
        Session &s = it->second;
        if (s.playing) return r.answer.push_back(wire::Error(kSessionPlaying, "session is playing"));
        if (static_cast<int>(s.members.size()) >= s.limit)
            return r.answer.push_back(wire::Error(kSessionFull, "session is full"));
        // Takes the lowest free position, so members at {0, 2} give 1. It is at most
        // members.size(), which is below the limit here, so positions stay under the limit.
        int pos = 0;
        while (s.members.count(pos))
            ++pos;
        // The old members are captured before the joiner is added, so they get SESSION.JOIN. They
        // also get the lobby-wide NEWMEMBER event, which skips only the joiner.
        std::set<std::string> others = Members(s);
        s.members[pos] = p.name;
        p.session = s.id;
        MemberLines(s, r.answer);
        r.answer.push_back(wire::SessionStatus(s.name, s.id, s.members.size(), FormatParenProps(s.props), s.text));
        Tell(others, p.name, wire::Event(p.name, "SESSION.JOIN " + std::to_string(s.id)), r.events);
        Tell(PlayersWhere(kInLobby, p.game, p.lobby), p.name,
             wire::Event(p.name, "SESSION.NEWMEMBER " + std::to_string(s.id)), r.events);
        return;
    }

    // The remaining commands act on the player's own session.
    if (own == nullptr) return r.answer.push_back(wire::Error(kInvalidState, "not in a session"));
    Session &s = *own;
    std::set<std::string> others = Members(s);
    others.erase(p.name);
    // Permission here rests on name equality with the session's host.
    bool host = s.host == p.name;
    auto host_only = [&]() {
        if (!host) r.answer.push_back(wire::Error(kPermissionDeny, "only the host may do that"));
        return host;
    };

    if (c == "SESSION.LEAVE") {
        // If the host leaves, LeaveSession dismisses the session for everyone.
        LeaveSession(p, r.events);
        r.answer.push_back(wire::Ok("left the session"));
    } else if (c == "SESSION.DISMISS") {
        if (!host_only()) return;
        LeaveSession(p, r.events); // the host leaving ends the session for all
        r.answer.push_back(wire::Ok("session dismissed"));
    } else if (c == "SESSION.KICK") {
        if (!host_only()) return;
        std::string target = req.Word(0);
        // The target must be another member of this session; the host can't kick itself.
        if (target.empty() || target == p.name || !others.count(target))
            return r.answer.push_back(wire::Error(kNoSuchPlayer, "no such player in the session"));
        std::string line = "SESSION.KICK " + target;
        if (req.has_text && !req.text.empty()) line += " :" + req.text;
        line = wire::Event(p.name, line);
        if (!Relayable(line, r)) return;
        // The notice goes to all other members, the kicked player included, before that player is
        // removed from the session.
        Tell(others, "", line, r.events);
        for (auto it = s.members.begin(); it != s.members.end(); ++it) {
            if (it->second == target) {
                s.members.erase(it);
                break;
            }
        }
        int kc = ConnectionOf(target);
        // Only the session id is cleared, so the kicked player stays in the lobby.
        if (kc >= 0) players_[kc].session = 0;
        r.answer.push_back(wire::Ok("player kicked"));
    } else if (c == "SESSION.START") {
        if (!host_only()) return;
        if (s.playing) return r.answer.push_back(wire::Error(kSessionPlaying, "session is playing"));
        // Starting needs at least two members, the host included.
        if (s.members.size() < 2) return r.answer.push_back(wire::Error(kPlayersNotEnough, "not enough players"));
        s.playing = true;
        Tell(others, "", wire::Event(p.name, "SESSION.START"), r.events);
        r.answer.push_back(wire::Ok("session started"));
    } else if (c == "SESSION.STOP") {
        if (!host_only()) return;
        if (!s.playing) return r.answer.push_back(wire::Error(kInvalidState, "session is not playing"));
        s.playing = false;
        Tell(others, "", wire::Event(p.name, "SESSION.STOP"), r.events);
        r.answer.push_back(wire::Ok("session stopped"));
    } else if (c == "SESSION.BACK" || c == "SESSION.STATUS" || c == "SESSION.LPLAYERS") {
        MemberLines(s, r.answer);
        r.answer.push_back(wire::SessionStatus(s.name, s.id, s.members.size(), FormatParenProps(s.props), s.text));
        if (c == "SESSION.BACK") Tell(others, "", wire::Event(p.name, "SESSION.BACK"), r.events);
    } else if (c == "SESSION.SETPROP") {
        if (!host_only()) return;
        std::string key = req.Word(0);
        if (key.empty()) return r.answer.push_back(wire::Error(kNoSuchProp, "property name missing"));
        if (req.words.size() < 2) return r.answer.push_back(wire::Error(kInvalidPropValue, "value missing"));
        // Session values are checked only for parentheses, so unlike player properties they may
        // contain "=" and ",". The key may not contain ( ) =.
        if (key.find_first_of("()=") != std::string::npos || req.words[1].find_first_of("()") != std::string::npos)
            return r.answer.push_back(wire::Error(kInvalidPropValue, "bad property text"));
        // The whole session is copied so LongestSessionLine sees the new props; only the props are
        // written back once the check passes.
        Session changed = s;
        changed.props[key] = req.words[1];
        if (!wire::Sendable(LongestSessionLine(changed)))
            return r.answer.push_back(wire::Error(kInvalidPropValue, "property text too long"));
        s.props = std::move(changed.props);
        r.answer.push_back(wire::Ok("property set"));
    } else if (c == "SESSION.INVITE") {
        std::string target = req.Word(0);
        // The target can be any logged-in player, not only one in this lobby, and only that
        // player's connection gets the event.
        int tc = ConnectionOf(target);
        if (target.empty() || tc < 0) return r.answer.push_back(wire::Error(kNoSuchPlayer, "no such player"));
        std::string line = "SESSION.INVITE " + target;
        if (!req.Word(1).empty()) line += " " + req.Word(1);
        line = wire::Event(p.name, line + " :" + req.text);
        if (!Relayable(line, r)) return;
        r.events.push_back({tc, line});
        r.answer.push_back(wire::Ok("invitation sent"));
    } else {
        r.answer.push_back(wire::Error(kInvalidCommand, "unknown command"));
    }
}

void LobbyWorld::ListCommand(Player &p, const Request &req, Result &r) {
    const std::string &c = req.command;
    // The depth is chosen by prefix; PLAYER.STATUS falls through to needing only a log-in.
    Depth depth = c.rfind("TAVO.", 0) == 0    ? kInService
                  : c.rfind("GAME.", 0) == 0  ? kInGame
                  : c.rfind("LOBBY.", 0) == 0 ? kInLobby
                                              : kLoggedIn;
    if (p.depth < depth) return r.answer.push_back(wire::Error(kInvalidState, "not allowed now"));

    std::vector<std::string> items;
    std::string end;
    if (c == "TAVO.LGAMES") {
        for (const auto &[game, lobbies] : options_.games)
            items.push_back(wire::GameItem(game, lobbies.size()));
        end = wire::EndOfGames();
    } else if (c == "GAME.LLOBBIES") {
        for (const auto &lobby : options_.games[p.game])
            items.push_back(wire::LobbyItem(lobby, LobbySessions(p.game, lobby).size()));
        end = wire::EndOfLobbies();
    } else if (c == "LOBBY.LSESSIONS" || c == "LOBBY.LFSESSIONS" || c == "LOBBY.QSESSIONS") {
        std::vector<std::string> all;
        for (const Session *s : LobbySessions(p.game, p.lobby))
            if (c != "LOBBY.QSESSIONS" || req.Word(0).empty() || s->name == req.Word(0)) all.push_back(SessionLine(*s));
        auto [begin, stop] =
            c == "LOBBY.QSESSIONS" ? std::pair<std::size_t, std::size_t>{0, all.size()} : Window(req.words, all.size());
        // Window keeps begin <= stop <= all.size(), so both iterators stay inside all.
        items.assign(all.begin() + begin, all.begin() + stop);
        end = wire::EndOfSessions(items.size(), all.size());
    } else {
        std::set<std::string> names;
        if (c == "PLAYER.STATUS") {
            if (!req.Word(0).empty()) {
                // Named players who are not logged in are dropped below, where ConnectionOf
                // returns -1.
                names = SplitNames(req.Word(0));
            } else if (p.depth >= kInLobby) {
                names = PlayersWhere(kInLobby, p.game, p.lobby);
            } else {
                names = PlayersWhere(kLoggedIn, "", "");
            }
        } else {
            names = PlayersWhere(depth, depth >= kInGame ? p.game : "", depth >= kInLobby ? p.lobby : "");
        }
        std::vector<std::string> all;
        for (const auto &name : names) {
            int pc = ConnectionOf(name);
            // pc came from a players_ key, so at() finds it.
            if (pc >= 0) all.push_back(PlayerLine(players_.at(pc)));
        }
        auto [begin, stop] =
            c == "PLAYER.STATUS" ? std::pair<std::size_t, std::size_t>{0, all.size()} : Window(req.words, all.size());
        items.assign(all.begin() + begin, all.begin() + stop);
        // The end line carries how many lines were sent and how many matched.
        end = wire::EndOfPlayers(items.size(), all.size());
    }
    // The answer is replaced wholesale; nothing was pushed to it before this point.
    r.answer = std::move(items);
    r.answer.push_back(end);
}

std::string LobbyWorld::SessionLine(const Session &s) const {
    // A session is listed as open only when it is not playing and still has a free seat.
    bool open = !s.playing && static_cast<int>(s.members.size()) < s.limit;
    std::string players;
    // Member names come from a set, so they are listed in sorted order rather than by position.
    for (const auto &name : Members(s))
        players += (players.empty() ? "" : ",") + name;
    return wire::SessionItem(open, s.name, s.playing, s.id, s.members.size(), players, FormatParenProps(s.props),
                             s.text);
}

// Builds the biggest line the session could produce: the limit taken as the member count, with
// every seat holding a kMaxNameBytes name. For limit 4 the name list is 4 × 40 + 3 commas = 163
// bytes.
std::string LobbyWorld::LongestSessionLine(const Session &s) const {
    std::string players;
    for (int i = 0; i < s.limit; ++i)
        players += (i == 0 ? "" : ",") + std::string(kMaxNameBytes, 'n');
    return wire::SessionItem(false, s.name, true, s.id, s.limit, players, FormatParenProps(s.props), s.text);
}

std::string LobbyWorld::LongestPlayerLine(const std::string &name,
                                          const std::map<std::string, std::string> &props) const {
    // The longest game name and the longest lobby name are picked independently, even from
    // different games, so the bound covers any place the player could be.
    std::string game, lobby;
    for (const auto &[g, lobbies] : options_.games) {
        if (g.size() > game.size()) game = g;
        for (const auto &l : lobbies)
            if (l.size() > lobby.size()) lobby = l;
    }
    // The largest int session id and the last position stand in for the widest numbers a player
    // line can carry.
    return wire::PlayerItem(name, FormatParenProps(props), game, lobby, INT_MAX, kMaxSessionPlayers - 1, true);
}

// Lines come in ascending position order, and the host's line is flagged.
void LobbyWorld::MemberLines(const Session &s, std::vector<std::string> &out) const {
    for (const auto &[pos, name] : s.members)
        out.push_back(wire::MemberItem(name, pos, name == s.host));
}

// Gives -1 when the player has no live session or is not among its members.
int LobbyWorld::PlayerPosition(const Player &p) const {
    auto it = sessions_.find(p.session);
    if (it == sessions_.end()) return -1;
    for (const auto &[pos, name] : it->second.members)
        if (name == p.name) return pos;
    return -1;
}

// Game and lobby show only at a depth that has them; a missing or stale session shows as id 0 and
// not playing.
std::string LobbyWorld::PlayerLine(const Player &p) const {
    auto it = sessions_.find(p.session);
    bool in_session = it != sessions_.end();
    return wire::PlayerItem(p.name, FormatParenProps(p.props), p.depth >= kInGame ? p.game : "",
                            p.depth >= kInLobby ? p.lobby : "", in_session ? p.session : 0, PlayerPosition(p),
                            in_session && it->second.playing);
}

LobbyWorld::Session *LobbyWorld::SessionOf(const Player &p) {
    auto it = sessions_.find(p.session);
    return it == sessions_.end() ? nullptr : &it->second;
}

// The pointers refer into sessions_ and stay usable only until an entry is erased.
std::vector<LobbyWorld::Session *> LobbyWorld::LobbySessions(const std::string &game, const std::string &lobby) {
    std::vector<Session *> out;
    for (auto &[id, s] : sessions_)
        if (s.game == game && s.lobby == lobby) out.push_back(&s);
    return out;
}

// Names without a logged-in connection are skipped. An empty except skips no one, since logged-in
// names are never empty.
void LobbyWorld::Tell(const std::set<std::string> &players, const std::string &except, const std::string &line,
                      std::vector<Outgoing> &events) const {
    for (const auto &name : players) {
        if (name == except) continue;
        int c = ConnectionOf(name);
        if (c >= 0) events.push_back({c, line});
    }
}

// The positions are dropped; a set of names is easy to test and to pass to Tell.
std::set<std::string> LobbyWorld::Members(const Session &s) const {
    std::set<std::string> out;
    for (const auto &[pos, name] : s.members)
        out.insert(name);
    return out;
}

// An empty game or lobby means that filter is not applied. Every call here uses kLoggedIn or
// deeper, so players without a name are not counted.
std::set<std::string> LobbyWorld::PlayersWhere(Depth depth, const std::string &game, const std::string &lobby) const {
    std::set<std::string> out;
    for (const auto &[c, p] : players_) {
        if (p.depth < depth) continue;
        if (!game.empty() && p.game != game) continue;
        if (!lobby.empty() && p.lobby != lobby) continue;
        out.insert(p.name);
    }
    return out;
}

} // namespace lobbyd
