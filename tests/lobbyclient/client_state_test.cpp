// The state machine written out as literal tables: every action and every event in every state.
#include "lobbyclient/client_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lobby;

namespace {

// Columns of the call table; "H" = host flag set.
struct Column {
    int state;
    // The host flag the column is entered with. States 7500 and 7700 each appear twice, once per
    // flag.
    bool host;
};
// Seventeen columns. They match the seventeen characters of every allowed string and the digit
// header above kCallTable, read top to bottom.
const std::vector<Column> kCallColumns = {
    {100, false},  {1100, false}, {2000, false}, {2500, false}, {3000, false}, {3100, false},
    {4000, false}, {4100, false}, {5000, false}, {5100, false}, {6000, false}, {6100, false},
    {7000, false}, {7500, false}, {7500, true},  {7700, false}, {7700, true},
};

// One action or event code with its expected answer in each column of its table.
struct Row {
    int code;
    const char *allowed; // one character per column: Y allowed, . refused
};

//                                 1 2 2 3 3 4 4 5 5 6 6 7 7 7 7 7
//                               1 1 0 5 0 1 0 1 0 1 0 1 0 5 5 7 7
//                               0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
//                               0 0 0 0 0 0 0 0 0 0 0 0 0 0 H 0 H
const std::vector<Row> kCallTable = {
    {101, /*  Initialize       */ "Y................"},
    {1101, /* Connect          */ ".Y..............."},
    {2001, /* PlayerSetProp    */ "..YYYYYYYYYYYYYYY"},
    {2002, /* QueryPlayerStatus*/ "..YYYYYYYYYYYYYYY"},
    {2501, /* Disconnect       */ "...Y............."},
    {2502, /* Login            */ "...Y............."},
    {3101, /* Logout           */ ".....Y..........."},
    {3102, /* TAVOJoin         */ ".....Y..........."},
    {4001, "......YYYYYYYYYYY"},
    {4002, "......YYYYYYYYYYY"},
    {4003, "......YYYYYYYYYYY"},
    {4004, "......YYYYYYYYYYY"},
    {6151, "...........Y....."},
    {6152, "...........Y....."},
    {6153, "...........Y....."},
    {4101, /* TAVOLeave        */ ".......Y........."},
    {4102, /* GameJoin         */ ".......Y........."},
    {5001, "........YYYYYYYYY"},
    {5002, "........YYYYYYYYY"},
    {5003, "........YYYYYYYYY"},
    {5004, "........YYYYYYYYY"},
    {5005, "........YYYYYYYYY"},
    {5101, /* GameLeave        */ ".........Y......."},
    {5102, /* LobbyJoin        */ ".........Y......."},
    {6001, "..........YYYYYYY"},
    {6002, "..........YYYYYYY"},
    {6003, /* LobbyListSessions*/ "..........YYYYYYY"},
    {6004, "..........YYYYYYY"},
    {6005, "..........YYYYYYY"},
    {6006, "..........YYYYYYY"},
    {6007, /* LobbyChat        */ "..........YYYYYYY"},
    {6101, /* LobbyLeave       */ "...........Y....."},
    {6102, /* SessionJoin      */ "...........Y....."},
    {6103, /* SessionReserve   */ "...........Y....."},
    {7001, "............YYYYY"},
    {7002, "............YYYYY"},
    {7003, "............YYYYY"},
    {7501, /* SessionLeave     */ ".............Y..."},
    {7502, /* SessionDismiss   */ "..............Y.."},
    {7503, /* SessionKick      */ "..............Y.."},
    {7504, "..............Y.."},
    {7505, /* SessionStart     */ "..............Y.."},
    {7701, /* SessionStop      */ "................Y"},
    {7702, /* SessionBack      */ "...............Y."},
};

// Events have no host columns. Each event is tried with both flags and must give the same answer
// either way.
const std::vector<int> kEventColumns = {100,  1100, 2000, 2500, 3000, 3100, 4000, 4100,
                                        5000, 5100, 6000, 6100, 7000, 7500, 7700};
// Fifteen characters per row, one per state in kEventColumns.
const std::vector<Row> kEventTable = {
    {4055, /* TAVO.CHAT       */ "......YYYYYYYYY"}, {4056, /* TAVO.INFO       */ "......YYYYYYYYY"},
    {4057, /* TAVO.NOTICE     */ "......YYYYYYYYY"}, {5055, /* GAME.CHAT       */ "........YYYYYYY"},
    {6055, /* LOBBY.CHAT      */ "..........YYYYY"}, {7055, /* SESSION.CHAT    */ "............YYY"},
    {7591, /* SESSION.JOIN    */ ".............Y."}, {7551, /* SESSION.LEAVE   */ ".............YY"},
    {7552, /* SESSION.DISMISS */ ".............Y."}, {7553, /* SESSION.KICK    */ ".............Y."},
    {7555, /* SESSION.START   */ ".............Y."}, {7751, /* SESSION.STOP    */ ".............YY"},
    {7752, /* SESSION.BACK    */ "..............Y"},
};

// Puts a fresh tracker into (state, host) through its public operations.
void Enter(ClientState &cs, int state, bool host) {
    cs.SetState(state);
    // The host flag is set after the state. SetState can change the flag from the last recorded
    // action (see SetStateUsesTheLastActionRecorded), so setting it last keeps the column's value.
    cs.SetHost(host ? 1 : 0);
}

} // namespace

