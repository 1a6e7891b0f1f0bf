// The server's web pages, made from the fragments in assets/Server/pages.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "localserver/http/message.h"

namespace vintaro::localserver {

/// Each pair fills the placeholder {{NAME}}, as plain text.
using PageValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;

Response RenderPage(std::string_view name, PageValues values = {}, std::string_view language = "en");

/// The language of ours that an Accept-Language header weighs highest ("de-AT;q=0.9, en;q=0.5" gives "de"), and
/// English when it names none of them.
std::string PageLanguage(std::string_view acceptLanguage);

/// A page that comes in every language (the fragments NAME_LANGUAGE), in the one that the browser prefers.
Response RenderPageFor(const Request& request, std::string_view name, PageValues values = {});

/// A short text that a page or a mail is filled with, from texts_LANGUAGE.json.
std::string PageText(const Request& request, std::string_view name);

/// The server's own words under `name` in the request's language, while `stored` is still what it wrote there in
/// English; anything else was written by someone and stays as it is.
std::string SeededText(const Request& request, std::string_view name, const std::string& stored);

}  // namespace vintaro::localserver
