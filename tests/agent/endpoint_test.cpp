#include "agent/Endpoint.hpp"

#include <gtest/gtest.h>

using namespace agent;

namespace {

TEST(Endpoint, ThePasswordOfAUrlIsReplaced) {
    EXPECT_EQ(withoutPassword("http://me:secret@host:5988"), "http://me:***@host:5988");
    EXPECT_EQ(withoutPassword("me:secret@host"), "me:***@host");
    EXPECT_EQ(withoutPassword("http://me:a:b@host"), "http://me:***@host");
    EXPECT_EQ(withoutPassword("http://me:a@b@host"), "http://me:***@host");
}

TEST(Endpoint, AUrlWithoutPasswordIsNotChanged) {
    for (const char* const url :
         {"http://host:5988", "http://me@host:5988", "host", "", "owbinary.wbem://localhost:%2ftmp"})
        EXPECT_EQ(withoutPassword(url), url);
}

TEST(Endpoint, APathBecomesTheUrlOfASocket) {
    EXPECT_EQ(urlOf("unix:/run/owb-1/my socket@x"),
              "owbinary.wbem://localhost:%2Frun%2Fowb%2D1%2Fmy%20socket%40x");
    EXPECT_EQ(endpointOf(urlOf("unix:/run/owb-1/my socket@x")).socketPath, "/run/owb-1/my socket@x");
    EXPECT_EQ(urlOf("http://host"), "http://host");
}

TEST(Endpoint, ASocketWithTheNameOfAPortStaysASocket) {
    for (const char* const name : {"5988", "owipc", "99999"}) {
        EXPECT_EQ(endpointOf(urlOfSocket(name)).socketPath, std::string("./") + name);
        EXPECT_EQ(portError(urlOfSocket(name)), "");
    }
}

TEST(Endpoint, APortOutOfRangeIsAnError) {
    EXPECT_EQ(portError("http://localhost:65536"), "port 65536 is out of range, 1 to 65535");
    EXPECT_EQ(portError("owbinary.wbem://me:1@localhost:99999999999"),
              "port 99999999999 is out of range, 1 to 65535");
    EXPECT_EQ(portError("http://localhost:0"), "port 0 is out of range, 1 to 65535");
    for (const char* const url : {"http://localhost:1", "http://localhost:65535", "http://localhost", "x://",
                                  "http://localhost:%2ftmp%2f99999", "http://localhost:5988x"})
        EXPECT_EQ(portError(url), "") << url;
}

TEST(Endpoint, ThePeerIsNamedByItsSocketOrPort) {
    EXPECT_EQ(peerName("owbinary.wbem://localhost:%2ftmp%2fs"), "/tmp/s");
    EXPECT_EQ(peerName("http://me:secret@10.0.0.1"), "10.0.0.1 port 5988");
    EXPECT_EQ(peerName("ipc://localhost"), "the client library's own socket");
    EXPECT_EQ(peerName("http://me:secret@"), "http://me:***@") << "malformed";
}

} // namespace
