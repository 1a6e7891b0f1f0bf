/*
 * Walks a JSON tree and builds a copy with the placeholders replaced, charging the budget on the
 * way. Rewriter does the walk and has two hooks, one for strings and one for array elements;
 * subclasses override them for macro arguments, a named binder and the dictionary, while the plain
 * Rewriter serves as Clone. Syntax recognises a placeholder at the start of a text, and Fill tries
 * it at one position after another. Inserted values are not scanned again, so a placeholder inside
 * an argument or a dictionary text comes out unfilled.
 */
#include "tutorial/script/tutorial_placeholder_subst.h"

#include <cstring>

#include <fmt/core.h>

#include "base/text.h"

namespace vintaro::TutorialPlaceholderSubst {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kWordCharacters = "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// One kind of placeholder: a name made of `alphabet`, between `open` and `close`.
struct Syntax {
    std::string_view open;
    std::string_view alphabet;
    std::string_view close;

    /// Of the placeholder that the text begins with.
    std::optional<std::string_view> LeadingName(std::string_view text) const {
        if (!text.starts_with(open)) return std::nullopt;
        text.remove_prefix(open.size());
        // With kParameter, "{{12}} x" gives "12". "{{}}" fails for its empty name, and "{{2...}}"
        // because "..." stands where "}}" must follow, so the plain and the rest form never match
        // the same text.
        const std::string_view name = text.substr(0, text.find_first_not_of(alphabet));
        if (name.empty() || !text.substr(name.size()).starts_with(close)) return std::nullopt;
        return name;
    }

    size_t LengthWith(std::string_view name) const { return open.size() + name.size() + close.size(); }

    /// Of the placeholder that is the whole text.
    std::optional<std::string_view> WholeName(std::string_view text) const {
        const std::optional<std::string_view> name = LeadingName(text);
        return name && LengthWith(*name) == text.size() ? name : std::nullopt;
    }
};

constexpr Syntax kParameter{"{{", kDigits, "}}"};
constexpr Syntax kRestParameter{"{{", kDigits, "...}}"};
constexpr Syntax kBinder{"{{", kWordCharacters, "}}"};
constexpr Syntax kDictionaryKey{"${", kWordCharacters, "}"};

/// A number too long to read is beyond any argument list.
size_t NumberOf(std::string_view digits) {
    // Argument rejects the fallback INT64_MAX as out of range, while a rest parameter with that
    // number adds nothing.
    return static_cast<size_t>(ParseInt64(digits).value_or(INT64_MAX));
}

/// Copies a tree at the budget's expense. Subclasses say what becomes of strings.
class Rewriter {
public:
    explicit Rewriter(ExpansionBudget& budget) : budget_(budget) {}
    virtual ~Rewriter() = default;

    Json Rewrite(const Json& node) {
        // Charged before the node is copied. Values inserted whole pass through here too, by way
        // of Clone, so each use of a large argument is paid for again.
        budget_.SpendNode();
        if (node.IsString()) {
            budget_.SpendText(node.Text().size());
            return RewriteString(node.Text());
        }
        if (!node.IsArray() && !node.IsObject()) return node;

        const ExpansionBudget::Level level(budget_);
        if (node.IsArray()) {
            Json::ItemList items;
            for (const Json& item : node.Items()) AppendItem(item, items);
            return Json::Array(std::move(items));
        }
        Json::MemberList members;
        for (const auto& [name, value] : node.Members()) {
            budget_.SpendText(name.size());
            // Member values bypass AppendItem, so a rest parameter spreads only as an array
            // element; as a member value "{{2...}}" stays text.
            members.emplace_back(name, Rewrite(value));
        }
        return Json::Object(std::move(members));
    }

protected:
    virtual Json RewriteString(const std::string& text) { return text; }
    virtual void AppendItem(const Json& item, Json::ItemList& items) { items.push_back(Rewrite(item)); }

    /// `lookUp` gives the text for a placeholder's name, or nothing to leave it.
    template <typename LookUp>
    std::string Fill(std::string_view text, const Syntax& syntax, LookUp lookUp) {
        std::string filled;
        while (!text.empty()) {
            const std::optional<std::string_view> name = syntax.LeadingName(text);
            if (const std::optional<std::string> value = name ? lookUp(*name) : std::nullopt) {
                Insert(*value, filled);
                text.remove_prefix(syntax.LengthWith(*name));
            } else {
                // Only one character is passed over, since a placeholder may begin at the next: in
                // "{{{1}}" the first brace is copied and the remainder is filled.
                filled += text.front();
                text.remove_prefix(1);
            }
        }
        return filled;
    }

    void Insert(std::string_view value, std::string& text) {
        budget_.SpendText(value.size());
        text += value;
    }

    ExpansionBudget& budget_;
};

class ParameterRewriter final : public Rewriter {
public:
    ParameterRewriter(std::span<const Json> args, ExpansionBudget& budget) : Rewriter(budget), args_(args) {}

private:
    Json RewriteString(const std::string& text) override {
        // Keeps the argument's kind: if argument 1 is the number 5, "{{1}}" becomes the number 5,
        // but "no. {{1}}" becomes the string "no. 5". The lookup below has a value for every name,
        // so a bad number throws in Argument instead of staying in the text.
        if (const std::optional<size_t> number = ParameterNumber(text)) return Clone(Argument(*number), budget_);
        return Fill(text, kParameter,
                    [this](std::string_view digits) { return std::optional(TextForm(Argument(NumberOf(digits)))); });
    }

