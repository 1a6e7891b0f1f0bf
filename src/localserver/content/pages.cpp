/*
 * Builds HTML answers from the fragments and text tables under Server/pages, mostly in the
 * language that the request's Accept-Language header prefers. A fragment's placeholders are filled
 * with escaped values, and the result goes into the shared layout, along with a content security
 * policy computed from that layout. AsPage uses the same path to turn JSON errors into pages for
 * browsers, while WithScript changes a finished page and its policy together. Files and parsed
 * texts are cached on first use behind mutexes; entries are never replaced or erased, so the
 * references handed out stay valid. The address functions near the end choose the base for links.
 */
#include "localserver/content/pages.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <fmt/core.h>

#include "base/bytes.h"
#include "base/files.h"
#include "base/json.h"
#include "base/language.h"
#include "base/resources.h"
#include "base/text.h"
#include "localserver/router.h"

namespace vintaro::localserver {
namespace {

constexpr int kFullWeight = 1000;

/// Read once for each file, since the files do not change while the server runs, and a page may be made on the
/// network thread.
const std::string& LoadFile(const std::string& relativePath) {
    static std::mutex mutex;
    static std::map<std::string, std::string> files;
    // Held during the read as well, so that two threads asking for the same new file do not both
    // read it. Map entries do not move when others are added, which is why the reference may be
    // used after the lock is released.
    const std::lock_guard lock(mutex);
    auto file = files.find(relativePath);
    if (file == files.end()) {
        file = files.emplace(relativePath, ReadFile(JoinPath(Resources::Folder(), relativePath))).first;
    }
    return file->second;
}

const std::string& LoadFragment(std::string_view name) {
    return LoadFile(fmt::format("Server/pages/{}.html", name));
}

/// Also escapes braces, so that a value never becomes a placeholder.
std::string EscapeHtml(std::string_view text) {
    // The opening brace is enough, since a placeholder starts with two: "{{content}}" becomes
    // "&#123;&#123;content}}", which a browser shows unchanged but Render no longer finds.
    constexpr std::string_view kSpecial = "&<>\"'{";
    std::string escaped;
    for (const char character : SanitizeUtf8(text)) {
        if (kSpecial.find(character) == std::string_view::npos) {
            escaped += character;
        } else {
            escaped += fmt::format("&#{};", static_cast<int>(character));
        }
    }
    return escaped;
}

/// A q-value in thousandths, from "0" to "1.000"; 0 for anything else, which takes the entry out.
int Weight(std::string_view value) {
    const size_t point = value.find('.');
    const std::string_view whole = value.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : value.substr(point + 1);
    if ((whole != "0" && whole != "1") || fraction.size() > 3) return 0;
    if (fraction.find_first_not_of("0123456789") != std::string_view::npos) return 0;

    // Padding on the right turns the digits into thousandths: "5" becomes "500" and "05" becomes
    // "050". "1.5" adds up to 1500 and so counts as 0. The checks above leave only digits, so
    // std::stoi cannot throw.
    std::string thousandths(fraction);
    thousandths.resize(3, '0');
    const int weight = (whole == "1" ? kFullWeight : 0) + std::stoi(thousandths);
    return weight > kFullWeight ? 0 : weight;
}

/// Read once for each file, since lists name many pictures inside the database's turn.
const Json& LoadTexts(std::string_view language) {
    static std::mutex mutex;
    static std::map<std::string, Json> files;
    const std::string path = fmt::format("Server/pages/texts_{}.json", language);
    // Fetched before this function takes its own lock, so the two mutexes are never held together.
    const std::string& text = LoadFile(path);
    const std::lock_guard lock(mutex);
    auto file = files.find(path);
    if (file == files.end()) file = files.emplace(path, Json::Parse(text)).first;
    return file->second;
}

std::string Text(std::string_view language, std::string_view name) {
    return LoadTexts(language)[name].Text();
}

/// Pages run no script and load nothing; their one style sheet is allowed by its digest, which follows the layout.
const std::string& ContentSecurityPolicy() {
    static const std::string policy = [] {
        const std::string& layout = LoadFragment("layout");
        // The digest must cover exactly what stands between the style tags, white space included,
        // or browsers drop the style. It is taken once from the unfilled layout, so the style
        // sheet must not contain a placeholder.
        const std::size_t start = layout.find('>', layout.find("<style")) + 1;
        const std::string_view style = std::string_view(layout).substr(start, layout.find("</style>") - start);
        return fmt::format(
            "default-src 'none'; style-src 'sha256-{}'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'",
            EncodeBase64(Sha256(style)));
    }();
    return policy;
}

Response Render(std::string_view fragment, std::string_view language, std::string_view title, PageValues values) {
    std::string content = LoadFragment(fragment);
    for (const auto& [placeholder, value] : values) {
        content = ReplaceAll(content, "{{" + std::string(placeholder) + "}}", EscapeHtml(value));
    }
    std::string page = ReplaceAll(LoadFragment("layout"), "{{lang}}", language);
    page = ReplaceAll(page, "{{title}}", EscapeHtml(title));
    // The content goes in last, so that "{{lang}}" and "{{title}}" are filled in the layout only.
    // It is not escaped here, because it is markup whose values were escaped above.
    Response answer{Status::Ok, "text/html; charset=utf-8", ReplaceAll(page, "{{content}}", content)};
    answer.headers = {{"Content-Security-Policy", ContentSecurityPolicy()}, {"X-Frame-Options", "DENY"}};
    return answer;
}

/// What the error page of a status says, under "error.KEY.title" and "error.KEY.text".
std::string_view ErrorKey(Status status) {
    // Every key returned here needs its title and text in the text table of each language.
    switch (status) {
        case Status::Forbidden:
            return "forbidden";
        case Status::NotFound:
        case Status::MethodNotAllowed:
            return "not_found";
        case Status::UriTooLong:
            return "too_long";
        case Status::HeaderFieldsTooLarge:
            return "too_large";
        case Status::TooManyRequests:
        case Status::Unavailable:
            return "busy";
        default:
            return "failed";
    }
}

}  // namespace

Response RenderPage(std::string_view name, std::string_view language, PageValues values) {
    // For "eula" in "en" this takes the fragment eula_en.html and the title stored as
    // "title.eula".
    return Render(fmt::format("{}_{}", name, language), language, Text(language, fmt::format("title.{}", name)),
                  values);
}

Response WithScript(Response page, std::string_view name) {
    const std::string& script = LoadFile(fmt::format("Server/pages/{}.js", name));
    page.body = ReplaceAll(page.body, "</body>", "<script>" + script + "</script>\n</body>");
    for (auto& [header, value] : page.headers) {
        if (header != "Content-Security-Policy") continue;
        // The policy would otherwise block the script. The text searched for must match what
        // ContentSecurityPolicy writes; if the two differ, nothing is replaced and the script does
        // not run.
        value = ReplaceAll(value, "default-src 'none'; ",
                           fmt::format("default-src 'none'; script-src 'sha256-{}'; ", EncodeBase64(Sha256(script))));
    }
    return page;
}

std::string PageLanguage(std::string_view acceptLanguage) {
    std::string best = "en";
    int bestWeight = 0;
    for (const std::string& entry : Split(acceptLanguage, ",", EmptyPieces::Drop)) {
        const std::vector<std::string> parts = Split(entry, ";");
        const std::string tag = ToLower(Trim(parts.front()));
        // Only the primary part counts, so "en-GB" is matched as "en"; a tag without a hyphen is
        // taken whole.
        const std::string primary = tag.substr(0, tag.find('-'));
        int weight = kFullWeight;
        for (size_t i = 1; i < parts.size(); ++i) {
            // Parameter names are case-blind: "Q=0.5" weighs as "q=0.5".
            const std::string parameter = ToLower(Trim(parts[i]));
            if (parameter.starts_with("q=")) weight = Weight(parameter.substr(2));
        }
        const bool ours = std::ranges::find(kLanguageCodes, primary) != kLanguageCodes.end();
        // Strictly greater, so the first named of two equal weights wins and a weight of 0 is
        // never chosen. English remains when nothing matches.
        if (ours && weight > bestWeight) {
            best = primary;
            bestWeight = weight;
        }
    }
    return best;
}

Response RenderPageFor(const Request& request, std::string_view name, PageValues values) {
    Response page = RenderPage(name, PageLanguage(request.acceptLanguage), values);
    // Tells caches that the language depends on this header, so that one reader's page is not
    // served to readers of another language.
    page.vary = "Accept-Language";
    return page;
}

bool WantsPage(const Request& request) {
    // Comes first, so that an API path gets JSON even when the Accept header names text/html.
    if (request.path.starts_with("/api/")) return false;
    return request.path == "/" || request.path == "/vintaro" || request.path.starts_with("/vintaro/") ||
           Contains(ToLower(request.accept), "text/html");
}

Response AsPage(const Request& request, Response answer) {
    if (static_cast<int>(answer.status) < 400 || answer.contentType != "application/json" || !WantsPage(request)) {
        return answer;
    }
    try {
        const std::string language = PageLanguage(request.acceptLanguage);
        const std::string_view key = ErrorKey(answer.status);
        const std::string heading = Text(language, fmt::format("error.{}.title", key));
        Response page = Render(fmt::format("error_{}", language), language, heading,
                               {{"heading", heading}, {"text", Text(language, fmt::format("error.{}.text", key))}});
        // Render sets Ok, so the status of the error has to be put back.
        page.status = answer.status;
        // The same address answers an API client in JSON.
        page.vary = "Accept, Accept-Language";
        return page;
    } catch (const std::exception&) {
        // A page that cannot be made, for example because a file is missing, must not hide the
        // error itself, so the JSON answer goes out unchanged.
        return answer;
    }
}

std::string LinkAddress(const Request& request, const Site& site) {
    // The configured public address wins, then the address that the request carries, then the
    // site's own.
    if (!site.publicAddress.empty()) return site.publicAddress;
    return request.serverAddress.empty() ? site.address : request.serverAddress;
}

std::string PageAddress(const Request& request, const Site& site) {
    // A forwarded origin counts only while no public address is configured.
    if (site.publicAddress.empty() && !request.forwardedOrigin.empty()) return request.forwardedOrigin;
    return LinkAddress(request, site);
}

std::string PageText(const Request& request, std::string_view name) {
    return Text(PageLanguage(request.acceptLanguage), name);
}

std::string SeededText(const Request& request, std::string_view name, const std::string& stored) {
    const std::string language = PageLanguage(request.acceptLanguage);
    if (language == "en") return stored;
    const Json& english = LoadTexts("en");
    // Translates only while the stored text still equals the English one under this name. A text
    // that was changed since, or a name that the English table lacks, is returned as stored.
    if (!english[name].IsString() || english[name].Text() != stored) return stored;
    return PageText(request, name);
}

}  // namespace vintaro::localserver
