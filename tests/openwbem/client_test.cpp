#include "OW_CIMClient.hpp"
#include "OW_CIMErrorException.hpp"
#include "OW_CIMInstanceEnumeration.hpp"
#include "OW_ClientTimeouts.hpp"
#include "OW_HTTPException.hpp"
#include "OW_IOException.hpp"
#include "OW_SocketException.hpp"
#include "OW_URL.hpp"

#include "support/ScriptedPeer.hpp"
#include "support/Wire.hpp"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using namespace OpenWBEM;
using support::ScriptedPeer;
using support::Step;
namespace wire = support::wire;

const std::string good = wire::chunkedReply(wire::enumeration({wire::instance("Foo", {})}));

std::size_t read(CIMClient& client) {
    return client.enumInstancesE("Foo").numberOfElements();
}

std::string messageOfReading(CIMClient& client) {
    try {
        read(client);
    } catch (const Exception& e) {
        return std::string(e.type()) + ": " + e.getMessage();
    }
    return "no exception";
}

std::string messageOfReply(const std::string& reply) {
    ScriptedPeer peer({Step::answer(reply)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    return messageOfReading(client);
}

TEST(Client, ConnectsNothingBeforeTheFirstRequest) {
    ScriptedPeer peer({Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ(0U, peer.connections());
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(1U, peer.connections());
}

TEST(Client, KeepsItsConnectionAndItsCopiesShareIt) {
    ScriptedPeer peer({Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    read(client);
    CIMClient copy = client;
    read(copy);
    read(client);
    EXPECT_EQ(1U, peer.connections());
}

TEST(Client, ReadsAnAnswerWithAContentLength) {
    EXPECT_EQ("no exception", messageOfReply(wire::plainReply(wire::enumeration({}))));
}

TEST(Client, ReadsAnAnswerAfterWhichTheServerCloses) {
    const std::string body = wire::enumeration({wire::instance("Foo", {})});
    const std::string reply =
        "HTTP/1.1 200 Ok\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\n\r\n" + body;
    ScriptedPeer peer({Step::answerAndClose(reply), Step::answerAndClose(reply)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(2U, peer.requests().size()) << "nothing was sent on the closed connection";
}

TEST(Client, ReadsOnceMoreWhenAKeptConnectionWasDropped) {
    ScriptedPeer peer({Step::answerAndClose(good), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(1U, read(client));
}

TEST(Client, ReadsOnceMoreWhenAKeptConnectionIsDroppedOnTheRequest) {
    ScriptedPeer peer({Step::answer(good), Step::close(), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    read(client);
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(3U, peer.requests().size());
}

TEST(Client, DoesNotReadOnceMoreOnANewConnection) {
    ScriptedPeer peer({Step::close()});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ("HTTPException: Unable to process request: ", messageOfReading(client));
    EXPECT_EQ(1U, peer.requests().size());
}

TEST(Client, ReadsOnceMoreWhenAKeptConnectionAnswersThatItTimedOut) {
    const std::string timedOut = wire::statusReply("408 Request timeout: Timeout waiting for request.");
    ScriptedPeer peer({Step::answer(good), Step::answerAndClose(timedOut), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    read(client);
    EXPECT_EQ(1U, read(client));
}

TEST(Client, FallsBackToPostForGoodWhenTheServerDoesNotKnowMPost) {
    for (const char* status : {"405 Method not allowed", "501 Not implemented", "510 Not Extended"}) {
        ScriptedPeer peer({Step::answer(wire::statusReply(status)), Step::answer(good)});
        CIMClient client(peer.url().c_str(), "root/cimv2");
        EXPECT_EQ(1U, read(client)) << status;
        EXPECT_EQ(1U, read(client)) << status;
        const auto requests = peer.requests();
        ASSERT_EQ(3U, requests.size());
        EXPECT_EQ(0U, requests[0].find("M-POST /cimom HTTP/1.1\r\n"));
        EXPECT_EQ(0U, requests[1].find("POST /cimom HTTP/1.1\r\n"));
        EXPECT_EQ(std::string::npos, requests[1].find("\r\nMan:"));
        EXPECT_NE(std::string::npos, requests[1].find("\r\nCIMMethod: EnumerateInstances\r\n"));
        EXPECT_EQ(0U, requests[2].find("POST "));
    }
}

TEST(Client, SendsItsUserOnlyToTheLocalHostAndOnlyWithoutCredentials) {
    ScriptedPeer peer({Step::answer(good)});
    const std::string port = peer.url().substr(peer.url().rfind(':'));
    const std::string header = "\r\nAuthorization: OWLocal uid=\"" + std::to_string(::geteuid()) + "\"\r\n";
    const std::pair<const char*, bool> hosts[] = {
        {"localhost", true}, {"127.0.0.1", true}, {"other", false}, {"user:secret@localhost", false}};
    for (const auto& [host, sends] : hosts) {
        CIMClient client((std::string("owbinary.wbem://") + host + port).c_str(), "root/cimv2");
        read(client);
        EXPECT_EQ(sends, peer.requests().back().find(header) != std::string::npos) << host;
    }
}

TEST(Client, AsksForListedPropertiesOnly) {
    ScriptedPeer peer({Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    StringArray names;
    names.push_back("Name");
    names.push_back("Size");
    client.enumInstancesE("Foo", WBEMFlags::E_SHALLOW, WBEMFlags::E_LOCAL_ONLY,
                          WBEMFlags::E_INCLUDE_QUALIFIERS, WBEMFlags::E_INCLUDE_CLASS_ORIGIN, &names);
    const std::string expected = std::string("j\x03"
                                             "Fooh\0h\1h\1h\1h\0k\2\4Name\4Size",
                                             27);
    const std::string request = peer.requests().at(0);
    EXPECT_EQ(expected, request.substr(request.size() - expected.size()));
}

TEST(ClientError, OfTheTransportTellsTheReason) {
    EXPECT_EQ("HTTPException: Unable to process request: Unauthorized: ",
              messageOfReply("HTTP/1.1 401 Unauthorized: \r\nContent-Length: 0\r\n\r\n"));
    EXPECT_EQ("HTTPException: Unable to process request: Bad request:request-not-well-formed",
              messageOfReply(wire::statusReply("400 Bad request", {"CIMError: request-not-well-formed"})));
    EXPECT_EQ("HTTPException: Unable to process request: Ok:even with a good status",
              messageOfReply(wire::statusReply("200 Ok", {"CIMError: even with a good status"})));
    EXPECT_EQ("HTTPException: HTTPClient: unable to understand server response. There may be no content in "
              "the reply.",
              messageOfReply("HTTP/1.1 200 Ok\r\n\r\n"));
}

TEST(ClientError, OfTheObjectManagerComesInTrailersOrInTheBody) {
    EXPECT_EQ("CIMException: requested object could not be found",
              messageOfReply(wire::chunkedReply("", {"01-CIMStatusCode: 6"})));
    EXPECT_EQ("CIMException: general error (general)", messageOfReply(wire::cimErrorReply(1, "general")));
    EXPECT_EQ("CIMException: general error: told twice",
              messageOfReply(wire::cimErrorReply(1, "general error: told twice")));
    EXPECT_EQ("CIMException: unknown error (x)", messageOfReply(wire::cimErrorReply(99, "x")));
    EXPECT_EQ("CIMErrorException: protocol",
              messageOfReply(wire::chunkedReply("", {"01-CIMError: protocol"})));
    EXPECT_EQ("StringConversionException: Unable to convert \"abc\" into Int32",
              messageOfReply(wire::chunkedReply("", {"01-CIMStatusCode: abc"})));
    EXPECT_EQ("IOException: Unexpected value received from server.",
              messageOfReply(wire::plainReply("\x03")));
    EXPECT_EQ("IOException: Failed reading data", messageOfReply(wire::plainReply("")));
}

TEST(ClientError, OfTheEnumerationsFrame) {
    EXPECT_EQ("IOException: Received invalid signature. Got: 110 Expected: 111",
              messageOfReply(wire::plainReply(std::string("\0n\x98\x98", 4))));
    EXPECT_EQ("IOException: Received invalid signature. Got: 151 Expected: 152",
              messageOfReply(wire::plainReply(std::string("\0o\x98\x97", 4))));
    EXPECT_EQ("IOException: Failed reading data",
              messageOfReply(wire::plainReply(std::string("\0o\x98", 3))));
}

TEST(ClientError, OfAReplyCutAtAnyByteIsFollowedByAGoodRead) {
    for (std::size_t length = 0; length < good.size(); ++length) {
        ScriptedPeer peer({Step::answerAndClose(good.substr(0, length)), Step::answer(good)});
        CIMClient client(peer.url().c_str(), "root/cimv2");
        EXPECT_THROW(read(client), Exception) << length;
        EXPECT_EQ(1U, read(client)) << length;
    }
}

TEST(ClientError, OfAnAnnouncedLengthThatNeverComesTakesNoMemoryForIt) {
    ScriptedPeer peer({Step::answerAndClose("HTTP/1.1 200 Ok\r\nContent-Length: 4294967290\r\n\r\nx")});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ("IOException: Failed reading data", messageOfReading(client));
}

TEST(ClientError, OfAPeerThatIsNotThere) {
    CIMClient missing("owbinary.wbem://localhost:missing-socket", "root/cimv2");
    EXPECT_EQ("SocketException: Failed to connect to: missing-socket: 2(No such file or directory)",
              messageOfReading(missing));
    const support::TempDir folder;
    const std::string path = folder.write("file", "");
    CIMClient refused(support::urlOf(path).c_str(), "root/cimv2");
    EXPECT_EQ("SocketException: Failed to connect to: " + path + ": 111(Connection refused)",
              messageOfReading(refused));
}

TEST(ClientError, OfAUrlThatCannotBeUsedComesFromTheConstructor) {
    const std::pair<const char*, const char*> examples[] = {
        {"owbinary.wbem://", "Invalid URL: owbinary.wbem://"},
        {"", "Invalid URL: "},
        {"owbinary.wbem://:%2ftmp%2fx", "Invalid URL: owbinary.wbem://:%2ftmp%2fx"},
        {"owbinary.wbem://localhost:%zz", "Invalid escape: %zz"},
        {"owbinary.wbem://localhost:%2", "Invalid escape: %2"},
        {"owbinary.wbem://localhost",
         "Unsupported address: port 5988; this client reaches Unix-domain sockets only"},
        {"http://localhost:%2ftmp%2fx", "Unsupported protocol: http; this client speaks owbinary.wbem"},
        {"owbinary.wbems://localhost:%2ftmp%2fx",
         "Unsupported protocol: owbinary.wbems; this client speaks owbinary.wbem"},
    };
    for (const auto& [url, message] : examples) {
        try {
            CIMClient client(url, "root/cimv2");
            ADD_FAILURE() << "no exception for " << url;
        } catch (const MalformedURLException& e) {
            EXPECT_STREQ(message, e.getMessage());
        }
    }
    const std::string tooLong = "owbinary.wbem://localhost:%2f" + std::string(107, 'x');
    EXPECT_THROW(CIMClient(tooLong.c_str(), ""), MalformedURLException);
    EXPECT_NO_THROW(CIMClient(tooLong.substr(0, tooLong.size() - 1).c_str(), ""));
}

// The descriptors of this process that a program it starts would inherit.
std::size_t inheritableDescriptors() {
    std::size_t count = 0;
    DIR* const folder = ::opendir("/proc/self/fd");
    while (const dirent* entry = ::readdir(folder)) {
        const int flags = ::fcntl(std::atoi(entry->d_name), F_GETFD);
        if (entry->d_name[0] != '.' && flags >= 0 && !(flags & FD_CLOEXEC))
            ++count;
    }
    ::closedir(folder);
    return count;
}

TEST(Client, LeavesNoDescriptorToChildrenAndNoSignalChanged) {
    ScriptedPeer peer({Step::answer(good)});
    const std::size_t before = inheritableDescriptors();
    CIMClient client(peer.url().c_str(), "root/cimv2");
    read(client);
    EXPECT_EQ(before, inheritableDescriptors());
    struct sigaction action;
    ::sigaction(SIGPIPE, nullptr, &action);
    EXPECT_EQ(SIG_DFL, action.sa_handler);
}

TEST(Client, IsNotKilledByWritingToADroppedConnection) {
    ScriptedPeer peer({Step::answerAndClose(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(1U, read(client));
}

TEST(Url, IsTakenApart) {
    const URL url("  OWBinary.WBEM://user:pass@host:%2ftmp%2fx/root/cimv2/:Foo.a=1  ");
    EXPECT_EQ("owbinary.wbem", url.scheme);
    EXPECT_EQ("user", url.principal);
    EXPECT_EQ("pass", url.credential);
    EXPECT_EQ("host", url.host);
    EXPECT_EQ("%2ftmp%2fx", url.port);
    EXPECT_EQ("root/cimv2", url.nameSpace);
    EXPECT_EQ("Foo.a=1", url.modelPath);
}

TEST(Url, HasDefaults) {
    EXPECT_EQ("http", URL("host").scheme);
    EXPECT_EQ("5988", URL("host").port);
    EXPECT_EQ("5989", URL("https://host").port);
}

} // namespace
