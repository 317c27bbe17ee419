// Settings file images of any shape: the loader must stay inside the input, and whatever it accepts
// must be written back and read again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Settings loaded;
    std::memset(&loaded, 0, sizeof loaded);
    SettingsParse(data, size, loaded);
    std::vector<uint8_t> image = SettingsSerialize(loaded);
    static Settings again;
    std::memset(&again, 0, sizeof again);
    if (!SettingsParse(image.data(), image.size(), again)) __builtin_trap();
    if (std::memcmp(&loaded, &again, sizeof loaded) != 0) __builtin_trap();
    return 0;
}
