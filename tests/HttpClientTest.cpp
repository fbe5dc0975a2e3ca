// The real HTTP client against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "ImageTestUtil.h"
#include "LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace vorlix {
namespace {

using testing::AsString;
using testing::PollUntil;

// What the server saw of the last form POST.
struct SeenForm {
  std::string body;
  std::string contentType;
  std::multimap<std::string, std::string> params;
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetQuiet(true);
    log_.StartCapture();
    auto& s = server_.server;
    s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      seen_ =
          SeenForm{req.body, req.get_header_value("Content-Type"), {req.params.begin(), req.params.end()}};
      res.set_content("ok", "text/plain");
    });
    s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello 世界", "text/plain; charset=utf-8");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    s.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    });
    s.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
      std::size_t n = std::stoul(req.get_param_value("n"));
      res.set_chunked_content_provider("text/plain", [n](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= n) {
          sink.done();
          return true;
        }
        std::string piece(std::min<std::size_t>(512, n - offset), 'y');
        return sink.write(piece.data(), piece.size());
      });
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      res.set_content("late", "text/plain");
    });
    s.Get("/to-text", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    png_ = AsString(testing::PngBytes(testing::GradientImage(3, 2)));
    jpeg_ = AsString(testing::JpegBytes(testing::SolidImage(8, 8, 10, 200, 30)));
    hugePng_ = AsString(testing::WithPngSize(testing::PngBytes(testing::GradientImage(3, 2)), 4097, 4097));
    s.Get("/avatar.png",
          [this](const httplib::Request&, httplib::Response& res) { res.set_content(png_, "image/png"); });
    s.Get("/avatar.jpg",
          [this](const httplib::Request&, httplib::Response& res) { res.set_content(jpeg_, "image/jpeg"); });
    s.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(hugePng_, "image/png");
    });
    ASSERT_TRUE(server_.Start());
  }

  std::unique_ptr<HttpClient> Client(HttpClientOptions options = {}) {
    return MakeCurlHttpClient(log_, options);
  }

  // Starts a text GET and polls until it answers.
  std::optional<HttpResponse> FetchText(HttpClient& http, const std::string& url) {
    std::optional<HttpResponse> got;
    http.GetText(this, url, [&](const HttpResponse& r) { got = r; });
    PollUntil([&] { http.Poll(); }, [&] { return got.has_value(); });
    return got;
  }

  std::optional<ImageResponse> FetchImage(HttpClient& http, const std::string& url) {
    std::optional<ImageResponse> got;
    http.GetImage(this, url, [&](const ImageResponse& r) { got = r; });
    PollUntil([&] { http.Poll(); }, [&] { return got.has_value(); });
    return got;
  }

  Log log_{"http-test"};
  testing::LoopbackServer server_;
  std::mutex mutex_;
  SeenForm seen_;
  std::string png_, jpeg_, hugePng_;
};

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderPercentEncodedAsUtf8) {
  auto http = Client();
  FormFields fields = {{"action", "get_opponent"},
                       {"name", "李小龙 & co"},
                       {"expr", "a=b&c"},
                       {"plus", "1+1%"},
                       {"empty", ""}};
  std::optional<HttpResponse> got;
  http->PostForm(this, server_.Url("/form"), fields, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(PollUntil([&] { http->Poll(); }, [&] { return got.has_value(); }));

  EXPECT_TRUE(got->Ok()) << got->error;
  EXPECT_EQ(got->body, "ok");
  std::lock_guard lock(mutex_);
  EXPECT_EQ(
      seen_.body,
      "action=get_opponent&name=%E6%9D%8E%E5%B0%8F%E9%BE%99+%26+co&expr=a%3Db%26c&plus=1%2B1%25&empty=");
  EXPECT_EQ(seen_.contentType, "application/x-www-form-urlencoded");
  // The server's own form parser gets every value back intact.
  for (const auto& [name, value] : fields) {
    auto it = seen_.params.find(name);
    ASSERT_NE(it, seen_.params.end()) << name;
    EXPECT_EQ(it->second, value) << name;
  }
}

TEST_F(HttpClientTest, TextGetReportsStatusAndBodyAndOkOnlyFor2xx) {
  struct Case {
    const char* path;
    int status;
    const char* body;
    bool ok;
  } cases[] = {{"/text", 200, "hello 世界", true},
               {"/to-text", 200, "hello 世界", true},
               {"/missing", 404, "not here", false},
               {"/broken", 500, "boom", false}};
  auto http = Client();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto got = FetchText(*http, server_.Url(c.path));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->body, c.body);
    EXPECT_EQ(got->error, "");
    EXPECT_EQ(got->Ok(), c.ok);
  }
  EXPECT_EQ(http->Pending(), 0);
}