    void AppendItem(const Json& item, Json::ItemList& items) override {
        const std::optional<size_t> first = RestParameterNumber(item.Text());
        if (!first) {
            Rewriter::AppendItem(item, items);
            return;
        }
        if (*first == 0) throw TutorialParseError("Macro rest parameter {{0}} is out of range.");
        budget_.SpendText(item.Text().size());
        // With three arguments {{2...}} adds the second and the third. {{4...}} adds nothing and
        // is no error, although {{4}} would throw.
        for (size_t number = *first; number <= args_.size(); ++number)
            items.push_back(Clone(Argument(number), budget_));
    }

    const Json& Argument(size_t number) const {
        if (number == 0 || number > args_.size()) {
            // Doubled braces in the format stand for single ones, so number 4 is reported as
            // {{4}}.
            throw TutorialParseError(
                fmt::format("Macro parameter {{{{{0}}}}} is out of range (have {1} args).", number, args_.size()));
        }
        return args_[number - 1];
    }

    std::span<const Json> args_;
};

class BinderRewriter final : public Rewriter {
public:
    BinderRewriter(std::string_view name, const Json& value, ExpansionBudget& budget)
        : Rewriter(budget), name_(name), value_(value) {
        Insert(fmt::format("{{{{{}}}}}", name), placeholder_);
    }

private:
    // A binder may hold any characters, but only a plain name can stand for a whole value.
    Json RewriteString(const std::string& text) override {
        // kBinder accepts digits as well, hence the second test. With the value 5, binder n turns
        // "{{n}}" into the number 5, while binder 1 turns "{{1}}" into the string "5".
        if (kBinder.WholeName(text) == name_ && !IsAsciiDigit(name_.front())) return Clone(value_, budget_);
        std::string filled;
        std::string_view rest = text;
        // Unlike string_view::find, memmem takes linear time on any input.
        while (const void* found = memmem(rest.data(), rest.size(), placeholder_.data(), placeholder_.size())) {
            const auto before = static_cast<size_t>(static_cast<const char*>(found) - rest.data());
            filled += rest.substr(0, before);
            Insert(TextForm(value_), filled);
            // Continues behind the placeholder in the source text, so the loop ends even when the
            // value contains the same placeholder.
            rest.remove_prefix(before + placeholder_.size());
        }
        return filled.append(rest);
    }

    std::string_view name_;
    const Json& value_;
    std::string placeholder_;
};

class DictionaryRewriter final : public Rewriter {
public:
    DictionaryRewriter(const TutorialDictionary& dictionary, ExpansionBudget& budget)
        : Rewriter(budget), dictionary_(dictionary) {}

private:
    Json RewriteString(const std::string& text) override {
        // The result is a string even when the key is the whole text: with "5" in the dictionary
        // it is "5", not a number.
        return Fill(text, kDictionaryKey, [this](std::string_view key) {
            const auto found = dictionary_.find(key);
            return found != dictionary_.end() ? std::optional(found->second) : std::nullopt;
        });
    }

    const TutorialDictionary& dictionary_;
};

std::optional<size_t> WholeNumber(std::string_view text, const Syntax& syntax) {
    const std::optional<std::string_view> digits = syntax.WholeName(text);
    return digits ? std::optional(NumberOf(*digits)) : std::nullopt;
}

}  // namespace

Json ApplyMacroParams(const Json& node, std::span<const Json> args, ExpansionBudget& budget) {
    // Without arguments the rewriter would throw on every {{N}} and drop each {{N...}} element, so
    // a plain copy is made.
    return args.empty() ? Clone(node, budget) : ParameterRewriter(args, budget).Rewrite(node);
}

Json ApplyNamedBinder(const Json& node, std::string_view binderName, const Json& value, ExpansionBudget& budget) {
    // An empty name would make "{{}}" the placeholder and replace it.
    return binderName.empty() ? Clone(node, budget) : BinderRewriter(binderName, value, budget).Rewrite(node);
}

Json ApplyDictionary(const Json& node, const TutorialDictionary& dictionary, ExpansionBudget& budget) {
    return DictionaryRewriter(dictionary, budget).Rewrite(node);
}

Json Clone(const Json& node, ExpansionBudget& budget) {
    return Rewriter(budget).Rewrite(node);
}

// {{0}} gives 0, not nothing, so a caller has to check the range itself.
std::optional<size_t> ParameterNumber(std::string_view text) {
    return WholeNumber(text, kParameter);
}

std::optional<size_t> RestParameterNumber(std::string_view text) {
    return WholeNumber(text, kRestParameter);
}

std::string TextForm(const Json& value) {
    return value.IsString() || value.IsNull() ? value.Text() : value.Dump();
}

}  // namespace vintaro::TutorialPlaceholderSubst
