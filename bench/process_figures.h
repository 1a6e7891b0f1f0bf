// What /proc tells of another process of the benchmarks, its CPU time and its memory, and the CPU time of this one.
#pragma once

#include <string>

namespace vintaro::test {

/// Of all its threads so far.
double CpuSeconds(const std::string& pid);
double ResidentMiB(const std::string& pid);
/// The most that it has had resident since it started, or since `ForgetPeakResident`; 0 where the kernel does not say.
double PeakResidentMiB(const std::string& pid);
void ForgetPeakResident(const std::string& pid);
/// Of this process, all its threads.
double OwnCpuSeconds();

}  // namespace vintaro::test
