#include "agent/Status.hpp"

#include <gtest/gtest.h>
#include <owb.h>

namespace owbctl {
namespace {

TEST(Status, EachStatusOfTheLibraryHasItsOwnExitStatus) {
    EXPECT_EQ(exitStatus(OWB_DONE), 0);
    EXPECT_EQ(exitStatus(OWB_NO_INSTANCE), 12);
    EXPECT_EQ(exitStatus(OWB_BAD_ARGUMENT), 13);
    EXPECT_EQ(exitStatus(OWB_NO_CONNECTION), 14);
    EXPECT_EQ(exitStatus(OWB_EXCEPTION), 15);
}

TEST(Status, ThePasswordOfAUrlIsReplaced) {
    EXPECT_EQ(withoutPassword("http://me:secret@host:5988"), "http://me:***@host:5988");
    EXPECT_EQ(withoutPassword("me:secret@host"), "me:***@host");
    EXPECT_EQ(withoutPassword("http://me:a:b@host"), "http://me:***@host");
    EXPECT_EQ(withoutPassword("http://me:a@b@host"), "http://me:***@host");
}

TEST(Status, AUrlWithoutPasswordStaysAsItIs) {
    for (const char* const url :
         {"http://host:5988", "http://me@host:5988", "host", "", "owbinary.wbem://localhost:%2ftmp"})
        EXPECT_EQ(withoutPassword(url), url);
}

} // namespace
} // namespace owbctl
