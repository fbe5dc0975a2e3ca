#pragma once
// The scripted twin of the HTTP client for tests of game code: it records every request and answers them
// from responses the test queued, matched by URL prefix, when Poll() runs. Nothing leaves the process.
#include <deque>
#include <map>
#include <memory>

#include "platform/net/HttpClient.h"

namespace vorlix {

/// One request as the game made it.
struct RecordedRequest {
  RequestId id = 0;
  const void* owner = nullptr;
  RequestKind kind = RequestKind::Text;
  std::string method;  // "POST" or "GET"
  std::string url;
  FormFields fields;    // in the order sent; empty for GETs
  HttpHeaders headers;  // the extra headers sent

  /// The value of form field `name`, or nullptr when the request did not send it.
  const std::string* Field(std::string_view name) const;
};

/// A queued answer. For image requests `body` holds the encoded picture, decoded as the real client does.
struct ScriptedResponse {
  int status = 200;
  std::string body;
  std::string error;  // non-empty stands for a transport failure (status is then reported as given)
};

class HeadlessHttpClient final : public HttpClient {
 public:
  RequestId PostForm(const void* owner, std::string url, FormFields fields, Callback done) override;
  RequestId GetText(const void* owner, std::string url, Callback done) override;
  RequestId GetImage(const void* owner, std::string url, ImageCallback done) override;
  RequestId PostFormWithHeaders(const void* owner, std::string url, FormFields fields, HttpHeaders headers,
                                Callback done) override;
  RequestId GetTextWithHeaders(const void* owner, std::string url, HttpHeaders headers,
                               Callback done) override;
  void CancelOwner(const void* owner) override;
  void Cancel(RequestId id) override;
  /// Answers every pending request for which a scripted response is queued; the rest keep waiting.
  void Poll() override;
  int Pending() const override { return static_cast<int>(pending_.size()); }

  /// Queues `response` for the next request whose URL starts with `urlPrefix`; each answers one request.
  void Queue(std::string urlPrefix, ScriptedResponse response);
  /// Queues a transport failure with `error` for the next request whose URL starts with `urlPrefix`.
  void QueueFailure(std::string urlPrefix, std::string error);
  /// Every request made so far, cancelled ones included, in the order made.
  const std::vector<RecordedRequest>& Requests() const { return requests_; }
  /// The requests made to URLs starting with `urlPrefix`, in the order made.
  std::vector<RecordedRequest> RequestsTo(std::string_view urlPrefix) const;
  /// Scripted responses not used yet.
  int QueuedResponses() const { return static_cast<int>(script_.size()); }

 private:
  struct Waiting {
    std::string refusal;
    Callback textDone;
    ImageCallback imageDone;
  };

  RequestId Record(const void* owner, RequestKind kind, std::string url, FormFields fields, Waiting waiting,
                   HttpHeaders headers = {});

  RequestId nextId_ = 1;
  bool polling_ = false;
  std::vector<RecordedRequest> requests_;
  std::map<RequestId, Waiting> pending_;
  std::deque<std::pair<std::string, ScriptedResponse>> script_;
};

/// A fresh scripted client.
std::unique_ptr<HeadlessHttpClient> MakeHeadlessHttpClient();

}  // namespace vorlix
