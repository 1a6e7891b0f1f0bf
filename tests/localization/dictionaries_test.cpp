// Guards the texts: every key that the sources use is in all six dictionaries, with the same placeholders.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/json.h"
#include "base/language.h"
#include "base/resources.h"
#include "base/text.h"

namespace vintaro::test {
namespace {

namespace fs = std::filesystem;

/// Keys that the code builds at run time, as the literal that it starts from and every ending that it can append.
const std::map<std::string, std::vector<std::string>> kBuiltKeys{
    {"competition.period.", {"daily", "weekly", "monthly", "quarterly", "yearly", "once"}},
    {"settings.game_logic.", {"hex", "tet", "ring"}},
    {"settings.lang.", {"en", "de", "it", "ru", "fr", "es"}},
    {"settings.number_representation.",
     {"10", "2", "2c6", "4", "4c4", "8", "8c4", "8c3s", "8c2", "16", "16c4", "16c2"}},
    {"tournament.status.", {"open", "in_progress", "completed", "cancelled", "missed"}},
    {"tournament.targeting.", {"0", "1", "2"}},
};

// Literals that only look like keys: schemas, packages and hosts by their first word, files by their last.
const std::set<std::string> kOtherFirstWords{"android", "circane", "com", "org", "quarnel", "sevrin", "vintaro", "www"};
const std::set<std::string> kOtherLastWords{"com", "db",  "h",    "html", "json", "lock",
                                            "ogg", "png", "sock", "svg",  "txt"};
/// An older name that the look-up maps to another key.
const std::set<std::string> kAliases{"choice.seed"};
/// They show no texts to the player.
const std::set<std::string> kSkippedFolders{"base", "localserver", "platform"};

/// The position after the first `closer` from `at` on.
size_t SkipPast(std::string_view code, size_t at, std::string_view closer) {
    // The search includes `at` itself. Without a closer the result is the size of the text, so an
    // unfinished comment or literal ends the scan.
    const size_t found = code.find(closer, at);
    return found == std::string_view::npos ? code.size() : found + closer.size();
}

/// The ordinary string literals of a source file, outside comments.
std::vector<std::string> StringLiterals(std::string_view code) {
    std::vector<std::string> literals;
    // Handles whatever construct begins at `at`, so that quotes inside comments and raw strings
    // are not taken for literals. Each branch moves forward by at least one character, which is
    // what ends the loop.
    for (size_t at = 0; at < code.size();) {
        const std::string_view rest = code.substr(at);
        if (rest.starts_with("//")) {
            at = SkipPast(code, at, "\n");
        } else if (rest.starts_with("/*")) {
            at = SkipPast(code, at, "*/");
        } else if (rest.starts_with("R\"")) {
            // The delimiter stands between the quote and the bracket: R"x(...)x" gives x, and the
            // literal ends at )x". Raw strings are skipped and not collected.
            const std::string delimiter(rest.substr(2, rest.find('(') - 2));
            at = SkipPast(code, at, ")" + delimiter + '"');
        } else if (rest.starts_with("'\"'") || rest.starts_with("'\\\"'")) {
            // A quotation mark as a character would otherwise open a string. Starting at `at + 1`
            // passes the opening apostrophe, so the search finds the closing one.
            at = SkipPast(code, at + 1, "'");
        } else if (rest.starts_with('"')) {
            // The length counts the opening quote. A backslash takes the next character with it,
            // so an escaped quote does not end the literal; escapes stay in the result as they are
            // written.
            size_t length = 1;
            while (length < rest.size() && rest[length] != '"') length += rest[length] == '\\' ? 2 : 1;
            literals.emplace_back(rest.substr(1, length - 1));
            at += length + 1;
        } else {
            ++at;
        }
    }
    return literals;
}

/// The key, or the start of one, that a literal such as "menu.about", "@choice.up" or "settings.lang.{}" names.
std::optional<std::string> KeyIn(std::string literal) {
    if (literal.starts_with('@')) literal.erase(0, 1);
    // "settings.lang.{}" becomes "settings.lang."; the dot left at the end later marks it as the
    // start of a built key.
    if (literal.ends_with("{}")) literal.resize(literal.size() - 2);
    if (literal.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") != std::string::npos) return std::nullopt;

    const std::vector<std::string> words = Split(literal, ".", EmptyPieces::Drop);
    // The word count has to come first: an empty literal has no words and returns before front()
    // is called on it. The letter check rules out numbers such as "1.0".
    if (words.size() < 2 || !IsLetter(literal.front()) || kAliases.contains(literal)) return std::nullopt;
    if (kOtherFirstWords.contains(words.front()) || kOtherLastWords.contains(words.back())) return std::nullopt;
    return literal;
}

/// Each key with one file that uses it.
std::map<std::string, std::string> KeysInSources() {
    // Expects the sources in a folder named src beside the resources folder.
    const fs::path sources = fs::canonical(Resources::Folder()).parent_path() / "src";
    std::map<std::string, std::string> keys;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources)) {
        // Relative to src, so that the first part of the path is the top folder, which is what
        // kSkippedFolders names.
        const fs::path file = entry.path().lexically_relative(sources);
        if (file.extension() != ".h" && file.extension() != ".cpp") continue;
        if (kSkippedFolders.contains(*file.begin())) continue;
        for (const std::string& literal : StringLiterals(ReadFile(entry.path()))) {
            // emplace keeps the file that was met first; one is enough for the failure message.
            if (const auto key = KeyIn(literal)) keys.emplace(*key, file);
        }
    }
    return keys;
}

Json Dictionary(std::string_view language) {
    return Json::Parse(Resources::Load("Localization/Tarvo/lang_" + std::string(language)).value());
}

std::set<std::string> Placeholders(std::string_view text) {
    std::set<std::string> names;
    // Names keep their braces and go into a set, so a translation may reorder or repeat its
    // placeholders: "{a} of {b}" and "{b}: {a}" give the same set.
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        names.emplace(text.substr(open, SkipPast(text, open, "}") - open));
    }
    return names;
}

