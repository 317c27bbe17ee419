/*
 * Copies the fields of a ReplyMessage into plain record structs, with one function per reply
 * layout. The reply's accessors answer 0 or "" for fields it lacks, so filling from an unexpected
 * code leaves zeros and empty strings rather than failing.
 */
#include "lobbyclient/records.h"

namespace lobby {

void ServerInfoFill(ServerInfo &out, const ReplyMessage &reply) {
    out.int1 = reply.IntParam(0);
    out.int2 = reply.IntParam(1);
    out.text = reply.Text();
}

void JoinInfoFill(JoinInfo &out, const ReplyMessage &reply) {
    out.int1 = reply.IntParam(0);
    out.int2 = reply.IntParam(1);
    out.int3 = reply.IntParam(2);
    out.text = reply.Text();
}

void LobbyInfoFill(LobbyInfo &out, const ReplyMessage &reply) {
    out.int1 = reply.IntParam(0);
    out.int2 = reply.IntParam(1);
    out.int3 = reply.IntParam(2);
    out.int4 = reply.IntParam(3);
    out.text = reply.Text();
}

void SessionEntryFill(SessionEntry &out, const ReplyMessage &reply) {
    // The sign flag starts at 1, and only a leading "-" on the 113 name word clears it, so open is
    // 1 in every other case.
    out.open = reply.SignFlag() == 1 ? 1 : 0;
    out.name = reply.ParamName();
    out.second = reply.SecondWord();
    out.int1 = reply.IntParam(0);
    out.int2 = reply.IntParam(1);
    out.players = reply.Players();
    out.properties = reply.PropertyText();
    out.text = reply.Text();
}

void SessionInfoFill(SessionInfo &out, const ReplyMessage &reply) {
    out.int1 = reply.IntParam(0);
    out.text1 = reply.ParamName();
    out.int2 = reply.IntParam(1);
    out.text2 = reply.PropertyText();
}

void SessionPlayerFill(SessionPlayer &out, const ReplyMessage &reply) {
    out.name = reply.ParamName();
    // For a 114 reply the second text stays empty, and its third word goes to text.
    out.second = reply.SecondText();
    out.number = reply.IntParam(0);
    out.text = reply.ThirdWord();
}

void PlayerStatusFill(PlayerStatus &out, const ReplyMessage &reply) {
    out.name = reply.ParamName();
    out.second = reply.SecondWord();
    out.game = reply.LocationGameGet();
    out.lobby = reply.LocationLobbyGet();
    out.session = reply.LocationSessionGet();
    // The position is -1 when POS is absent or empty.
    out.position = reply.Position();
    // This is 1 for any game location other than "NONE", an empty one included.
    out.inGame = reply.LocationInGame() ? 1 : 0;
    out.flag = reply.PlayerFlag();
}

} // namespace lobby
