// The real HTTP client: libcurl's multi interface, driven from Poll() on the main thread.
#include <curl/curl.h>
#include <fmt/core.h>

#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace vorlix {
namespace {

// Runs each request as a Transfer held in transfers_ from Start until Poll delivers it or it is
// cancelled. Start only prepares a transfer; network progress and callbacks happen inside Poll, so
// nothing moves unless Poll is called regularly. A cancelled request never calls back. The members
// have no lock, so calls must stay on one thread.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(Log& log, HttpClientOptions options)
      : log_(log), options_(options), multi_(curl_multi_init()) {}
  ~CurlHttpClient() override;

  RequestId PostForm(const void* owner, std::string url, FormFields fields, Callback done) override {
    return Start(owner, RequestKind::Form, std::move(url), EncodeForm(fields), std::move(done), {});
  }
  RequestId GetText(const void* owner, std::string url, Callback done) override {
    return Start(owner, RequestKind::Text, std::move(url), {}, std::move(done), {});
  }
  RequestId PostFormWithHeaders(const void* owner, std::string url, FormFields fields, HttpHeaders headers,
                                Callback done) override {
    return Start(owner, RequestKind::Form, std::move(url), EncodeForm(fields), std::move(done), {},
                 std::move(headers));
  }
  RequestId GetTextWithHeaders(const void* owner, std::string url, HttpHeaders headers,
                               Callback done) override {
    // Headers carry credentials: never to a local file, only over http(s).
    if (url.rfind("file:", 0) == 0) url = "unsupported:" + url;
    return Start(owner, RequestKind::Text, std::move(url), {}, std::move(done), {}, std::move(headers));
  }
  RequestId GetImage(const void* owner, std::string url, ImageCallback done) override {
    return Start(owner, RequestKind::Image, std::move(url), {}, {}, std::move(done));
  }
  void CancelOwner(const void* owner) override;
  void Cancel(RequestId id) override;
  void Poll() override;
  int Pending() const override { return static_cast<int>(transfers_.size()); }

 private:
  // libcurl keeps raw pointers into this object (the private pointer, write target, error buffer
  // and post body), so it must stay at one address until Release. That is why the map holds it by
  // unique_ptr.
  struct Transfer {
    RequestId id = 0;
    const void* owner = nullptr;
    RequestKind kind = RequestKind::Text;
    std::string logUrl;
    bool isFile = false;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    HttpHeaders extra;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    bool finished = false;
    CURLcode result = CURLE_OK;
    long status = 0;
    // Non-empty when the request was turned down before it could run; TransportError reports it
    // ahead of anything else.
    std::string refusal;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Callback textDone;
    ImageCallback imageDone;
  };

  RequestId Start(const void* owner, RequestKind kind, std::string url, std::string postBody,
                  Callback textDone, ImageCallback imageDone, HttpHeaders extra = {});
  bool Configure(Transfer& t, const std::string& url);
  void Release(Transfer& t);
  void Deliver(Transfer& t);
  std::string TransportError(const Transfer& t) const;

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

  Log& log_;
  HttpClientOptions options_;
  CURLM* multi_;
  RequestId nextId_ = 1;
  bool polling_ = false;
  // Ordered by id, so requests that finish in the same Poll are delivered in the order they were
  // started.
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

// Outstanding requests end without a callback. The easy handles have to leave the multi handle
// before it is cleaned up.
CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, t] : transfers_) Release(*t);
  curl_multi_cleanup(multi_);
}

RequestId CurlHttpClient::Start(const void* owner, RequestKind kind, std::string url, std::string postBody,
                                Callback textDone, ImageCallback imageDone, HttpHeaders extra) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->owner = owner;
  t->kind = kind;
  t->logUrl = UrlForLog(url);
  t->postBody = std::move(postBody);
  t->cap = kind == RequestKind::Image ? options_.maxImageBytes : options_.maxTextBytes;
  t->textDone = std::move(textDone);
  t->imageDone = std::move(imageDone);
  t->extra = std::move(extra);
  t->refusal = CheckRequestUrl(kind, url);
  if (t->refusal.empty()) t->refusal = CheckHeaders(t->extra);
  // Configure may fail halfway, so Release frees whatever it had created. A reason that Configure
  // set itself is kept over the general one.
  if (t->refusal.empty() && !Configure(*t, url)) {
    Release(*t);
    if (t->refusal.empty()) t->refusal = "could not start the transfer";
  }
  // A refused request is answered from the next Poll, like any other, so callers see one path.
  if (!t->refusal.empty()) t->finished = true;
  // Read before the move on the next line empties t.
  RequestId id = t->id;
  transfers_.emplace(id, std::move(t));
  return id;
}

bool CurlHttpClient::Configure(Transfer& t, const std::string& url) {
  t.easy = curl_easy_init();
  if (!t.easy || !multi_) return false;
  CURL* e = t.easy;
  // Remembered for Deliver, because a file read ends without an HTTP status.
  t.isFile = url.size() >= 7 && curl_strnequal(url.c_str(), "file://", 7);
  const char* protocols = t.kind == RequestKind::Text ? "http,https,file" : "http,https";
  // These options are checked, unlike those below, because a libcurl that lacks them would run the
  // request with no scheme limit. Only text requests may read file URLs, and a redirect may lead
  // only to http or https.
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  if (!ok) {
    t.refusal = "this build of libcurl cannot restrict URL schemes; request refused";
    return false;
  }
  // Lets Poll find its way back from a finished easy handle to this Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // Helps only when the size is known from the server; OnBody counts the bytes that really arrive.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Vorlix/" VORLIX_VERSION);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlHttpClient::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  if (t.kind == RequestKind::Form) {
    // libcurl labels POSTFIELDS as application/x-www-form-urlencoded; "Expect:" stops the 100-continue wait.
    t.headers = curl_slist_append(t.headers, "Expect:");
    // libcurl does not copy this data, so postBody must stay unchanged until the transfer ends.
    // The explicit size below spares libcurl from looking for a terminating zero.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
  }
  for (const auto& [name, value] : t.extra)
    t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
  // The list is not copied either; it is freed in Release, after the easy handle.
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  return curl_multi_add_handle(multi_, e) == CURLM_OK;
}

