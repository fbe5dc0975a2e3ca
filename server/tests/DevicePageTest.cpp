// The verification page driven over HTTP as a browser would: cookies, CSRF field, forms.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <nlohmann/json.hpp>

#include "Image.h"
#include "ServerTestSupport.h"

namespace vorlix::server::test {
namespace {

using nlohmann::json;

// "name=value" of a Set-Cookie header, or "".
std::string CookieFrom(const httplib::Response& res, const std::string& name) {
  // A response may set several cookies, so each Set-Cookie header is tried. Matching "name=" at
  // position 0 keeps the name from being found inside another cookie's value.
  for (const auto& [key, value] : res.headers) {
    if (key == "Set-Cookie" && value.rfind(name + "=", 0) == 0) return value.substr(0, value.find(';'));
  }
  return "";
}

// Relies on the markup having name directly before value: for name="csrf" value="ab12" it returns
// ab12. An absent field gives "".
std::string HiddenCsrf(const std::string& html) {
  std::string marker = "name=\"csrf\" value=\"";
  size_t at = html.find(marker);
  if (at == std::string::npos) return "";
  at += marker.size();
  return html.substr(at, html.find('"', at) - at);
}

// Plays both sides of a device sign-in. SetUp asks for a grant as the game does, then opens the
// page as a browser and keeps its CSRF cookie and field. Signup, Login and Decide post the
// browser's forms for that grant, while Poll asks for the token as the game. Signup and Login
// answer with a session cookie, which the test passes to Decide itself.
class DevicePageTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A skip in the base SetUp just returns from that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    auto start = running_->Client().Post("/oauth/device_authorization", "client_id=vorlix-desktop",
                                         "application/x-www-form-urlencoded");
    grant_ = json::parse(start->body);
    auto page = running_->Client().Get("/device?user_code=" + grant_["user_code"].get<std::string>());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    csrfCookie_ = CookieFrom(*page, "vorlix_csrf");
    csrf_ = HiddenCsrf(page->body);
    ASSERT_FALSE(csrf_.empty());
    // The cookie and the hidden field carry the same value; the form helpers send both.
    ASSERT_EQ(csrfCookie_, "vorlix_csrf=" + csrf_);
    EXPECT_NE(page->body.find(grant_["user_code"].get<std::string>()), std::string::npos);
  }

  // Takes the CSRF field as a parameter so a test can send a wrong one while the cookie stays
  // right. An empty avatar becomes a part with no file name, as a browser sends when no file was
  // chosen.
  httplib::Result Signup(const std::string& name, const std::string& password, const std::string& avatar,
                         const std::string& csrf) {
    httplib::MultipartFormDataItems items = {
        {"csrf", csrf, "", ""},
        {"user_code", grant_["user_code"], "", ""},
        {"name", name, "", ""},
        {"email", "mai@example.org", "", ""},
        {"country", "VN", "", ""},
        {"password", password, "", ""},
        {"avatar", avatar, avatar.empty() ? "" : "me.png", avatar.empty() ? "" : "image/png"},
    };
    return running_->Client().Post("/device/signup", {{"Cookie", csrfCookie_}}, items);
  }

  httplib::Result Login(const std::string& name, const std::string& password) {
    return running_->Client().Post(
        "/device/login", {{"Cookie", csrfCookie_}},
        FormBody(
            {{"csrf", csrf_}, {"user_code", grant_["user_code"]}, {"name", name}, {"password", password}}),
        "application/x-www-form-urlencoded");
  }

  // Expects session as the whole "name=value" pair that CookieFrom returns, ready to be joined to
  // the CSRF cookie.
  httplib::Result Decide(const std::string& session, const std::string& decision) {
    return running_->Client().Post(
        "/device/approve", {{"Cookie", csrfCookie_ + "; " + session}},
        FormBody({{"csrf", csrf_}, {"user_code", grant_["user_code"]}, {"decision", decision}}),
        "application/x-www-form-urlencoded");
  }

