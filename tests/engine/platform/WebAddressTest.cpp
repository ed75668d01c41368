#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/WebAddress.h"

using engine::WebAddress;

namespace {

class OpenerBackend : public engine::NullBackend {
  public:
    explicit OpenerBackend(std::vector<std::string>& opened) : _opened(opened) {}
    bool OpenURL(const char* url) override {
        _opened.emplace_back(url);
        return true;
    }

  private:
    std::vector<std::string>& _opened;
};

TEST(WebAddress, OnlyHttpAndHttpsWithAHostAreAllowed) {
    for (const char* good :
         {"https://play.example/store?id=1", "http://a", "HTTPS://Example.org/x", "hTtP://h:80/"})
        EXPECT_TRUE(WebAddress::IsAllowed(good)) << good;
    for (const char* bad :
         {"", "market://details?id=x", "file:///etc/passwd", "javascript:alert(1)",
          "intent://x#Intent;end", "https:", "https://", "https:///path", "http:/host",
          " https://host", "https://host name", "https://host\n", "https://host\\x", "ftp://host",
          "httpx://host", "https//host", "data:text/html,hi", "https://@host"})
        EXPECT_FALSE(WebAddress::IsAllowed(bad)) << bad;
    EXPECT_FALSE(WebAddress::IsAllowed(std::string("https://ho\0st", 12)));
}

TEST(WebAddress, OpenHandsOnlyAllowedAddressesToThePlatform) {
    std::vector<std::string> opened;
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application app(options, std::make_unique<OpenerBackend>(opened));
    ASSERT_TRUE(app.Open());
    EXPECT_TRUE(WebAddress::Open("https://store.example/kestrony"));
    EXPECT_FALSE(WebAddress::Open("market://details?id=com.kestrony.game"));
    EXPECT_FALSE(WebAddress::Open("file:///home"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/kestrony"});
}

}  // namespace
