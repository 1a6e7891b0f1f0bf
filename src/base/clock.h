// The clocks that the program is given, and the calendar forms of their times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vintaro {

/// Milliseconds since 1970-01-01 00:00 UTC.
using UnixMs = int64_t;

inline constexpr UnixMs kMsPerSecond = 1000;
inline constexpr UnixMs kMsPerMinute = 60 * kMsPerSecond;
inline constexpr UnixMs kMsPerHour = 60 * kMsPerMinute;
inline constexpr UnixMs kMsPerDay = 24 * kMsPerHour;

class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since some fixed moment; never runs backwards.
    virtual double MonotonicSeconds() const = 0;
    virtual UnixMs UtcNow() const = 0;
    /// What to add to a UTC time to get the local time at that moment.
    virtual UnixMs LocalOffset(UnixMs utc) const = 0;
};

class SystemClock final : public Clock {
public:
    double MonotonicSeconds() const override;
    UnixMs UtcNow() const override;
    UnixMs LocalOffset(UnixMs utc) const override;
};

/// A date and time without a zone.
struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CivilTime&) const = default;
};

CivilTime ToCivilTime(UnixMs time);
UnixMs FromCivilTime(const CivilTime& time);

struct IsoTime {
    /// As written, before any offset is applied.
    CivilTime written;
    /// Zero for "Z"; absent when the text names no zone.
    std::optional<UnixMs> offset;

    /// A time without a zone counts as UTC.
    UnixMs Utc() const { return FromCivilTime(written) - offset.value_or(0); }
};

/// Reads "2030-01-31", optionally followed by "T" or a blank, "12:30[:05[.123]]" and "Z" or an offset.
std::optional<IsoTime> ParseIsoTime(std::string_view text);
/// "2030-01-31T12:30:05Z".
std::string FormatIsoUtc(UnixMs time);

}  // namespace vintaro