TEST_F(HttpClientTest, TransportFailuresGiveErrorTextAndNoStatus) {
  std::string closed = "http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) + "/x";
  HttpClientOptions shortWait;
  shortWait.totalTimeoutMs = 200;
  struct Case {
    const char* name;
    std::string url;
    const char* errorPart;
  } cases[] = {{"connection refused", closed, "connect"},
               {"timeout", server_.Url("/slow"), "Timeout"},
               {"redirect to a file", server_.Url("/to-file"), "not supported"}};
  auto http = Client(shortWait);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = FetchText(*http, c.url);
    ASSERT_TRUE(got.has_value());
    EXPECT_NE(got->error.find(c.errorPart), std::string::npos) << got->error;
    EXPECT_FALSE(got->Ok());
    EXPECT_EQ(got->body, "");
  }
  std::optional<HttpResponse> posted;
  http->PostForm(this, closed, {{"action", "get_countrycode"}}, [&](const HttpResponse& r) { posted = r; });
  ASSERT_TRUE(PollUntil([&] { http->Poll(); }, [&] { return posted.has_value(); }));
  EXPECT_EQ(posted->status, 0);
  EXPECT_FALSE(posted->error.empty());
  EXPECT_TRUE(log_.Contains("POST http://127.0.0.1"));
}

TEST_F(HttpClientTest, BodyOverTheCapStopsTheTransferWithAClearError) {
  HttpClientOptions small;
  small.maxTextBytes = 1024;
  small.maxImageBytes = 2048;
  auto http = Client(small);
  struct Case {
    std::string path;
    bool ok;
  } cases[] = {{"/sized?n=1024", true},
               {"/sized?n=1025", false},  // announced length over the cap
               {"/chunked?n=1024", true},
               {"/chunked?n=5000", false}};  // no length announced: stopped while streaming
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto got = FetchText(*http, server_.Url(c.path));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Ok(), c.ok) << got->error;
    if (c.ok) {
      EXPECT_EQ(got->body.size(), 1024u);
    } else {
      EXPECT_NE(got->error.find("larger than the 1024 byte limit"), std::string::npos) << got->error;
    }
  }
  auto image = FetchImage(*http, server_.Url("/sized?n=3000"));
  ASSERT_TRUE(image.has_value());
  EXPECT_NE(image->error.find("larger than the 2048 byte limit"), std::string::npos) << image->error;
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  auto http = Client();
  int owner1 = 0, owner2 = 0;
  int calls1 = 0, calls2 = 0, calls3 = 0;
  http->GetText(&owner1, server_.Url("/text"), [&](const HttpResponse&) { ++calls1; });
  http->GetImage(&owner1, server_.Url("/avatar.png"), [&](const ImageResponse&) { ++calls1; });
  RequestId single = http->GetText(&owner2, server_.Url("/text"), [&](const HttpResponse&) { ++calls2; });
  http->GetText(&owner2, server_.Url("/text"), [&](const HttpResponse&) { ++calls3; });
  http->Poll();
  http->CancelOwner(&owner1);
  http->Cancel(single);
  EXPECT_EQ(http->Pending(), 1);

  ASSERT_TRUE(PollUntil([&] { http->Poll(); }, [&] { return calls3 == 1; }));
  for (int i = 0; i < 20; ++i) http->Poll();
  EXPECT_EQ(calls1, 0);
  EXPECT_EQ(calls2, 0);
  EXPECT_EQ(http->Pending(), 0);
}