  // Returns the HTTP status with the parsed body: an error field while there is no token,
  // access_token once there is.
  std::pair<int, json> Poll() {
    auto res =
        running_->Client().Post("/oauth/token",
                                FormBody({{"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                                          {"device_code", grant_["device_code"]},
                                          {"client_id", "vorlix-desktop"}}),
                                "application/x-www-form-urlencoded");
    return {res->status, json::parse(res->body)};
  }

  static std::string PictureBytes(int width, int height) {
    // Four bytes per pixel, all 200, so colour and alpha are alike: 300 by 200 gives 240000 bytes.
    Rgba image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200)};
    return EncodePng(image);
  }

  /// A JPEG file of one colour.
  static std::string JpegBytes(int width, int height, uint8_t red) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output and may move it while it grows, so buffer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it has to be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 0);
    // Sets the first of each pixel's three bytes and leaves green and blue at 0. The same row is
    // then written for every line of the picture.
    for (int x = 0; x < width; ++x) row[static_cast<size_t>(x) * 3] = red;
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
      JSAMPROW line = row.data();
      jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the memory destination's buffer; the caller frees
    // it, after copying the bytes out.
    free(buffer);
    return out;
  }

  // The device_authorization answer: user_code goes into the browser's forms, device_code into
  // Poll.
  json grant_;
  std::string csrfCookie_;
  std::string csrf_;
};

// Follows the whole path: sign up, see the approval question, approve, fetch the token, then use
// it to read the profile and avatar.
TEST_P(DevicePageTest, ANewAccountApprovesTheGameAndGetsItsOwnAvatar) {
  auto created = Signup("Mai", "correct horse", PictureBytes(300, 200), csrf_);
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  std::string session = CookieFrom(*created, "vorlix_session");
  ASSERT_FALSE(session.empty());
  // Follows the redirect by hand, with the new session cookie added to the CSRF cookie.
  auto page = running_->Client().Get(created->get_header_value("Location"),
                                     {{"Cookie", csrfCookie_ + "; " + session}});
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("Approve this sign-in?"), std::string::npos);
  // Signing up is not consent: until the decision is posted, the game is still told to wait.
  EXPECT_EQ(Poll().second["error"], "authorization_pending");
  auto approved = Decide(session, "approve");
  ASSERT_TRUE(approved);
  EXPECT_EQ(approved->status, 200);
  auto [status, token] = Poll();
  ASSERT_EQ(status, 200);
  auto me = running_->Client().Get("/me",
                                   {{"Authorization", "Bearer " + token["access_token"].get<std::string>()}});
  json profile = json::parse(me->body);
  EXPECT_EQ(profile["name"], "Mai");
  auto avatar = running_->Client().Get("/avatars/" + profile["id"].get<std::string>() + ".png");
  Rgba image;
  std::string why;
  ASSERT_TRUE(DecodeImage(avatar->body, &image, &why)) << why;
  EXPECT_EQ(image.width, 120);
  EXPECT_EQ(image.pixels[0], 200);  // the uploaded grey, not a generated disc

  // Nothing secret is kept in clear: not the password, the token, the device code or the session.
  std::string stored = running_->backend().storage->DumpAllText();
  // The session secret is the part after the equals sign; searching for the whole cookie pair
  // would miss a stored bare value.
  for (const std::string& secret :
       {std::string("correct horse"), token["access_token"].get<std::string>(),
        grant_["device_code"].get<std::string>(), session.substr(session.find('=') + 1)}) {
    EXPECT_EQ(stored.find(secret), std::string::npos) << "kept in clear: " << secret;
  }
  // Shows that the dump does hold the password's hash, so the searches above did not pass on an
  // empty text.
  EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
}

TEST_P(DevicePageTest, AJpegAvatarIsStoredAsA120PixelPng) {
  auto created = Signup("Mai", "correct horse", JpegBytes(640, 480, 220), csrf_);
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  auto player = running_->backend().storage->FindPlayerByName("Mai");
  ASSERT_TRUE(player && player->hasAvatar);
  auto avatar = running_->Client().Get("/avatars/" + player->id + ".png");
  ASSERT_TRUE(avatar);
  EXPECT_EQ(avatar->get_header_value("Content-Type"), "image/png");
  Rgba image;
  std::string why;
  ASSERT_TRUE(DecodeImage(avatar->body, &image, &why)) << why;
  EXPECT_EQ(image.width, 120);
  EXPECT_EQ(image.height, 120);
  // The centre pixel: (60 * 120 + 60) * 4 = 29040 is its red byte and the next one its green.
  // Green was 0 in the source, so it may only drift a little.
  EXPECT_NEAR(image.pixels[(60 * 120 + 60) * 4], 220, 6);  // the picture's red, give or take JPEG
  EXPECT_LT(image.pixels[(60 * 120 + 60) * 4 + 1], 10);
}

TEST_P(DevicePageTest, AnExistingPlayerSignsInAndCanDeny) {
  ASSERT_EQ(Signup("Mai", "correct horse", "", csrf_)->status, 303);
  auto wrong = Login("Mai", "wrong horse");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);
  EXPECT_NE(wrong->body.find("wrong"), std::string::npos);
  // Signs in as "mai" although the account is "Mai", since name lookups ignore ASCII case.
  auto good = Login("mai", "correct horse");
  ASSERT_TRUE(good);
  ASSERT_EQ(good->status, 303);
  auto denied = Decide(CookieFrom(*good, "vorlix_session"), "deny");
  ASSERT_TRUE(denied);
  EXPECT_EQ(Poll().second["error"], "access_denied");
}

