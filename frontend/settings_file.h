// The settings file "RUZED_P.SAV" in the game directory: the magic "HOVMJP07", a "SETTING " chunk
// holding the settings record byte for byte, and a "FILE_END" chunk of length 0.
//
// Reading is bounded by the file: chunks may come in any order, an unknown chunk is skipped by its
// length, a "SETTING " chunk always takes exactly the record's 10,344 bytes whatever its length field
// says, and the walk stops at "FILE_END", at the end of the file, at a chunk that claims more bytes
// than are left, or after kSettingsMaxChunks chunks. A "SETTING " chunk cut short by the end of the
// file is ignored whole, so a torn write never leaves half a record. Whatever was read is clamped to
// the ranges the screens rely on.
//
// Writing goes through plat::WriteFileAtomic, so the old file is untouched until the new one is
// complete and a temporary file left by a killed run is removed by the next save. A failed save keeps
// the old file, says on stderr which file and why, and reports 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/settings.h"
#include "platform/file_write.h"

constexpr const char kSettingsFileName[] = "RUZED_P.SAV";
constexpr size_t kSettingsFileBytes = 10376;
constexpr int kSettingsMaxChunks = 4096;

// The directory the settings file lives in (ends in '/'); the current directory at start unless set.
void SettingsSetDirectory(const std::string &dir);
const std::string &SettingsDirectory();
std::string SettingsFilePath();

// The whole file image of a record.
std::vector<uint8_t> SettingsSerialize(const Settings &s);

// Reads a file image over `s` (which holds the defaults) and clamps the result. Returns true when a
// whole "SETTING " chunk was taken from the file.
bool SettingsParse(const uint8_t *data, size_t size, Settings &s);

// The defaults of the record and of the two host-file texts.
void SettingsDefault();

// Defaults, then the settings file over them, the role flags, then the host file.
void SettingsLoad();

// Writes the host file, then the whole settings file; 1 when the settings file was written, 0 when not.
// Each file that cannot be written is named on stderr with the reason, one line each.
int SettingsSave();
