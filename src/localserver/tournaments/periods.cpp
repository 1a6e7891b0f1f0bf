/*
 * Turns a moment and a period kind into a key and the UTC stretch around that moment, so that
 * times within one period share a key. Weeks have their own arithmetic because they can cross a
 * year's end, while months, quarters and years share one rounding by month count.
 */
#include "localserver/tournaments/periods.h"

#include <fmt/core.h>

namespace vintaro::localserver {
namespace {

constexpr UnixMs kMsPerWeek = 7 * kMsPerDay;
/// 1970-01-01 was a Thursday.
constexpr UnixMs kMondayToThursday = 3 * kMsPerDay;
constexpr int kMonthsPerYear = 12;
constexpr int kMonthsPerQuarter = 3;

/// An ISO week begins on Monday and belongs to the year of its Thursday.
Period WeekAt(UnixMs time) {
    const UnixMs monday = time - (time + kMondayToThursday) % kMsPerWeek;
    // The Thursday settles the year: Monday 2029-12-31 has its Thursday on 2030-01-03 and so falls
    // in 2030-W01.
    const UnixMs thursday = monday + kMondayToThursday;
    const int year = ToCivilTime(thursday).year;
    const UnixMs week = (thursday - FromCivilTime({.year = year})) / kMsPerWeek + 1;
    return {fmt::format("{}-W{:02}", year, week), monday, monday + kMsPerWeek};
}

/// `monthsBefore` counts from January of `year` and may be a whole year.
UnixMs MonthStart(int year, int monthsBefore) {
    return FromCivilTime({.year = year + monthsBefore / kMonthsPerYear, .month = monthsBefore % kMonthsPerYear + 1});
}

Period MonthsAround(const CivilTime& date, int length, std::string key) {
    // Rounds down to the block's first month: August with length 3 gives 7 / 3 * 3 = 6, so July up
    // to October.
    const int monthsBefore = (date.month - 1) / length * length;
    return {std::move(key), MonthStart(date.year, monthsBefore), MonthStart(date.year, monthsBefore + length)};
}

}  // namespace

Period PeriodAt(std::string_view kind, UnixMs time) {
    const CivilTime date = ToCivilTime(time);
    if (kind == "daily") {
        const UnixMs midnight = time - time % kMsPerDay;
        return {fmt::format("{}-{:02}-{:02}", date.year, date.month, date.day), midnight, midnight + kMsPerDay};
    }
    if (kind == "weekly") return WeekAt(time);
    if (kind == "monthly") return MonthsAround(date, 1, fmt::format("{}-{:02}", date.year, date.month));
    if (kind == "quarterly") {
        const int quarter = (date.month - 1) / kMonthsPerQuarter + 1;
        return MonthsAround(date, kMonthsPerQuarter, fmt::format("{}-Q{}", date.year, quarter));
    }
    // Whatever kind was not matched above counts as yearly, so a new kind needs its own branch
    // before this.
    return MonthsAround(date, kMonthsPerYear, std::to_string(date.year));
}

}  // namespace vintaro::localserver
