#include "process_figures.h"

#include <cstdio>
#include <ctime>

#include <fmt/core.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"

namespace vintaro::test {
namespace {

/// A number from /proc/PID/FILE, by its place among the blank-separated ones.
double ProcessFigure(const std::string& pid, std::string_view file, size_t place) {
    return ParseDouble(Split(ReadFile(fmt::format("/proc/{}/{}", pid, file)), " ").at(place)).value();
}

}  // namespace

double CpuSeconds(const std::string& pid) {
    constexpr size_t kUserTicks = 13;
    constexpr size_t kSystemTicks = 14;
    const double ticks = ProcessFigure(pid, "stat", kUserTicks) + ProcessFigure(pid, "stat", kSystemTicks);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ResidentMiB(const std::string& pid) {
    return ProcessFigure(pid, "statm", 1) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double PeakResidentMiB(const std::string& pid) {
    constexpr std::string_view kLabel = "VmHWM:";
    for (const std::string& line : Split(ReadFile(fmt::format("/proc/{}/status", pid)), "\n")) {
        if (!line.starts_with(kLabel)) continue;
        const std::string kibibytes = Trim(std::string_view(line).substr(kLabel.size()));
        return ParseDouble(kibibytes.substr(0, kibibytes.find(' '))).value_or(0) / (1 << 10);
    }
    return 0;
}

void ForgetPeakResident(const std::string& pid) {
    // Writing 5 there sets the peak to what is resident now.
    if (std::FILE* file = std::fopen(fmt::format("/proc/{}/clear_refs", pid).c_str(), "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

double OwnCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace vintaro::test