TEST(ClientStateTable, EveryActionInEveryState) {
    // Catches a row that was added or dropped without updating the table.
    ASSERT_EQ(kCallTable.size(), 44u); // 43 named actions + Initialize's 101
    for (const Row &row : kCallTable) {
        // A row string of the wrong length would shift every later column, so its length is
        // checked before it is indexed.
        ASSERT_EQ(std::string(row.allowed).size(), kCallColumns.size()) << row.code;
        for (size_t c = 0; c < kCallColumns.size(); ++c) {
            // A fresh tracker for each cell, so an action recorded in an earlier cell cannot
            // affect this one.
            ClientState cs;
            Enter(cs, kCallColumns[c].state, kCallColumns[c].host);
            int want = row.allowed[c] == 'Y' ? 1 : 0;
            EXPECT_EQ(cs.ClientStateAllows(row.code), want)
                << "action " << row.code << " in " << kCallColumns[c].state << (kCallColumns[c].host ? "H" : "");
            // The action is recorded whether allowed or not.
            EXPECT_EQ(cs.GetLastAction(), row.code);
            // Checking an action must leave the state as it was entered.
            EXPECT_EQ(cs.GetState(), kCallColumns[c].state);
        }
    }
}

TEST(ClientStateTable, EveryEventInEveryStateWithEitherHostFlag) {
    for (const Row &row : kEventTable) {
        for (size_t c = 0; c < kEventColumns.size(); ++c) {
            for (bool host : {false, true}) {
                ClientState cs;
                Enter(cs, kEventColumns[c], host);
                // Records a known action first, so the check below can show that an event leaves
                // it untouched.
                cs.ClientStateAllows(2001);
                // The same character is expected for both host flags, so an event's answer must
                // not depend on the flag.
                EXPECT_EQ(cs.ClientEventAllows(row.code), row.allowed[c] == 'Y' ? 1 : 0)
                    << "event " << row.code << " in " << kEventColumns[c];
                EXPECT_EQ(cs.GetLastAction(), 2001) << "an event check records nothing";
            }
        }
    }
}

TEST(ClientStateTable, CodeNameTableHoldsEveryStateAndAction) {
    EXPECT_STREQ(StateCodeName(7500), "S_WAITING");
    EXPECT_STREQ(StateCodeName(6103), "A_SESSION_CREATE");
    // Code 101 has no name entry. That makes it the one row the loop below skips.
    EXPECT_STREQ(StateCodeName(101), "");
    for (const Row &row : kCallTable) {
        if (row.code != 101) {
            EXPECT_STRNE(StateCodeName(row.code), "") << row.code;
        }
    }
    for (const Column &col : kCallColumns)
        EXPECT_STRNE(StateCodeName(col.state), "") << col.state;
}

TEST(ClientStateTable, FreshTrackerAllowsOnlyInitializeThenOnlyConnect) {
    ClientState cs;
    // A default tracker starts in state 100 with no action, no host flag and no user name.
    EXPECT_EQ(cs.GetState(), 100);
    EXPECT_EQ(cs.GetLastAction(), 0);
    EXPECT_EQ(cs.IsHost(), 0);
    EXPECT_EQ(cs.GetUserName(), "");
    EXPECT_EQ(cs.ClientStateAllows(101), 1);
    EXPECT_EQ(cs.ClientStateAllows(1101), 0);
    // Moving to S_IDLE, the 1100 column, swaps which of the first two actions is allowed.
    cs.SetState(S_IDLE);
    EXPECT_EQ(cs.ClientStateAllows(101), 0);
    EXPECT_EQ(cs.ClientStateAllows(1101), 1);
}

