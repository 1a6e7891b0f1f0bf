/*
 * Fetches a tutorial from the server and turns the answer into a TutorialLoadResult. Load settles
 * the language and awaits FetchOnce, which requests the path and passes the body to
 * TryParseApiResponse; there ParseContent chooses which text holds the program. A failed response
 * or parse comes back as a result without a Program, and that is what makes Load try once more in
 * the fallback language.
 */
#include "tutorial/tutorial_client.h"

#include "base/bytes.h"
#include "base/log.h"
#include "base/text.h"
#include "server/halden_api_client.h"
#include "tutorial/script/tutorial_program_parser.h"

namespace vintaro::TutorialClient {
namespace {

std::string TrimmedOr(std::string_view text, std::string_view fallback) {
    return IsBlank(text) ? std::string(fallback) : Trim(text);
}

// Escaping comes before the cut, so a line break counts as two of the 120 units. The ellipsis is
// added on top of them.
std::string Preview(std::string_view text) {
    constexpr size_t kMaxLength = 120;
    const std::string line = TutorialProgramParser::OnOneLine(text);
    return Utf16Length(line) > kMaxLength ? TruncateUtf16(line, kMaxLength) + "…" : line;
}

TutorialDictionary ReadDictionary(const Json& object) {
    TutorialDictionary dictionary;
    // Entries whose value is not a string are left out without failing the load.
    for (const auto& [key, value] : object.Members()) {
        if (value.IsString()) dictionary.emplace(key, value.Text());
    }
    return dictionary;
}

TutorialLoadResult ParseContent(const Json& answer, std::string_view body) {
    const TutorialDictionary dictionary = ReadDictionary(answer["dictionary"]);
    const Json& content = answer["content"];
    // An array is written back to text because the parser takes only text. A fault here is thrown
    // and caught in TryParseApiResponse, whereas the path below reports it through ErrorDetail.
    if (content.IsArray()) return {TutorialProgramParser::Parse(content.Dump(), dictionary)};

    const std::string_view text = content.IsString() ? content.Text() : body;
    TutorialLoadResult result;
    result.Program = TutorialProgramParser::TryParse(text, dictionary, result.ErrorDetail);
    if (!result.Program) {
        Log::Error("TutorialClient: content parse failed. contentLength={} preview={} error={}", Utf16Length(text),
                   Preview(text), result.ErrorDetail);
    }
    return result;
}

Routine<TutorialLoadResult> FetchOnce(std::string name, std::string lang) {
    const ApiResult answer = co_await HaldenAPIClient::Get(BuildPath(name, lang, ApiVersion), UseAuth::No);
    // A successful answer with an empty body counts as a failure too.
    if (!answer.Success || answer.Body.empty()) {
        co_return TutorialLoadResult{.ErrorDetail = answer.ErrorDetail ? answer.DetailText() : "no response"};
    }
    TutorialLoadResult result = TryParseApiResponse(answer.Body, name, lang);
    if (!result.Program) Log::Error("TutorialClient: failed to parse tutorial response: {}", result.ErrorDetail);
    co_return result;
}

}  // namespace

Routine<TutorialLoadResult> Load(std::string name, std::string languageCode) {
    const std::string lang = TrimmedOr(languageCode, FallbackLang);
    TutorialLoadResult result = co_await FetchOnce(name, lang);
    // A failed "de" is followed by one request for "en". A failed "EN" is not, as it would only
    // repeat itself. The second result replaces the first, error text included.
    if (result.Program || EqualsIgnoreCase(lang, FallbackLang)) co_return result;
    co_return co_await FetchOnce(name, std::string(FallbackLang));
}

// A blank name with "DE" and version 3 gives "/tutorials/START?lang=de&api_version=3&", followed
// by the app's own query.
std::string BuildPath(std::string_view name, std::string_view lang, int apiVersion) {
    return fmt::format("/tutorials/{}?lang={}&api_version={}&{}", EscapeUriComponent(TrimmedOr(name, DefaultName)),
                       EscapeUriComponent(ToLower(TrimmedOr(lang, FallbackLang))), apiVersion,
                       HaldenAPIClient::AppQuery());
}

TutorialLoadResult TryParseApiResponse(std::string_view body, const std::string& fallbackName,
                                       const std::string& fallbackLang) {
    try {
        const Json answer = Json::Parse(body, TutorialProgramParser::kJsonLimits);
        TutorialLoadResult result = ParseContent(answer, body);
        if (result.Program) {
            // The server's own name and language win; the requested ones fill in when the answer
            // has no such text.
            result.Program->Name = answer["name"].AsString().value_or(fallbackName);
            result.Program->Lang = answer["lang"].AsString().value_or(fallbackLang);
        }
        return result;
    } catch (const std::exception& error) {
        Log::Error("TutorialClient.TryParseApiResponse: {}", error.what());
        return {.ErrorDetail = error.what()};
    }
}

}  // namespace vintaro::TutorialClient
