#pragma once
// The request handlers of the server, one group per file.
#include <string>

#include "Backend.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace vorlix::server {

constexpr size_t kMaxFormBody = 64 * 1024;

/// Answers 400 (or another status) with a one-line plain-text reason.
void Refuse(httplib::Response& res, int status, const std::string& reason);
/// The player whose access token the request carries ("Authorization: Bearer ..."), or "".
std::string BearerPlayer(Backend& backend, const httplib::Request& req);

void HandleProtocol(Backend& backend, const httplib::Request& req, httplib::Response& res);
void HandleDeviceAuthorization(Backend& backend, const httplib::Request& req, httplib::Response& res);
void HandleToken(Backend& backend, const httplib::Request& req, httplib::Response& res);
void HandleMe(Backend& backend, const httplib::Request& req, httplib::Response& res);

void HandleDevicePage(Backend& backend, const httplib::Request& req, httplib::Response& res);
void HandleDeviceLogin(Backend& backend, const httplib::Request& req, httplib::Response& res);
void HandleDeviceSignup(Backend& backend, const httplib::Request& req, httplib::Response& res);
void HandleDeviceDecision(Backend& backend, const httplib::Request& req, httplib::Response& res);

/// "abcd-efgh", "ABCDEFGH" and "abcd efgh" all become "ABCD-EFGH"; "" when it is no user code.
std::string NormalizeUserCode(const std::string& text);
/// Approves or denies a pending, unexpired device code for the player; false when there is no such code.
bool DecideDeviceCode(Backend& backend, const std::string& userCode, const std::string& playerId,
                      bool approve);
/// Checks a new player's name (1..24 characters, no control characters); "" when fine, else the reason.
std::string NameProblem(const std::string& name);

}  // namespace vorlix::server
