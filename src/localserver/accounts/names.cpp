#include "localserver/accounts/names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <unicode/uspoof.h>
#include <utf8proc.h>

#include "base/text.h"

namespace vintaro::localserver {
namespace {

/// The text mapped by utf8proc, or as it is where it is no UTF-8, which the JSON reader lets through to no name.
std::string Mapped(std::string_view text, int options) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                     &mapped, static_cast<utf8proc_option_t>(options));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
    if (length < 0) return std::string(text);
    return {reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length)};
}

/// Letters and blanks that show nothing although they are neither format characters nor default-ignorable.
constexpr std::array<char32_t, 2> kBlankSymbols{
    U'\u2800',  // braille pattern blank
    U'\u3164',  // Hangul filler, a letter
};

bool ShowsNothing(char32_t character) {
    const auto code = static_cast<utf8proc_int32_t>(character);
    switch (utf8proc_category(code)) {
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return true;
        default:
            break;
    }
    return utf8proc_get_property(code)->ignorable ||
           std::find(kBlankSymbols.begin(), kBlankSymbols.end(), character) != kBlankSymbols.end();
}

bool IsMark(char32_t character) {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

/// A mark shows on the letter before it: one that begins the name, or a word of it, shows on what stands before the
/// name wherever it is shown, and one of nothing but marks shows no letter at all.
bool HoldsMarkOnNoLetter(const std::u32string& characters) {
    for (std::size_t at = 0; at < characters.size(); ++at) {
        if (!IsMark(characters[at])) continue;
        if (at == 0) return true;
        const auto before = utf8proc_category(static_cast<utf8proc_int32_t>(characters[at - 1]));
        if (before == UTF8PROC_CATEGORY_ZS) return true;
    }
    return false;
}

USpoofChecker* OpenChecker() {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* opened = uspoof_open(&status);
    if (U_FAILURE(status)) throw std::runtime_error(std::string("no spoof checker: ") + u_errorName(status));
    return opened;
}

/// Made once: its skeletons are safe to ask for from several threads at once.
const USpoofChecker& SpoofChecker() {
    static const USpoofChecker* const checker = OpenChecker();
    return *checker;
}

/// Finds the marks that add nothing to what is shown: one written twice in a row, which shows as one, and a dot above
/// a letter that has its dot already, such as "i" and U+0307.
const USpoofChecker& HiddenMarkChecker() {
    static const USpoofChecker* const checker = [] {
        USpoofChecker* opened = OpenChecker();
        UErrorCode status = U_ZERO_ERROR;
        uspoof_setChecks(opened, USPOOF_INVISIBLE | USPOOF_HIDDEN_OVERLAY, &status);
        if (U_FAILURE(status)) throw std::runtime_error(std::string("no spoof checks: ") + u_errorName(status));
        return opened;
    }();
    return *checker;
}

/// Asked of the name as it is stored, where a letter and its mark that are one character are written as one: a
/// capital with its dot above, as Turkish names begin, is no capital hiding a dot.
bool HoldsHiddenMark(std::string_view name) {
    const std::string normal = NormalName(name);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t failed =
        uspoof_check2UTF8(&HiddenMarkChecker(), normal.data(), static_cast<int32_t>(normal.size()), nullptr, &status);
    return U_SUCCESS(status) && failed != 0;
}

std::string Skeleton(const std::string& name) {
    std::string skeleton(name.size() * 2 + 16, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            uspoof_getSkeletonUTF8(&SpoofChecker(), 0, name.data(), static_cast<int32_t>(name.size()), skeleton.data(),
                                   static_cast<int32_t>(skeleton.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            skeleton.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) return name;
        skeleton.resize(static_cast<std::size_t>(length));
        return skeleton;
    }
    return name;
}

}  // namespace

std::string NormalName(std::string_view name) {
    return Mapped(name, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT);
}

bool HoldsInvisible(std::string_view name) {
    const std::u32string characters = DecodeUtf8(name);
    return std::any_of(characters.begin(), characters.end(), ShowsNothing) || HoldsMarkOnNoLetter(characters) ||
           HoldsHiddenMark(name);
}

std::string LookOf(std::string_view name) {
    // Folded first, as readers take "Alice" and "alice" for one name, and again after, since the confusables map some
    // characters to capitals, such as "0" to "O".
    const std::string folded =
        Mapped(NormalName(name), UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD);
    std::string look = Mapped(Skeleton(folded), UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
    // A run of spaces shows as one gap, only a little wider, and pages show it as one space.
    look.erase(std::unique(look.begin(), look.end(), [](char a, char b) { return a == ' ' && b == ' '; }), look.end());
    return look;
}

}  // namespace vintaro::localserver
