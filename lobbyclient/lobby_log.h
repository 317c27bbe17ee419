// Logging of the lobby client library through ACE's logging facility. Every line names the module
// that wrote it and its source line, so a report from a player's machine points at the code.
#pragma once

#include <ace/Log_Msg.h>

// LOBBY_LOG(LM_ERROR, "MultiCommunicatorImpl", "%p\n", "register_handler");
#define LOBBY_LOG(priority, module, fmt, ...)                                                                          \
    ACE_DEBUG((priority, ACE_TEXT("(%t) %s:%d: ") ACE_TEXT(fmt), module, __LINE__ __VA_OPT__(, ) __VA_ARGS__))
