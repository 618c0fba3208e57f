// Reads and writes that fail: messages and exit statuses.
#include "Owbctl.hpp"

#include <gtest/gtest.h>

namespace owbctl_test {
namespace {

using namespace support::wire;

TEST(Failure, AMissingSocketGivesStatus15AndNamesGroupAndUrl) {
    const std::string url = deadUrl();
    const support::ProgramResult result = owbctl({"--url", url, "get", "4"});
    EXPECT_EQ(result.exitCode, 15);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind(
                  "owbctl: group 4 (QAV_OperatingSystem): no answer from the object manager at " + url, 0),
              0u)
        << result.err;
    EXPECT_NE(result.err.find("(status 5)\n"), std::string::npos);
    EXPECT_NE(result.err.find("'owbctl doctor' with the same URL finds the reason"), std::string::npos);
}

TEST(Failure, AMalformedUrlGivesStatus15) {
    EXPECT_EQ(owbctl({"--url", "owbinary.wbem://", "get", "4"}).exitCode, 15);
}

TEST(Failure, AnErrorOfTheObjectManagerGivesStatus15) {
    EXPECT_EQ(get({support::Step::answer(cimErrorReply(5, "no such class"))}, {"4"}).exitCode, 15);
}

TEST(Failure, GroupsAfterAFailureAreRead) {
    const support::Step error = support::Step::answer(cimErrorReply(5, "no such class"));
    const support::ProgramResult result = get({error, error, instances({})}, {"4", "14"});
    EXPECT_EQ(result.exitCode, 15);
    EXPECT_EQ(result.out, "Group 14  QAV_UDPStatisticalData  (0 rows, 0 items)\nno data\n");
}

TEST(Failure, AReadIsAttemptedAtMostTwice) {
    const support::ScriptedPeer peer({support::Step::answer(cimErrorReply(5, "no such class"))});
    EXPECT_EQ(owbctl({"--url", peer.url(), "get", "14"}).exitCode, 15);
    EXPECT_EQ(peer.requests().size(), 2u);
}

TEST(Failure, SeveralFailedGroupsGiveOneLineEachAndOneHint) {
    const support::ProgramResult result = owbctl({"--url", deadUrl(), "get", "4", "14"});
    EXPECT_NE(result.err.find("group 4 ("), std::string::npos);
    EXPECT_NE(result.err.find("group 14 ("), std::string::npos);
    EXPECT_EQ(result.err.find("owbctl doctor"), result.err.rfind("owbctl doctor"));
}

TEST(Failure, APasswordIsNotShown) {
    const support::ProgramResult result =
        owbctl({"--url", "owbinary.wbem://me:secret@localhost:%2fnowhere", "get", "4"});
    EXPECT_EQ(result.err.find("secret"), std::string::npos);
    EXPECT_NE(result.err.find("owbinary.wbem://me:***@localhost:%2fnowhere"), std::string::npos)
        << result.err;
}

TEST(Failure, AFullDiskGivesStatus1AndAMessage) {
    for (const char* const arguments : {"groups", "groups -o json", "--help", "--version"}) {
        const support::ProgramResult result = shell("\"$OWBCTL\" " + std::string(arguments) + " >/dev/full");
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_EQ(result.err, "owbctl: cannot write standard output: No space left on device\n") << arguments;
    }
}

TEST(Failure, AFullDiskFailsGet) {
    const support::ScriptedPeer peer({instances({})});
    EXPECT_EQ(shell("\"$OWBCTL\" --url " + peer.url() + " get 14 >/dev/full").exitCode, 1);
}

TEST(Failure, AClosedStandardOutputGivesStatus1) {
    const support::ProgramResult result = shell("\"$OWBCTL\" groups >&-");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "owbctl: cannot use standard output: Bad file descriptor\n");
}

} // namespace
} // namespace owbctl_test
