// A finished QR symbol with its quiet zone, as the encoder hands it to whoever draws it.
#pragma once

#include <cstdint>
#include <vector>

namespace vintaro {

enum class QrErrorCorrectionLevel { L, M, Q, H };

struct QrMatrix {
    /// `Size` rows of `Size` modules, the top row first; non-zero is dark.
    std::vector<std::uint8_t> modules;
    int Version = 0;
    /// Width of the light border, in modules.
    int QuietZone = 0;
    /// Side of the symbol without the quiet zone.
    int ModuleCount = 0;
    /// Side of the grid with the quiet zone.
    int Size = 0;

    /// Everything outside the grid is light.
    bool IsDark(int x, int y) const { return x >= 0 && y >= 0 && x < Size && y < Size && modules[y * Size + x] != 0; }
};

}  // namespace vintaro