// May run twice on one transfer, for example from Poll when it finishes and again from Cancel
// before it is delivered; the cleared pointers make the second call harmless.
void CurlHttpClient::Release(Transfer& t) {
  if (t.easy) {
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  curl_slist_free_all(t.headers);
  t.headers = nullptr;
}

std::size_t CurlHttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::size_t bytes = size * count;
  // A body of exactly cap bytes is accepted. With a cap of 100 and 90 bytes held, a chunk of 20 is
  // dropped whole and overCap is set, so that TransportError can name the limit rather than a
  // plain write error.
  if (t.body.size() + bytes > t.cap) {
    t.overCap = true;
    return 0;  // any short count makes libcurl stop the transfer
  }
  t.body.append(data, bytes);
  return bytes;
}

// No callbacks are made for the removed requests. It may be called from inside a callback, since
// Poll looks each id up again before delivering it.
void CurlHttpClient::CancelOwner(const void* owner) {
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second->owner == owner) {
      Release(*it->second);
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
}

// An id that is unknown or already delivered is ignored.
void CurlHttpClient::Cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Release(*it->second);
  transfers_.erase(it);
}

void CurlHttpClient::Poll() {
  if (polling_) return;  // a callback calling Poll again gets nothing new
  polling_ = true;
  int running = 0;
  // Does the work that is ready now and returns without waiting for the network.
  if (multi_) curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* msg = multi_ ? curl_multi_info_read(multi_, &left) : nullptr) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    auto& t = *reinterpret_cast<Transfer*>(priv);
    // The result and status must be taken before Release, because msg and the easy handle are gone
    // after it.
    t.result = msg->data.result;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
    t.finished = true;
    Release(t);
  }
  // The ids are collected first because callbacks may start or cancel requests and so change
  // transfers_. A request that is refused at once inside a callback is not in this list and waits
  // for the next Poll.
  std::vector<RequestId> done;
  for (auto& [id, t] : transfers_)
    if (t->finished) done.push_back(id);
  for (RequestId id : done) {
    // An earlier callback may have cancelled this one.
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;
    // Taken out of the map before its callback runs, so a callback that cancels its own request or
    // owner cannot destroy the Transfer in use. Pending no longer counts it by then.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    Deliver(*t);
  }
  polling_ = false;
}

// Goes from the most specific cause to the least: refusal, size limit, then libcurl's own code
// with the detail from errorBuffer. An empty result means the transfer itself worked, whatever the
// HTTP status.
std::string CurlHttpClient::TransportError(const Transfer& t) const {
  if (!t.refusal.empty()) return t.refusal;
  if (t.overCap || t.result == CURLE_FILESIZE_EXCEEDED)
    return fmt::format("response body is larger than the {} byte limit; transfer stopped", t.cap);
  if (t.result == CURLE_OK) return {};
  std::string text = curl_easy_strerror(t.result);
  if (t.errorBuffer[0] != '\0') text += fmt::format(" ({})", t.errorBuffer);
  return text;
}

// Logs the outcome and calls the one callback that fits the kind. An HTTP status such as 404 is
// not a transport error: it is logged as a warning, and a text or form caller still gets the
// status and the body.
void CurlHttpClient::Deliver(Transfer& t) {
  const char* method = t.kind == RequestKind::Form ? "POST" : "GET";
  std::string error = TransportError(t);
  if (!error.empty()) t.body.clear();  // a cut-off body is no answer
  // A local file read has no status line; a successful one stands for 200.
  int status = static_cast<int>(t.isFile && error.empty() && t.status == 0 ? 200 : t.status);
  if (!error.empty())
    log_.Warn("http: {} {} failed: {}", method, t.logUrl, error);
  else if (status >= 400)
    log_.Warn("http: {} {} answered HTTP {}", method, t.logUrl, status);
  else
    log_.Debug("http: {} {} answered HTTP {} with {} bytes", method, t.logUrl, status, t.body.size());

  if (t.kind != RequestKind::Image) {
    HttpResponse response{status, std::move(t.body), std::move(error)};
    if (t.textDone) t.textDone(response);
    return;
  }
  // Worked out before error is moved away on the next line. It limits the warning below to good
  // answers whose image could not be used, since other failures were logged above.
  bool answered = error.empty() && status >= 200 && status < 300;
  ImageResponse response = ToImageResponse(status, std::move(error), t.body);
  if (answered && !response.Ok())
    log_.Warn("http: GET {} gave no usable image: {}", t.logUrl, response.error);
  if (t.imageDone) t.imageDone(response);
}

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(Log& log, HttpClientOptions options) {
  // libcurl's global setup must be done before its first handle is made; call_once also makes
  // other threads wait until it is complete.
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return std::make_unique<CurlHttpClient>(log, options);
}

}  // namespace vorlix