TEST_P(DevicePageTest, FormsWithoutTheCsrfTokenChangeNothing) {
  // The cookie is genuine and only the form field is wrong, so a matching cookie alone must not be
  // enough.
  auto forged = Signup("Mallory", "correct horse", "", "0000");
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 403);
  EXPECT_FALSE(running_->backend().storage->FindPlayerByName("Mallory"));
  ASSERT_EQ(Signup("Mai", "correct horse", "", csrf_)->status, 303);
  auto session = CookieFrom(*Login("Mai", "correct horse"), "vorlix_session");
  // Has a valid session but neither the CSRF cookie nor the field. The poll afterwards shows that
  // the grant was not approved.
  auto noCsrf =
      running_->Client().Post("/device/approve", {{"Cookie", session}},
                              FormBody({{"user_code", grant_["user_code"]}, {"decision", "approve"}}),
                              "application/x-www-form-urlencoded");
  ASSERT_TRUE(noCsrf);
  EXPECT_EQ(noCsrf->status, 403);
  EXPECT_EQ(Poll().second["error"], "authorization_pending");
}

TEST_P(DevicePageTest, BadAccountFormsAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::string name, password, avatar;
    const char* reason;
  };
  // Each row breaks one rule and names a fragment of the reason shown. The byte 0xff cannot occur
  // in UTF-8. The damaged PNG has the 8-byte signature and 6 bytes of junk, 14 in all. The last
  // avatar has 266240 bytes against a limit of 262144; it is no picture either, yet the size must
  // be the reason given.
  const std::vector<Case> cases = {
      {"short password", "Mai", "short", "", "8 characters"},
      {"empty name", "", "correct horse", "", "Choose a player name"},
      {"long name", std::string(30, 'x'), "correct horse", "", "longer than 24"},
      {"control character", "Ma\ti", "correct horse", "", "control character"},
      {"invalid UTF-8 name", "Ma\xff", "correct horse", "", "not valid text"},
      {"a GIF avatar", "Mai", "correct horse", "GIF89a....", "PNG or JPEG"},
      {"a damaged PNG", "Mai", "correct horse", std::string("\x89PNG\r\n\x1a\nbroken", 14), "PNG"},
      {"an avatar over 256 KB", "Mai", "correct horse", std::string(260 * 1024, 'x'), "256 KB"},
  };
  for (const auto& c : cases) {
    auto res = Signup(c.name, c.password, c.avatar, csrf_);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, 400) << c.what;
    EXPECT_NE(res->body.find(c.reason), std::string::npos) << c.what;
  }
  // Checked before the valid signup, so a refused form that still left an account behind would
  // show here.
  EXPECT_TRUE(running_->backend().storage->AllPlayers().empty());
  ASSERT_EQ(Signup("Mai", "correct horse", "", csrf_)->status, 303);
  // "MAI" and "Mai" fold to the same key, so the name counts as taken: 409, not the 400 of a
  // malformed form.
  auto taken = Signup("MAI", "correct horse", "", csrf_);
  EXPECT_EQ(taken->status, 409);
}

TEST_P(DevicePageTest, RepeatedWrongPasswordsAreSlowedDown) {
  ASSERT_EQ(Signup("Mai", "correct horse", "", csrf_)->status, 303);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Login("Mai", "guess" + std::to_string(i))->status, 401);
  // The right password is used on purpose: after five failures even a correct login must get 429,
  // or guessing could go on.
  auto limited = Login("Mai", "correct horse");
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->status, 429);
}

TEST_P(DevicePageTest, UnknownCodesAreToldApart) {
  auto page = running_->Client().Get("/device?user_code=BBBB-CCCC");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("unknown, expired or already used"), std::string::npos);
  // The parameter decodes to "<script>". The page may mention it in escaped form, but the raw tag
  // must not appear.
  auto junk = running_->Client().Get("/device?user_code=%3Cscript%3E");
  ASSERT_TRUE(junk);
  EXPECT_EQ(junk->body.find("<script>"), std::string::npos);
}

// Runs each test once per database, so both drivers have to give the same behaviour.
INSTANTIATE_TEST_SUITE_P(Databases, DevicePageTest, testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         DbName);

}  // namespace
}  // namespace vorlix::server::test
