#pragma once
// Small pieces of the server's HTML pages.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix::server {

std::string HtmlEscape(std::string_view text);
/// A whole page in the server's look: a centred card under the game's name.
std::string HtmlPage(const std::string& title, const std::string& body);
/// Country codes and English names offered when an account is created.
const std::vector<std::pair<std::string, std::string>>& CountryChoices();

}  // namespace vorlix::server
