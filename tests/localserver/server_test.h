// What the server's tests share: a running server, and callers that speak to it as one player each.
#pragma once

#include <string>
#include <string_view>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "support/log_capture.h"
#include "support/test_server.h"

namespace vintaro::test {

/// JSON written with single quotes, which spares the tests their escapes.
inline Json J(std::string_view text) {
    return Json::Parse(ReplaceAll(text, "'", "\""));
}

template <typename First, typename... Rest>
Json J(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
    return J(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
}

/// One member of each item of a list, as JSON text for all but strings.
inline std::vector<std::string> Column(const Json& list, std::string_view member) {
    std::vector<std::string> values;
    for (const Json& item : list.Items()) {
        values.push_back(item[member].IsString() ? item[member].Text() : item[member].Dump());
    }
    return values;
}

struct Caller {
    const TestServer* server = nullptr;
    TestLogin login;
    std::string installationId;
    /// What its requests send as Accept-Language; nothing when empty.
    std::string language;

    ServerAnswer Send(std::string_view method, std::string path, const Json& body = {}) const {
        if (!installationId.empty()) path += (Contains(path, "?") ? "&" : "?") + ("installation_id=" + installationId);
        return server->Send(method, path, body, login.accessToken, language);
    }
    ServerAnswer Get(const std::string& path) const { return Send("GET", path); }
    ServerAnswer Post(const std::string& path, const Json& body = Json::Object()) const {
        return Send("POST", path, body);
    }
};

class ServerTest : public testing::Test {
protected:
    Caller Device(const std::string& username, std::string_view deviceId) {
        return {&server, server.LogIn(username, deviceId)};
    }

    Caller Account(const std::string& username) {
        server.CreateAccount(username);
        return Device(username, "phone");
    }

    /// The installation id is the name.
    Caller Anonymous(const std::string& name) {
        EXPECT_TRUE(nobody.Post("/anonymous/register", J("{{'installation_id':'{0}','short_name':'{0}'}}", name)).Ok());
        return {&server, {}, name};
    }

    LogCapture log;
    TestServer server;
    const Caller nobody{&server};
};

/// The status and the plain detail of a refusal.
MATCHER_P2(IsRefused, status, detail, "") {
    *result_listener << arg.status << ' ' << arg.body;
    return arg.status == status && arg.json["detail"].Text() == detail;
}

}  // namespace vintaro::test