TEST_F(HttpClientTest, CallbackThatCancelsAnotherOwnerStopsItsDelivery) {
  auto http = Client();
  int a = 0, b = 0;
  int calls = 0;
  // Whichever finishes first cancels the other, even when both complete in the same Poll.
  http->GetText(&a, server_.Url("/text"), [&](const HttpResponse&) {
    ++calls;
    http->CancelOwner(&b);
  });
  http->GetText(&b, server_.Url("/text"), [&](const HttpResponse&) {
    ++calls;
    http->CancelOwner(&a);
  });
  ASSERT_TRUE(PollUntil([&] { http->Poll(); }, [&] { return http->Pending() == 0; }));
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ClientGoingAwayWithRequestsInFlightCallsNothing) {
  int calls = 0;
  {
    auto http = Client();
    http->GetText(this, server_.Url("/slow"), [&](const HttpResponse&) { ++calls; });
    http->PostForm(this, server_.Url("/form"), {{"a", "1"}}, [&](const HttpResponse&) { ++calls; });
    http->Poll();
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ImageGetDecodesPngAndJpegAndRefusesTheRest) {
  struct Case {
    const char* path;
    int width;  // 0: must fail
    const char* errorPart;
  } cases[] = {{"/avatar.png", 3, ""},
               {"/avatar.jpg", 8, ""},
               {"/text", 0, "neither PNG nor JPEG"},
               {"/huge.png", 0, "4097x4097"},
               {"/missing", 0, "HTTP 404"}};
  auto http = Client();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto got = FetchImage(*http, server_.Url(c.path));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Ok(), c.width > 0) << got->error;
    EXPECT_EQ(got->image.width, c.width);
    EXPECT_NE(got->error.find(c.errorPart), std::string::npos) << got->error;
  }
  auto png = FetchImage(*http, server_.Url("/avatar.png"));
  ASSERT_TRUE(png && png->Ok());
  EXPECT_EQ(png->image.rgba, testing::GradientImage(3, 2).rgba);
}

TEST_F(HttpClientTest, RefusedUrlsAnswerFromTheNextPollWithTheReason) {
  struct Case {
    RequestKind kind;
    std::string url;
    const char* errorPart;
  } cases[] = {{RequestKind::Text, "ftp://127.0.0.1/file", "\"ftp\" is not allowed"},
               {RequestKind::Image, "file:///etc/hostname", "\"file\" is not allowed"},
               {RequestKind::Form, "file:///etc/hostname", "\"file\" is not allowed"},
               {RequestKind::Text, "javascript:alert(1)", "does not start with a scheme"},
               {RequestKind::Image, "127.0.0.1/avatar.png", "does not start with a scheme"},
               {RequestKind::Text, "", "empty"},
               {RequestKind::Text, server_.Url("/te xt"), "spaces"},
               {RequestKind::Form, "https://", "nothing after"}};
  auto http = Client();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::optional<std::string> error;
    if (c.kind == RequestKind::Image)
      http->GetImage(this, c.url, [&](const ImageResponse& r) { error = r.error; });
    else if (c.kind == RequestKind::Form)
      http->PostForm(this, c.url, {{"action", "x"}}, [&](const HttpResponse& r) { error = r.error; });
    else
      http->GetText(this, c.url, [&](const HttpResponse& r) { error = r.error; });
    EXPECT_FALSE(error.has_value());  // never from inside the call
    EXPECT_EQ(http->Pending(), 1);
    http->Poll();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.errorPart), std::string::npos) << *error;
  }
}

TEST_F(HttpClientTest, FileUrlsServeTextGetsOnly) {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vorlix-http-" + std::to_string(::getpid()));
  std::ofstream(file) << "local probe";
  auto http = Client();
  auto read = FetchText(*http, "file://" + file.string());
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->Ok()) << read->error;
  EXPECT_EQ(read->body, "local probe");
  std::filesystem::remove(file);

  auto missing = FetchText(*http, "file://" + file.string());
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->Ok());
  EXPECT_FALSE(missing->error.empty());
}

TEST_F(HttpClientTest, LogShowsNeitherQueryNorUserInfo) {
  auto http = Client();
  auto got = FetchText(
      *http, "http://player:hunter2@127.0.0.1:" + server_.Url("/missing?access_token=SECRET").substr(17));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->status, 404);
  EXPECT_TRUE(log_.Contains("/missing answered HTTP 404"));
  EXPECT_FALSE(log_.Contains("SECRET"));
  EXPECT_FALSE(log_.Contains("hunter2"));
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

TEST(UrlForLog, DropsSecretsAndEscapesControlCharacters) {
  struct Case {
    const char* url;
    const char* logged;
  } cases[] = {{"https://graph.example/me?access_token=abc", "https://graph.example/me"},
               {"https://host/page#frag?x", "https://host/page"},
               {"https://user:pw@host:8443/p?q", "https://host:8443/p"},
               {"https://host/a@b", "https://host/a@b"},
               {"https://host/a\nwarning: forged", "https://host/a%0Awarning:%20forged"}};
  for (const Case& c : cases) EXPECT_EQ(UrlForLog(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace vorlix
