// Json::Parse. The only file that includes the JSON library, whose header is slow to compile.
#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "base/json.h"

namespace vintaro {
namespace {

/// Builds a Json from the parser's events and enforces the limits on the way.
class TreeBuilder final : public nlohmann::json::json_sax_t {
public:
    explicit TreeBuilder(const JsonLimits& limits) : limits_(limits) {}

    Json TakeResult() { return std::move(result_); }

    bool null() override { return Add(Json()); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(int64_t value) override { return Add(value); }
    bool number_unsigned(uint64_t value) override {
        return value <= INT64_MAX ? Add(static_cast<int64_t>(value)) : Add(static_cast<double>(value));
    }
    bool number_float(double value, const std::string& /*text*/) override { return Add(value); }
    bool string(std::string& value) override { return Add(std::move(value)); }
    bool binary(binary_t& /*value*/) override { return false; }

    bool start_object(size_t /*size*/) override { return Open(); }
    bool key(std::string& name) override {
        open_.back().BeginMember(std::move(name));
        return true;
    }
    bool end_object() override { return Close(Json::Object(std::move(open_.back().members))); }
    bool start_array(size_t /*size*/) override { return Open(); }
    bool end_array() override { return Close(Json::Array(std::move(open_.back().items))); }

    // The library's own message quotes the input, which may hold a token.
    bool parse_error(size_t position, const std::string& /*token*/,
                     const nlohmann::json::exception& /*error*/) override {
        throw JsonError("Malformed JSON", std::max<size_t>(position, 1) - 1);
    }

private:
    struct Container {
        /// Beyond this many members an index finds repeated names, so that reading stays fast.
        static constexpr size_t kIndexedFrom = 16;

        void BeginMember(std::string name) {
            current = PositionOf(name);
            if (current == members.size()) members.emplace_back(std::move(name), Json());
        }

        size_t PositionOf(const std::string& name) {
            if (members.size() < kIndexedFrom) {
                return std::ranges::find(members, name, &Json::Member::first) - members.begin();
            }
            for (size_t i = index.size(); i < members.size(); ++i) index.emplace(members[i].first, i);
            const auto found = index.find(name);
            return found != index.end() ? found->second : members.size();
        }

        Json::ItemList items;
        Json::MemberList members;
        std::map<std::string, size_t> index;
        size_t current = 0;
    };

    bool Open() {
        if (open_.size() >= limits_.maxDepth) throw JsonError("JSON is nested too deeply");
        open_.emplace_back();
        return true;
    }

    bool Close(Json container) {
        open_.pop_back();
        return Add(std::move(container));
    }

    bool Add(Json value) {
        if (++values_ > limits_.maxValues) throw JsonError("JSON has too many values");
        if (open_.empty()) {
            result_ = std::move(value);
        } else if (Container& parent = open_.back(); parent.members.empty()) {
            parent.items.push_back(std::move(value));
        } else {
            parent.members[parent.current].second = std::move(value);
        }
        return true;
    }

    JsonLimits limits_;
    std::vector<Container> open_;
    size_t values_ = 0;
    Json result_;
};

}  // namespace

Json Json::Parse(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) throw JsonError("JSON text is too long");
    TreeBuilder builder(limits);
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    return builder.TakeResult();
}

std::optional<Json> Json::TryParse(std::string_view text, const JsonLimits& limits) {
    try {
        return Parse(text, limits);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

}  // namespace vintaro
