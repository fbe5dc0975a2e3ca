#pragma once
// Web requests of the game: form POSTs to the backend, GETs of text and of images. Everything happens on the
// main thread: starting a request never blocks, Poll() (once per frame) drives the transfers and calls the
// completions, and a request belongs to the object that started it, which cancels them when it goes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

namespace vorlix {

class Log;

/// Identifies one request for Cancel; never 0 for a started request.
using RequestId = std::uint64_t;

/// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Extra request headers (name, value), sent in order; a name or value holding CR or LF refuses the request.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// The answer to a text request or a form POST.
struct HttpResponse {
  int status = 0;     // HTTP status code; 0 when no response arrived
  std::string body;   // response body as received (UTF-8 text from our backend)
  std::string error;  // why the transfer failed; empty when a response arrived

  /// True when a response arrived and its status is 2xx.
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

/// The answer to an image request.
struct ImageResponse {
  int status = 0;     // HTTP status code; 0 when no response arrived
  std::string error;  // why there is no image (transport, HTTP status or decode); empty on success
  Image image;        // the decoded picture; empty unless Ok()

  /// True when the picture arrived and decoded.
  bool Ok() const { return error.empty() && !image.Empty(); }
};

/// What a request does, which also decides the URL schemes it may use.
enum class RequestKind { Form, Text, Image };

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  using ImageCallback = std::function<void(const ImageResponse&)>;

  virtual ~HttpClient() = default;

  /// Starts a POST of `fields` (application/x-www-form-urlencoded, UTF-8, in order) to an http(s) `url`.
  /// `done` is called from a later Poll(), never from inside this call.
  virtual RequestId PostForm(const void* owner, std::string url, FormFields fields, Callback done) = 0;
  /// Starts a GET of `url` (http, https or file) whose body is returned as text; `done` is called from
  /// Poll().
  virtual RequestId GetText(const void* owner, std::string url, Callback done) = 0;
  /// PostForm with `headers` added (an Authorization header, say); `done` is called from Poll().
  virtual RequestId PostFormWithHeaders(const void* owner, std::string url, FormFields fields,
                                        HttpHeaders headers, Callback done) = 0;
  /// GetText of an http(s) `url` with `headers` added; `done` is called from Poll().
  virtual RequestId GetTextWithHeaders(const void* owner, std::string url, HttpHeaders headers,
                                       Callback done) = 0;
  /// Starts a GET of an http(s) `url` whose body is decoded as PNG or JPEG; `done` is called from Poll().
  virtual RequestId GetImage(const void* owner, std::string url, ImageCallback done) = 0;
  /// Drops every request started by `owner`; their callbacks are never called. Safe inside a callback.
  virtual void CancelOwner(const void* owner) = 0;
  /// Drops one request; its callback is never called. Unknown or finished ids are ignored.
  virtual void Cancel(RequestId id) = 0;
  /// Drives the transfers and calls the callbacks of the requests that finished; call once per frame.
  /// Callbacks may start and cancel requests, but must not destroy the client.
  virtual void Poll() = 0;
  /// Requests started and neither delivered nor cancelled yet.
  virtual int Pending() const = 0;
};

/// Limits of the real client.
struct HttpClientOptions {
  long connectTimeoutMs = 10000;                  // to establish the connection
  long totalTimeoutMs = 30000;                    // for the whole transfer
  std::size_t maxTextBytes = 4u * 1024u * 1024u;  // body cap of text and form answers
  std::size_t maxImageBytes = kMaxImageBytes;     // body cap of image downloads
};

/// The real client on libcurl's multi interface, with TLS certificate checks; failures go to `log`.
std::unique_ptr<HttpClient> MakeCurlHttpClient(Log& log, HttpClientOptions options = {});

/// Encodes `fields` as an application/x-www-form-urlencoded body (UTF-8 bytes percent-encoded, space as '+').
std::string EncodeForm(const FormFields& fields);
/// Empty when a request of `kind` may fetch `url`, otherwise the reason it is refused.
std::string CheckRequestUrl(RequestKind kind, std::string_view url);
/// Turns a finished image download into its answer: keeps a transport error, refuses a non-2xx status,
/// otherwise decodes `body`.
ImageResponse ToImageResponse(int status, std::string error, std::string_view body);
/// Empty when `headers` may be sent, otherwise the reason they are refused (CR, LF or NUL, an empty name).
std::string CheckHeaders(const HttpHeaders& headers);
/// `url` without its query, fragment and user info, control characters escaped: fit for the log.
std::string UrlForLog(std::string_view url);

}  // namespace vorlix
