// Reply lines of arbitrary content: the first byte picks a registered code, the rest follows it on the
// line. The parse must not crash, read past the line or throw, and what it hands back must be a reply of
// that code whose texts come from the line.
#include "lobbyclient/codec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const lobby::CodecRegistry registry;
    if (size == 0) return 0;
    constexpr size_t kCodes = sizeof(lobby::kReplyCodes) / sizeof(lobby::kReplyCodes[0]);
    const auto &entry = lobby::kReplyCodes[data[0] % kCodes];
    std::string line = std::to_string(entry.code) + std::string(reinterpret_cast<const char *>(data + 1), size - 1);

    auto message = registry.DecodeLine(line);
    if (!message) return 0; // over-long, or the bytes ran into the code and made another word
    const auto *reply = dynamic_cast<const lobby::ReplyMessage *>(message.get());
    if (reply == nullptr || reply->Kind() != lobby::kKindReply) std::abort();
    if (reply->Code() != std::to_string(entry.code)) std::abort();
    if (reply->Text().size() > line.size() || reply->PropertyText().size() > line.size()) std::abort();
    auto clone = reply->CloneLine();
    if (clone->Text() != reply->Text()) std::abort();
    return 0;
}