TEST(Dictionaries, EveryKeyInUseHasAnEnglishText) {
    const Json english = Dictionary("en");
    const std::map<std::string, std::string> keys = KeysInSources();
    // With no keys found, the loop below would pass without having checked anything.
    ASSERT_TRUE(keys.contains("choice.undo")) << "The scan of the sources has gone blind";

    for (const auto& [key, file] : keys) {
        // A start such as "tournament.status." is no key itself, so here it only has to be listed.
        // The last loop then checks the full keys, such as "tournament.status.open".
        if (key.ends_with('.') || key.ends_with('_')) {
            EXPECT_TRUE(kBuiltKeys.contains(key)) << file << " builds keys from " << key << ": list them in kBuiltKeys";
        } else {
            EXPECT_TRUE(english.Has(key)) << file << " uses " << key;
        }
    }
    for (const auto& [start, endings] : kBuiltKeys) {
        for (const std::string& ending : endings) EXPECT_TRUE(english.Has(start + ending)) << start << ending;
    }
}

TEST(Dictionaries, AllLanguagesHaveTheSameKeysAndPlaceholders) {
    const Json english = Dictionary("en");
    for (const std::string_view language : kLanguageCodes) {
        const Json dictionary = Dictionary(language);
        for (const auto& [key, text] : english.Members()) {
            // A translation that is present but blank fails here just like an absent one.
            EXPECT_FALSE(IsBlank(dictionary[key].Text())) << key << " is missing in " << language;
            EXPECT_EQ(Placeholders(dictionary[key].Text()), Placeholders(text.Text())) << key << " in " << language;
        }
        // The loop above starts from the English keys and cannot notice additional ones, so this
        // one goes the other way.
        for (const auto& [key, text] : dictionary.Members()) {
            EXPECT_TRUE(english.Has(key)) << key << " is only in " << language;
        }
    }
}

TEST(Dictionaries, TheTournamentsRangesUseTheWordsOfTheSettings) {
    const std::pair<std::string_view, std::string_view> sameThing[] = {
        {"tournament.editor.min_source", "settings.min_source_value"},
        {"tournament.editor.max_source", "settings.max_source_value"},
        {"tournament.editor.min_target", "settings.min_target_value"},
        {"tournament.editor.max_target", "settings.max_target_value"},
    };
    for (const std::string_view language : kLanguageCodes) {
        const Json dictionary = Dictionary(language);
        for (const auto& [tournament, settings] : sameThing) {
            EXPECT_EQ(dictionary[tournament].Text(), dictionary[settings].Text()) << tournament << " in " << language;
        }
    }
}

/// Where a French text has an ordinary space that lets a line break before : ; ? ! or inside « ».
std::optional<size_t> BreakableFrenchSpace(std::string_view text) {
    // Looks at ordinary spaces alone; a no-break space is a different character and passes. In
    // "Score : 5" the space at position 5 is followed by a colon, so 5 is returned.
    for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
        const std::string_view before = text.substr(0, at);
        const std::string_view after = text.substr(at + 1);
        if (after.starts_with(':') || after.starts_with(';') || after.starts_with('?') || after.starts_with('!') ||
            after.starts_with("»") || before.ends_with("«")) {
            return at;
        }
    }
    return std::nullopt;
}

TEST(Dictionaries, FrenchKeepsItsPunctuationOnTheLineOfItsWord) {
    // The results are tested as optionals: true means that a space was found, at whatever
    // position, 0 included.
    EXPECT_TRUE(BreakableFrenchSpace("Score : 5"));
    EXPECT_TRUE(BreakableFrenchSpace("« Partie\u00a0»"));
    EXPECT_FALSE(BreakableFrenchSpace("Score\u00a0: 5, «\u00a0Partie\u00a0»\u00a0? Oui\u00a0!"));

    const Json french = Dictionary("fr");
    for (const auto& [key, text] : french.Members()) {
        EXPECT_EQ(BreakableFrenchSpace(text.Text()), std::nullopt) << key << ": " << text.Text();
    }
    const fs::path pages = fs::path(Resources::Folder()) / "Server" / "pages";
    for (const fs::directory_entry& entry : fs::directory_iterator(pages)) {
        if (!entry.path().stem().string().ends_with("_fr")) continue;
        // The whole file is searched, markup included, so an ordinary space before a colon in a
        // style rule would count too.
        const std::string page = ReadFile(entry.path());
        const std::optional<size_t> at = BreakableFrenchSpace(page);
        EXPECT_EQ(at, std::nullopt) << entry.path().filename() << ": " << page.substr(at.value_or(0), 40);
    }
}

}  // namespace
}  // namespace vintaro::test
