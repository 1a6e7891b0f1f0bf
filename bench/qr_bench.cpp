#include <benchmark/benchmark.h>

#include "base/bytes.h"
#include "exchange/qr/qr_code_encoder.h"

namespace vintaro {
namespace {

/// The largest symbol: version 40, filled at level M with bytes as irregular as those of a compressed link.
void Qr(benchmark::State& state) {
    constexpr size_t kCapacity = 2331;
    std::string text;
    while (text.size() < kCapacity) text += Sha256(text);
    text.resize(kCapacity);
    for (auto _ : state) benchmark::DoNotOptimize(QrCodeEncoder::TryEncode(text, QrErrorCorrectionLevel::M));
}
BENCHMARK(Qr)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vintaro
