#include "Html.h"

namespace vorlix::server {

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlPage(const std::string& title, const std::string& body) {
  return R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)" +
         HtmlEscape(title) + R"( · Vorlix</title>
<style>
*{box-sizing:border-box}
body{margin:0;min-height:100vh;font:16px/1.45 system-ui,"Segoe UI",Roboto,sans-serif;color:#1d2433;
background:linear-gradient(160deg,#1b2a4a 0%,#3b2d6b 55%,#7a2e5c 100%);display:flex;flex-direction:column;align-items:center;padding:32px 16px}
header{color:#fff;text-align:center;margin-bottom:20px}
header .logo{font-size:34px;font-weight:800;letter-spacing:4px}
header .tag{opacity:.75;font-size:14px}
main{width:100%;max-width:760px}
.card{background:#fff;border-radius:14px;box-shadow:0 10px 30px rgba(0,0,0,.25);padding:24px 28px;margin-bottom:18px}
.row{display:flex;gap:18px;flex-wrap:wrap;align-items:flex-start}.row>.card{flex:1 1 300px}
h1{font-size:22px;margin:0 0 6px}h2{font-size:18px;margin:0 0 12px}
p{margin:6px 0 12px;color:#4a5368}
label{display:block;font-size:13px;font-weight:600;color:#4a5368;margin:10px 0 4px}
input,select{width:100%;padding:9px 11px;border:1px solid #c9cfdb;border-radius:8px;font:inherit;background:#fafbfd}
input[type=file]{padding:6px;background:#fff}
button{margin-top:16px;padding:10px 18px;border:0;border-radius:8px;font:inherit;font-weight:700;cursor:pointer;background:#e0584a;color:#fff}
button.secondary{background:#e6e9f0;color:#1d2433}
.code{font:700 28px/1.2 ui-monospace,monospace;letter-spacing:4px;text-align:center;padding:12px;background:#f3f0fa;border-radius:10px;margin:10px 0}
.note{font-size:13px;color:#6b7385}
.msg{padding:10px 14px;border-radius:8px;margin-bottom:14px;font-weight:600}
.msg.error{background:#fde8e6;color:#a3281b}.msg.ok{background:#e5f6ea;color:#1d6b34}
.actions{display:flex;gap:12px}
.who{display:flex;align-items:center;gap:10px}.who img{border-radius:50%}
</style></head><body>
<header><div class="logo">VORLIX</div><div class="tag">Sign in to the online board</div></header>
<main>
)" + body +
         R"(
</main></body></html>
)";
}

const std::vector<std::pair<std::string, std::string>>& CountryChoices() {
  static const std::vector<std::pair<std::string, std::string>> choices = {
      {"AR", "Argentina"},      {"AU", "Australia"},
      {"AT", "Austria"},        {"BD", "Bangladesh"},
      {"BE", "Belgium"},        {"BR", "Brazil"},
      {"CA", "Canada"},         {"CL", "Chile"},
      {"CN", "China"},          {"CO", "Colombia"},
      {"CZ", "Czechia"},        {"DK", "Denmark"},
      {"EG", "Egypt"},          {"FI", "Finland"},
      {"FR", "France"},         {"DE", "Germany"},
      {"GR", "Greece"},         {"HK", "Hong Kong"},
      {"HU", "Hungary"},        {"IN", "India"},
      {"ID", "Indonesia"},      {"IE", "Ireland"},
      {"IL", "Israel"},         {"IT", "Italy"},
      {"JP", "Japan"},          {"KE", "Kenya"},
      {"KR", "Korea"},          {"MY", "Malaysia"},
      {"MX", "Mexico"},         {"MA", "Morocco"},
      {"NL", "Netherlands"},    {"NZ", "New Zealand"},
      {"NG", "Nigeria"},        {"NO", "Norway"},
      {"PK", "Pakistan"},       {"PE", "Peru"},
      {"PH", "Philippines"},    {"PL", "Poland"},
      {"PT", "Portugal"},       {"RO", "Romania"},
      {"RU", "Russia"},         {"SA", "Saudi Arabia"},
      {"SG", "Singapore"},      {"ZA", "South Africa"},
      {"ES", "Spain"},          {"SE", "Sweden"},
      {"CH", "Switzerland"},    {"TW", "Taiwan"},
      {"TH", "Thailand"},       {"TR", "Türkiye"},
      {"UA", "Ukraine"},        {"AE", "United Arab Emirates"},
      {"GB", "United Kingdom"}, {"US", "United States"},
      {"VN", "Vietnam"},
  };
  return choices;
}

}  // namespace vorlix::server
