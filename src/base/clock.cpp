/*
 * Reads the system's clocks and converts between millisecond counts, calendar fields and ISO 8601
 * text. Parsing hands one IsoScanner from the date to the time of day and then to the zone, so
 * these steps must run in the order of the text. The scanner remembers a mismatch, which lets
 * ParseIsoTime judge the outcome once, at the end.
 */
#include "base/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fmt/core.h>

#include "base/text.h"

namespace vintaro {
namespace {

namespace chrono = std::chrono;

// The result may be a date that does not exist, such as 31 February; ParseIsoTime asks ok() for
// that reason.
chrono::year_month_day DateOf(const CivilTime& time) {
    return chrono::year(time.year) / time.month / time.day;
}

/// Takes the fields of an ISO 8601 text off its front. After a mismatch it stays failed.
class IsoScanner {
public:
    // Keeps only a view, so the text must outlive the scanner.
    explicit IsoScanner(std::string_view text) : rest_(text) {}

    bool AtEnd() const { return rest_.empty(); }
    bool Succeeded() const { return AtEnd() && !failed_; }

    bool Skip(std::string_view anyOf) {
        if (AtEnd() || anyOf.find(rest_.front()) == std::string_view::npos) return false;
        rest_.remove_prefix(1);
        return true;
    }

    void Expect(std::string_view anyOf) { failed_ |= !Skip(anyOf); }

    // Takes exactly this many digits. Only the upper bound is checked here; a month or day of 00
    // is caught later by the date check.
    int Number(int digits, int max) {
        int value = 0;
        for (int i = 0; i < digits; ++i) value = value * 10 + Digit();
        failed_ |= value > max;
        return value;
    }

    int FractionAsMilliseconds() {
        int milliseconds = Digit() * 100;
        // The weight runs 10, 1, 0, so digits past the third are consumed but add nothing: "5"
        // gives 500 and "1239" gives 123.
        for (int weight = 10; AtDigit(); weight /= 10) milliseconds += Digit() * weight;
        return milliseconds;
    }

private:
    bool AtDigit() const { return !AtEnd() && IsAsciiDigit(rest_.front()); }

    int Digit() {
        if (!AtDigit()) {
            failed_ = true;
            return 0;
        }
        const int digit = rest_.front() - '0';
        rest_.remove_prefix(1);
        return digit;
    }

    std::string_view rest_;
    bool failed_ = false;
};

void ScanTimeOfDay(IsoScanner& scanner, CivilTime& time) {
    time.hour = scanner.Number(2, 23);
    scanner.Expect(":");
    time.minute = scanner.Number(2, 59);
    // Seconds are optional, and a fraction is looked for only after them.
    if (!scanner.Skip(":")) return;
    time.second = scanner.Number(2, 59);
    if (scanner.Skip(".,")) time.millisecond = scanner.FractionAsMilliseconds();
}

// No zone is not a failure here. Any other text left in its place stays unread, and Succeeded then
// refuses it.
std::optional<UnixMs> ScanZone(IsoScanner& scanner) {
    if (scanner.Skip("Zz")) return 0;
    const bool ahead = scanner.Skip("+");
    if (!ahead && !scanner.Skip("-")) return std::nullopt;
    UnixMs offset = scanner.Number(2, 14) * kMsPerHour;
    // Accepts "+05", "+0530" and "+05:30"; after a colon the minutes are required. "-03:30" adds
    // up to 12,600,000 ms and is returned negated.
    if (scanner.Skip(":") || !scanner.AtEnd()) offset += scanner.Number(2, 59) * kMsPerMinute;
    return ahead ? offset : -offset;
}

}  // namespace

double SystemClock::MonotonicSeconds() const {
    return chrono::duration<double>(chrono::steady_clock::now().time_since_epoch()).count();
}

UnixMs SystemClock::UtcNow() const {
    return chrono::floor<chrono::milliseconds>(chrono::system_clock::now().time_since_epoch()).count();
}

UnixMs SystemClock::LocalOffset(UnixMs utc) const {
    const std::time_t seconds = utc / kMsPerSecond;
    std::tm local{};
    // tm_gmtoff is in seconds, positive east of Greenwich, and includes daylight saving time at
    // that moment. A time that cannot be converted counts as having no offset.
    return localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff * kMsPerSecond : 0;
}

CivilTime ToCivilTime(UnixMs time) {
    const chrono::sys_time<chrono::milliseconds> moment{chrono::milliseconds(time)};
    // Rounding down rather than towards zero keeps the time of day positive before 1970: -1
    // becomes 1969-12-31 23:59:59.999.
    const auto midnight = chrono::floor<chrono::days>(moment);
    const chrono::year_month_day date(midnight);
    const chrono::hh_mm_ss sinceMidnight(moment - midnight);
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day())),
            .hour = static_cast<int>(sinceMidnight.hours().count()),
            .minute = static_cast<int>(sinceMidnight.minutes().count()),
            .second = static_cast<int>(sinceMidnight.seconds().count()),
            .millisecond = static_cast<int>(sinceMidnight.subseconds().count())};
}

// Fields are summed without range checks, so an hour of 24 lands on the next day's midnight.
UnixMs FromCivilTime(const CivilTime& time) {
    return chrono::sys_days(DateOf(time)).time_since_epoch().count() * kMsPerDay + time.hour * kMsPerHour +
           time.minute * kMsPerMinute + time.second * kMsPerSecond + time.millisecond;
}

std::optional<IsoTime> ParseIsoTime(std::string_view text) {
    const std::string trimmed = Trim(text);
    IsoScanner scanner(trimmed);
    IsoTime time;
    time.written.year = scanner.Number(4, 9999);
    scanner.Expect("-");
    time.written.month = scanner.Number(2, 12);
    scanner.Expect("-");
    time.written.day = scanner.Number(2, 31);
    if (scanner.Skip("Tt ")) ScanTimeOfDay(scanner, time.written);
    time.offset = ScanZone(scanner);
    // Succeeded also demands that nothing is left over. The scanner lets 2030-02-31 through, since
    // 31 is within its limit, and ok() refuses it.
    if (!scanner.Succeeded() || !DateOf(time.written).ok()) return std::nullopt;
    return time;
}

// Milliseconds are cut off, not rounded: 1999 gives "1970-01-01T00:00:01Z".
std::string FormatIsoUtc(UnixMs time) {
    const CivilTime civil = ToCivilTime(time);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", civil.year, civil.month, civil.day, civil.hour,
                       civil.minute, civil.second);
}

}  // namespace vintaro
