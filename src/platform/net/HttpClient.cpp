/*
 * Holds the rules for what a request may send and how its result is reported. CheckRequestUrl and
 * CheckHeaders return an empty string for acceptance and a reason for refusal, so callers test for
 * emptiness. EncodeForm builds a POST body, ToImageResponse folds transport, status and decode
 * failures into one error text, and UrlForLog shortens a URL for logging. The functions share no
 * state and can be called in any order.
 */
#include "platform/net/HttpClient.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>

namespace vorlix {
namespace {

bool IsFormSafe(unsigned char c) {
  return std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_';
}

void AppendEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Works on bytes, so a character of several UTF-8 bytes becomes several escapes: C3 A9 gives
  // %C3%A9. The unsigned type keeps c >> 4 within 0 to 15 for bytes above 0x7F.
  for (unsigned char c : text) {
    if (IsFormSafe(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}

const char* KindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::Form:
      return "form POST";
    case RequestKind::Text:
      return "text GET";
    case RequestKind::Image:
      return "image GET";
  }
  return "request";
}

}  // namespace

std::string EncodeForm(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // After the first field body holds at least its '=', so this test separates correctly even
    // when names and values are empty. Fields (a b, 1&2) and (c, empty) give a+b=1%262&c=.
    if (!body.empty()) body += '&';
    AppendEncoded(body, name);
    body += '=';
    AppendEncoded(body, value);
  }
  return body;
}

std::string CheckRequestUrl(RequestKind kind, std::string_view url) {
  if (url.empty()) return fmt::format("refused {}: the URL is empty", KindName(kind));
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
    return fmt::format("refused {}: the URL contains spaces or control characters", KindName(kind));
  std::size_t sep = url.find("://");
  // Without :// the scheme becomes empty and fails the wellFormed test, so the function returns
  // before sep + 3 is computed from npos.
  std::string scheme(url.substr(0, sep == std::string_view::npos ? 0 : sep));
  bool wellFormed = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                    std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                      return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                    });
  bool allowFile = kind == RequestKind::Text;
  const char* allowed = allowFile ? "http://, https:// and file://" : "http:// and https://";
  if (!wellFormed)
    return fmt::format("refused {}: the URL does not start with a scheme; only {} are allowed",
                       KindName(kind), allowed);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  bool ok = scheme == "http" || scheme == "https" || (allowFile && scheme == "file");
  if (!ok)
    return fmt::format("refused {}: URL scheme \"{}\" is not allowed; only {} are", KindName(kind), scheme,
                       allowed);
  if (sep + 3 >= url.size())
    return fmt::format("refused {}: the URL has nothing after its scheme", KindName(kind));
  return {};
}

ImageResponse ToImageResponse(int status, std::string error, std::string_view body) {
  ImageResponse response{status, std::move(error), {}};
  // A transport error is kept as it came; the status is judged only when there is none, and the
  // body is decoded only if both are fine.
  if (response.error.empty() && (status < 200 || status >= 300))
    response.error = fmt::format("image request answered HTTP {}", status);
  if (response.error.empty()) DecodeImage(body, response.image, response.error);
  return response;
}

std::string UrlForLog(std::string_view url) {
  // When neither mark is found, both searches give npos and substr keeps the whole URL.
  url = url.substr(0, std::min(url.find('?'), url.find('#')));
  std::size_t sep = url.find("://");
  if (sep != std::string_view::npos) {
    std::size_t hostStart = sep + 3;
    std::size_t pathStart = std::min(url.find('/', hostStart), url.size());
    std::size_t at = url.substr(hostStart, pathStart - hostStart).rfind('@');
    if (at != std::string_view::npos) {
      std::string kept = std::string(url.substr(0, hostStart)) + std::string(url.substr(hostStart + at + 1));
      return UrlForLog(kept);
    }
  }
  // A URL from outside must not be able to forge log lines.
  std::string out;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F)
      out += fmt::format("%{:02X}", c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

std::string CheckHeaders(const HttpHeaders& headers) {
  auto bad = [](std::string_view text) {
    // The explicit length 3 is needed to include the NUL, where a plain literal would end.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
  };
  for (const auto& [name, value] : headers) {
    if (name.empty() || name.find(':') != std::string::npos || bad(name))
      return "a request header has an unusable name; request refused";
    if (bad(value)) return "a request header value holds a line break; request refused";
  }
  return {};
}

}  // namespace vorlix
