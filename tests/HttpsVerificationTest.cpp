// TLS certificates are checked: a server whose certificate no authority signed gets nothing from us.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>

#include "LoopbackServer.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace vorlix {
namespace {

// A throwaway self-signed certificate for 127.0.0.1 (valid for a century) and its key, made for this test
// only.
constexpr const char* kSelfSignedCert = R"(
-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUenxEo+j92siCJYCy+X4aea86iR0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMjE5MDU0MVoYDzIxMjYxMTI4
MTkwNTQxWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARaDVmonRGonDYDcaeiNRlTtPIaZFrbb0ZFs7KaMiBu+vshfnRSnDAf
w6fyTxpVhGuDYOUyuS8MZGZ95Lf+W/0Ho2QwYjAdBgNVHQ4EFgQUvNxx0uDjXTbQ
XZJUQ/7+60Ag81EwHwYDVR0jBBgwFoAUvNxx0uDjXTbQXZJUQ/7+60Ag81EwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IDlo6um/+dqZEpTAuklsrnEjudhgi0F0mElCOyDZH7xAAiBdEK0WmzBydvwSpBJ4
4Ki1UrrJOTqv8rCEKVfSiEKzPg==
-----END CERTIFICATE-----
)";

constexpr const char* kSelfSignedKey = R"(
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgyFSpwOpc3v02B2dn
EDpUYIC9LcFY2FKE/dyzA5hBRKahRANCAARaDVmonRGonDYDcaeiNRlTtPIaZFrb
b0ZFs7KaMiBu+vshfnRSnDAfw6fyTxpVhGuDYOUyuS8MZGZ95Lf+W/0H
-----END PRIVATE KEY-----
)";

class PemFiles {
 public:
  PemFiles() {
    dir_ = std::filesystem::temp_directory_path() / ("vorlix-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(Cert()) << kSelfSignedCert;
    std::ofstream(Key()) << kSelfSignedKey;
  }
  ~PemFiles() { std::filesystem::remove_all(dir_); }
  std::string Cert() const { return (dir_ / "cert.pem").string(); }
  std::string Key() const { return (dir_ / "key.pem").string(); }

 private:
  std::filesystem::path dir_;
};

TEST(HttpsVerification, UntrustedCertificateFailsBeforeAnyDataIsSent) {
  PemFiles pem;
  testing::BasicLoopbackServer<httplib::SSLServer> server(pem.Cert().c_str(), pem.Key().c_str());
  ASSERT_TRUE(server.server.is_valid());
  std::atomic<int> served = 0;
  server.server.Post("/form", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("ok", "text/plain");
  });
  ASSERT_TRUE(server.Start());

  Log log("tls-test");
  log.SetQuiet(true);
  auto http = MakeCurlHttpClient(log);
  std::optional<HttpResponse> got;
  http->PostForm(this, server.Url("/form", "https"), {{"userID", "42"}},
                 [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(testing::PollUntil([&] { http->Poll(); }, [&] { return got.has_value(); }));

  EXPECT_FALSE(got->Ok());
  EXPECT_EQ(got->status, 0);
  EXPECT_NE(got->error.find("certificate"), std::string::npos) << got->error;
  EXPECT_EQ(served, 0);
}

}  // namespace
}  // namespace vorlix
