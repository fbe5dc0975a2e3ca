// The scripted HTTP twin that game-code tests rely on.
#include <gtest/gtest.h>

#include <optional>

#include "ImageTestUtil.h"
#include "platform/net/HeadlessHttpClient.h"

namespace vorlix {
namespace {

constexpr const char* kBackend = "https://backend.test/pellar/Quarnet/vorlix.php";

TEST(HeadlessHttpClient, RecordsRequestsAndAnswersByPrefixInQueueOrder) {
  auto http = MakeHeadlessHttpClient();
  http->Queue("https://backend.test/", {200, "first", ""});
  http->Queue("https://cdn.test/", {200, "cdn", ""});
  http->QueueFailure("https://backend.test/", "Couldn't connect to server");

  std::vector<HttpResponse> got;
  auto keep = [&](const HttpResponse& r) { got.push_back(r); };
  http->PostForm(this, kBackend, {{"action", "post_score"}, {"userID", "42"}, {"score", "0"}}, keep);
  http->PostForm(this, kBackend, {{"action", "get_opponent"}}, keep);
  http->GetText(this, "https://elsewhere.test/", keep);
  EXPECT_TRUE(got.empty());

  http->Poll();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].Ok());
  EXPECT_EQ(got[0].body, "first");
  EXPECT_FALSE(got[1].Ok());
  EXPECT_EQ(got[1].error, "Couldn't connect to server");
  EXPECT_EQ(http->Pending(), 1);          // nothing scripted for elsewhere.test: it keeps waiting
  EXPECT_EQ(http->QueuedResponses(), 1);  // the cdn answer is still there

  const auto& posts = http->RequestsTo(kBackend);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].method, "POST");
  FormFields expected = {{"action", "post_score"}, {"userID", "42"}, {"score", "0"}};
  EXPECT_EQ(posts[0].fields, expected);
  ASSERT_NE(posts[0].Field("userID"), nullptr);
  EXPECT_EQ(*posts[0].Field("userID"), "42");
  EXPECT_EQ(posts[1].Field("userID"), nullptr);
  EXPECT_EQ(http->Requests().back().method, "GET");
}

TEST(HeadlessHttpClient, CancelsHoldEvenInsideCallbacksOfTheSamePoll) {
  auto http = MakeHeadlessHttpClient();
  int menu = 0, loading = 0;
  std::vector<std::string> calls;
  http->Queue("https://a.test/", {200, "a", ""});
  http->Queue("https://a.test/", {200, "b", ""});
  http->Queue("https://a.test/", {200, "c", ""});
  http->GetText(&menu, "https://a.test/1", [&](const HttpResponse& r) {
    calls.push_back(r.body);
    http->CancelOwner(&loading);
    http->GetText(&menu, "https://a.test/later",
                  [&](const HttpResponse& l) { calls.push_back("later:" + l.body); });
  });
  http->GetText(&loading, "https://a.test/2", [&](const HttpResponse& r) { calls.push_back(r.body); });
  RequestId dropped =
      http->GetText(&menu, "https://a.test/3", [&](const HttpResponse& r) { calls.push_back(r.body); });
  http->Cancel(dropped);

  http->Poll();
  EXPECT_EQ(calls,
            std::vector<std::string>{"a"});  // the request made in the callback waits for the next Poll
  http->Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "later:b"}));
  EXPECT_EQ(http->Pending(), 0);
  EXPECT_EQ(http->QueuedResponses(), 1);  // cancelled requests used no scripted answer
}

TEST(HeadlessHttpClient, ImagesDecodeAndRefusalsMatchTheRealClient) {
  auto http = MakeHeadlessHttpClient();
  http->Queue("https://cdn.test/ok.png",
              {200, testing::AsString(testing::PngBytes(testing::GradientImage(2, 2))), ""});
  http->Queue("https://cdn.test/bad.png", {200, "<html>", ""});
  http->Queue("https://cdn.test/gone.png", {404, "", ""});
  std::vector<ImageResponse> got;
  auto keep = [&](const ImageResponse& r) { got.push_back(r); };
  for (const char* url : {"https://cdn.test/ok.png", "https://cdn.test/bad.png", "https://cdn.test/gone.png",
                          "file:///etc/passwd"})
    http->GetImage(this, url, keep);

  http->Poll();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(got[0].Ok()) << got[0].error;
  EXPECT_EQ(got[0].image.rgba, testing::GradientImage(2, 2).rgba);
  EXPECT_NE(got[1].error.find("neither PNG nor JPEG"), std::string::npos);
  EXPECT_NE(got[2].error.find("HTTP 404"), std::string::npos);
  EXPECT_NE(got[3].error.find("\"file\" is not allowed"), std::string::npos);
}

}  // namespace
}  // namespace vorlix
