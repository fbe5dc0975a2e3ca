/*
 * Answers HTTP requests from a script held in memory. The request methods hand their arguments to
 * Record, which keeps a lasting copy in requests_ and puts the callback in pending_. Poll then
 * pairs pending entries with scripted responses by URL prefix and runs the callbacks. Ids start at
 * 1 and requests_ only grows, so the request with id n sits at index n - 1; Poll and CancelOwner
 * both rely on that.
 */
#include "platform/net/HeadlessHttpClient.h"

#include <algorithm>

namespace vorlix {

// When a name is repeated, the first field wins. The result points into fields, so changing that
// vector can invalidate it.
const std::string* RecordedRequest::Field(std::string_view name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

RequestId HeadlessHttpClient::PostForm(const void* owner, std::string url, FormFields fields, Callback done) {
  return Record(owner, RequestKind::Form, std::move(url), std::move(fields),
                Waiting{{}, std::move(done), {}});
}

RequestId HeadlessHttpClient::GetText(const void* owner, std::string url, Callback done) {
  return Record(owner, RequestKind::Text, std::move(url), {}, Waiting{{}, std::move(done), {}});
}

RequestId HeadlessHttpClient::PostFormWithHeaders(const void* owner, std::string url, FormFields fields,
                                                  HttpHeaders headers, Callback done) {
  return Record(owner, RequestKind::Form, std::move(url), std::move(fields), Waiting{{}, std::move(done), {}},
                std::move(headers));
}

RequestId HeadlessHttpClient::GetTextWithHeaders(const void* owner, std::string url, HttpHeaders headers,
                                                 Callback done) {
  if (url.rfind("file:", 0) == 0) url = "unsupported:" + url;
  return Record(owner, RequestKind::Text, std::move(url), {}, Waiting{{}, std::move(done), {}},
                std::move(headers));
}

RequestId HeadlessHttpClient::GetImage(const void* owner, std::string url, ImageCallback done) {
  return Record(owner, RequestKind::Image, std::move(url), {}, Waiting{{}, {}, std::move(done)});
}

RequestId HeadlessHttpClient::Record(const void* owner, RequestKind kind, std::string url, FormFields fields,
                                     Waiting waiting, HttpHeaders headers) {
  RequestId id = nextId_++;
  // Refuse exactly what the real client refuses, so game code sees the same answers in tests.
  waiting.refusal = CheckRequestUrl(kind, url);
  // A URL refusal takes precedence over a header refusal. It is only stored here and delivered by
  // Poll, so the callback never runs inside the call that starts the request.
  if (waiting.refusal.empty()) waiting.refusal = CheckHeaders(headers);
  requests_.push_back(RecordedRequest{id, owner, kind, kind == RequestKind::Form ? "POST" : "GET",
                                      std::move(url), std::move(fields), std::move(headers)});
  pending_.emplace(id, std::move(waiting));
  return id;
}

void HeadlessHttpClient::CancelOwner(const void* owner) {
  // Pending entries carry no owner, so it is looked up in the record, which itself stays.
  std::erase_if(pending_, [&](const auto& entry) { return requests_[entry.first - 1].owner == owner; });
}

void HeadlessHttpClient::Cancel(RequestId id) {
  pending_.erase(id);
}

void HeadlessHttpClient::Queue(std::string urlPrefix, ScriptedResponse response) {
  script_.emplace_back(std::move(urlPrefix), std::move(response));
}

void HeadlessHttpClient::QueueFailure(std::string urlPrefix, std::string error) {
  Queue(std::move(urlPrefix), ScriptedResponse{0, {}, std::move(error)});
}

std::vector<RecordedRequest> HeadlessHttpClient::RequestsTo(std::string_view urlPrefix) const {
  std::vector<RecordedRequest> out;
  for (const auto& r : requests_)
    if (std::string_view(r.url).starts_with(urlPrefix)) out.push_back(r);
  return out;
}

void HeadlessHttpClient::Poll() {
  // A callback that calls Poll again returns here, so deliveries never nest.
  if (polling_) return;
  polling_ = true;
  // Requests made by the callbacks below wait for the next Poll, as they would on the network.
  std::vector<RequestId> ids;
  // The map is ordered by id, so older requests get first pick of the script.
  for (const auto& entry : pending_) ids.push_back(entry.first);
  for (RequestId id : ids) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;  // cancelled by an earlier callback
    const std::string& url = requests_[id - 1].url;
    ScriptedResponse answer;
    // A refused request is answered without using up a scripted response.
    if (!it->second.refusal.empty()) {
      answer = ScriptedResponse{0, {}, it->second.refusal};
    } else {
      auto match = std::find_if(script_.begin(), script_.end(),
                                [&](const auto& s) { return std::string_view(url).starts_with(s.first); });
      if (match == script_.end()) continue;
      answer = std::move(match->second);
      script_.erase(match);
    }
    // The entry leaves pending_ before its callback runs, because the callback may itself start or
    // cancel requests.
    Waiting waiting = std::move(it->second);
    pending_.erase(it);
    if (waiting.imageDone) {
      waiting.imageDone(ToImageResponse(answer.status, std::move(answer.error), answer.body));
    } else if (waiting.textDone) {
      waiting.textDone(HttpResponse{answer.status, std::move(answer.body), std::move(answer.error)});
    }
  }
  polling_ = false;
}

std::unique_ptr<HeadlessHttpClient> MakeHeadlessHttpClient() {
  return std::make_unique<HeadlessHttpClient>();
}

}  // namespace vorlix
