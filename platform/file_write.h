// Writing a whole file so that a failure never loses the old one: the bytes go to a temporary file in
// the same directory ("<name>.tmp"), every write is checked, the file is flushed to disk and renamed
// over the old one, and the directory is flushed so the rename lasts. Any failure removes the
// temporary file and leaves the old file as it was.
//
// The temporary file has a fixed name, so one left behind by a run that was killed mid-write is
// found and removed by the next write of the same file. Only one copy of the game runs at a time
// (the single-instance lock), so no other writer can be using it.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Writes `size` bytes to `path`; false (with the reason in *error when given) on any failure.
bool WriteFileAtomic(const std::string &path, const void *data, size_t size, std::string *error = nullptr);
// The temporary file WriteFileAtomic uses for `path`.
std::string WriteFileTemporary(const std::string &path);

// Test seam: a hook called before each step of WriteFileAtomic; returning false fails that step, as a
// full disk would. nullptr (the default) lets every step run.
enum class WriteStep { kCreate, kWrite, kSync, kRename };
using WriteFaultHook = bool (*)(WriteStep step);
void SetWriteFaultHook(WriteFaultHook hook);

} // namespace plat
