// The server's web pages, made from the fragments in assets/Server/pages.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "localserver/http/message.h"

namespace vintaro::localserver {

struct Site;

/// Each pair fills the placeholder {{NAME}}, as plain text.
using PageValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;

/// The fragment NAME_LANGUAGE in the layout, titled with the text "title.NAME" of that language. No page may be
/// framed, load anything or send a form to another site.
Response RenderPage(std::string_view name, std::string_view language, PageValues values = {});

/// The page with the script NAME.js of the pages folder, run inline and allowed by its digest alone.
Response WithScript(Response page, std::string_view name);

/// The language of ours that an Accept-Language header weighs highest ("de-AT;q=0.9, en;q=0.5" gives "de"), and
/// English when it names none of them.
std::string PageLanguage(std::string_view acceptLanguage);

/// A page that comes in every language, in the one that the browser prefers.
Response RenderPageFor(const Request& request, std::string_view name, PageValues values = {});

/// Whether the request comes from a browser that opens a page: at a page's path, or asking for HTML outside the API.
bool WantsPage(const Request& request);

/// A refusal in JSON as a page that says it in the reader's language, for a request that wants a page; any other
/// answer as it is. Never throws, so that the HTTP layer may ask it too.
Response AsPage(const Request& request, Response answer);

/// The server's address in a mail's link: its public address where its operator named one, else its own that the
/// request's connection reached, which a server listening on every address cannot name by itself. Never the request's
/// Host or what a proxy forwards, which anyone can write.
std::string LinkAddress(const Request& request, const Site& site);

/// Where a page sends the reader, as "SCHEME://HOST": the public address where one was named, else where the trusted
/// proxy that the request came by says the request was sent, or else the server's own address (LinkAddress).
std::string PageAddress(const Request& request, const Site& site);

/// A short text that a page or a mail is filled with, from texts_LANGUAGE.json.
std::string PageText(const Request& request, std::string_view name);

/// The server's own words under `name` in the request's language, while `stored` is still what it wrote there in
/// English; anything else was written by someone and stays as it is.
std::string SeededText(const Request& request, std::string_view name, const std::string& stored);

}  // namespace vintaro::localserver
