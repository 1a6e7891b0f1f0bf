// The server's web pages, made from the fragments in assets/Server/pages.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "localserver/http/message.h"

namespace vintaro::localserver {

/// Each pair fills the placeholder {{NAME}}, as plain text.
using PageValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;

Response RenderPage(std::string_view name, PageValues values = {}, std::string_view language = "en");

}  // namespace vintaro::localserver
