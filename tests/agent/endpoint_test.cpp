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

} // namespace
