/*
 * Leads a text through the steps to a finished grid: pick the smallest version that holds it,
 * build the codewords, place them in a symbol, choose a mask and add the light border. The
 * unmasked symbol is the common starting point, so each mask is tried on a fresh copy and never on
 * top of another.
 */
#include "exchange/qr/qr_code_encoder.h"

#include <algorithm>
#include <limits>

#include "exchange/qr/qr_codewords.h"
#include "exchange/qr/qr_symbol.h"

namespace vintaro::QrCodeEncoder {
namespace {

int ChooseMask(const QrSymbol& unmasked, QrErrorCorrectionLevel level) {
    int best = 0;
    int lowestPenalty = std::numeric_limits<int>::max();
    for (int mask = 0; mask < QrSymbol::kMaskCount; ++mask) {
        const int penalty = unmasked.Masked(level, mask).CalculatePenalty();
        // The strict comparison lets the lowest mask number win a tie.
        if (penalty < lowestPenalty) {
            best = mask;
            lowestPenalty = penalty;
        }
    }
    return best;
}

QrMatrix WithQuietZone(const QrSymbol& symbol, int version, int quietZone) {
    QrMatrix matrix{.Version = version,
                    .QuietZone = quietZone,
                    .ModuleCount = symbol.Side(),
                    .Size = symbol.Side() + 2 * quietZone};
    // The new modules are zero, so the border is already light. A version 1 symbol of 21 modules
    // with a border of 4 gives a side of 29.
    matrix.modules.resize(matrix.Size * matrix.Size);
    for (int y = 0; y < symbol.Side(); ++y) {
        for (int x = 0; x < symbol.Side(); ++x) {
            matrix.modules[(y + quietZone) * matrix.Size + x + quietZone] = symbol.IsDark(x, y) ? 1 : 0;
        }
    }
    return matrix;
}

}  // namespace

ExchangeResult<QrMatrix> TryEncode(std::string_view text, QrErrorCorrectionLevel level, int quietZone) {
    if (text.empty()) return ExchangeError{"Empty payload"};
    const std::optional<int> version = QrCodewords::ChooseVersion(text.size(), level);
    if (!version) return ExchangeError{"Payload exceeds QR capacity"};

    const QrSymbol unmasked(*version, QrCodewords::Create(text, *version, level));
    return WithQuietZone(unmasked.Masked(level, ChooseMask(unmasked, level)), *version, std::max(quietZone, 0));
}

}  // namespace vintaro::QrCodeEncoder
