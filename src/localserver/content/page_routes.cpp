// The web pages that the game links to.
#include <fmt/core.h>

#include "base/language.h"
#include "base/text.h"
#include "localserver/content/pages.h"
#include "localserver/router.h"
#include "localserver/routes.h"

namespace vintaro::localserver {
namespace {

/// A server whose database was found damaged answers, but can no longer be trusted with what it is given.
Response Health(const Outside& call) {
    if (call.site.damage != nullptr && call.site.damage->Noted()) {
        return Response::Of(Json::Object({{"status", "database damaged"}}), Status::InternalError);
    }
    return Response::Done();
}

Response Home(const Outside& call) {
    return RenderPageFor(call.request, "home");
}

Response Share(const Outside& call) {
    const std::string link = PageAddress(call.request, call.site) + call.request.target;
    // The page shows the link between the single quotes of a shell command, which it must not be able to close.
    return RenderPageFor(call.request, "share", {{"link", ReplaceAll(link, "'", "%27")}});
}

Response Legal(const Outside& call) {
    for (const std::string_view document : {"eula", "privacy"}) {
        for (const std::string_view language : kLanguageCodes) {
            if (call.arguments[0] == fmt::format("{}_{}.html", document, language)) {
                return RenderPage(document, language);
            }
        }
    }
    throw Refusal(Status::NotFound, "Not found");
}

}  // namespace

void AddPageRoutes(Router& router) {
    // Answered without waiting for anything, so that a busy server does not look offline.
    router.Add("GET", "/health", Health, Lane::Immediate, 0);
    router.Add("GET", "/", Home, Lane::Ordinary);
    router.Add("GET", "/vintaro", Home, Lane::Ordinary);
    router.Add("GET", "/vintaro/play/current", Share, Lane::Ordinary);
    router.Add("GET", "/vintaro/legal/*", Legal, Lane::Ordinary);
}

}  // namespace vintaro::localserver
