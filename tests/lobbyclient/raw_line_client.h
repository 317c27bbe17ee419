// A bare TCP line client for talking to the lobby server stand-in in tests: sends lines as typed and
// reads back what the server writes, with a bound on every wait so no test can hang.
#pragma once

#include <string>

class RawLineClient {
public:
    RawLineClient() = default;
    ~RawLineClient();
    RawLineClient(const RawLineClient &) = delete;
    RawLineClient &operator=(const RawLineClient &) = delete;

    bool Connect(unsigned short port);
    // Sends the bytes as they are (no CR LF added).
    bool SendRaw(const std::string &bytes);
    bool Send(const std::string &line) { return SendRaw(line + "\r\n"); }
    // The next line without its CR LF; "<timeout>" or "<closed>" when none comes within timeout_ms.
    std::string Line(int timeout_ms = 5000);
    // Exactly n bytes (fewer when the connection ends or the wait runs out).
    std::string Bytes(std::size_t n, int timeout_ms = 5000);
    // Everything until the server closes the connection; reset is set when it ended by a reset.
    std::string UntilClosed(bool *reset = nullptr, int timeout_ms = 5000);

private:
    // Reads more into buffer_; false on close, error or time-out.
    bool Fill(int timeout_ms);

    int fd_ = -1;
    std::string buffer_;
    bool closed_ = false;
    bool reset_ = false;
};
