// Event lines of arbitrary content: the first byte picks an event name and whether the line carries a
// ":sender" prefix, the rest follows. The parse must not crash, read past the line or throw.
#include "lobbyclient/codec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
const char *const kNames[] = {
    lobby::evt::kTavoChat,     lobby::evt::kGameChat,       lobby::evt::kLobbyChat,   lobby::evt::kSessionChat,
    lobby::evt::kTavoInfo,     lobby::evt::kTavoNotice,     lobby::evt::kSessionJoin, lobby::evt::kSessionNewMember,
    lobby::evt::kSessionLeave, lobby::evt::kSessionDismiss, lobby::evt::kSessionKick, lobby::evt::kSessionInvite,
    lobby::evt::kSessionStart, lobby::evt::kSessionStop,    lobby::evt::kSessionBack, lobby::evt::kConnectionClose,
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const lobby::CodecRegistry registry;
    if (size == 0) return 0;
    const char *name = kNames[data[0] % 16];
    std::string tail(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string line = (data[0] & 0x10) ? ":fuzz " + std::string(name) + tail : std::string(name) + tail;

    auto message = registry.DecodeLine(line);
    if (!message) return 0;
    const auto *event = dynamic_cast<const lobby::EventMessage *>(message.get());
    if (event == nullptr || event->Kind() != lobby::kKindEvent || event->Code() != "EVENT") std::abort();
    if (event->Text().size() > line.size() || event->Data().size() > line.size()) std::abort();
    if (event->Args().name.size() > line.size() || event->Args().second.size() > line.size()) std::abort();
    return 0;
}