// Host flag rules: each row starts in `from` with `host`, commits `action` -> `to`.
TEST(ClientStateHost, CommitRules) {
    // One CommitState call and its outcome. Rows with action 0 are the event-driven changes their
    // descriptions name.
    struct Case {
        const char *what;
        int from;
        int host;
        int action;
        int to;
        int hostAfter;
    };
    // In these rows the flag is raised only by committing A_SESSION_CREATE into 7500. It is
    // dropped on moves to 6100 or 2500 whatever the action, and kept on moves among 7500, 7700 and
    // 1100.
    const Case cases[] = {
        {"reserve sets the flag", 6100, 0, A_SESSION_CREATE, 7500, 1},
        {"join does not", 6100, 0, A_SESSION_JOIN, 7500, 0},
        {"own dismiss clears it", 7500, 1, A_SESSION_DISMISS, 6100, 0},
        {"own start keeps it", 7500, 1, A_SESSION_START, 7700, 1},
        {"own stop keeps it", 7700, 1, A_SESSION_STOP, 7500, 1},
        {"connected state clears it", 3100, 1, A_LOGOUT, 2500, 0},
        {"lost connection keeps it", 7500, 1, 0, 1100, 1},
        {"dismiss event back to the lobby clears it", 7500, 1, 0, 6100, 0},
        {"kick event back to the lobby clears it", 7500, 1, 0, 6100, 0},
    };
    // Each case starts from a fresh tracker, so only from, host and action decide the outcome.
    for (const Case &c : cases) {
        ClientState cs;
        Enter(cs, c.from, c.host);
        cs.CommitState(c.action, c.to);
        EXPECT_EQ(cs.GetState(), c.to) << c.what;
        EXPECT_EQ(cs.IsHost(), c.hostAfter) << c.what;
    }
}

TEST(ClientStateHost, SetStateUsesTheLastActionRecorded) {
    ClientState cs;
    Enter(cs, 6100, false);
    // SetState reads the action recorded by the last ClientStateAllows call. It therefore behaves
    // like CommitState with that action: create raises the flag, dismiss clears it.
    cs.ClientStateAllows(A_SESSION_CREATE);
    cs.SetState(7500);
    EXPECT_EQ(cs.IsHost(), 1);
    cs.ClientStateAllows(A_SESSION_DISMISS);
    cs.SetState(6100);
    EXPECT_EQ(cs.IsHost(), 0);
}

TEST(ClientStateHost, ReserveKeepsItsHostFlagWhenAnotherThreadRecordsAnAction) {
    // The poll thread's list call lands between the reserve's check and its commit.
    ClientState cs;
    Enter(cs, 6100, false);
    ASSERT_EQ(cs.ClientStateAllows(A_SESSION_CREATE), 1);
    // This second check replaces the last recorded action. The commit below names its own action,
    // so the host flag does not depend on which check came last.
    ASSERT_EQ(cs.ClientStateAllows(A_LOBBY_LSESSIONS), 1);
    cs.CommitState(A_SESSION_CREATE, 7500);
    EXPECT_EQ(cs.IsHost(), 1);
    // With the flag set in 7500, the host-only start is allowed and the guest-only leave is
    // refused.
    EXPECT_EQ(cs.ClientStateAllows(A_SESSION_START), 1);
    EXPECT_EQ(cs.ClientStateAllows(A_SESSION_LEAVE), 0);
}

TEST(ClientStateUser, NameIsExactAndCaseSensitive) {
    ClientState cs;
    cs.SetUserName("Bob");
    // Names are compared byte for byte, so case and a trailing space both count.
    EXPECT_TRUE(cs.UserNameEquals("Bob"));
    EXPECT_FALSE(cs.UserNameEquals("bob"));
    EXPECT_FALSE(cs.UserNameEquals("Bob "));
    EXPECT_EQ(cs.GetUserName(), "Bob");
}
