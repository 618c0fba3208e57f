// Authentication of the client.
#include "Clients.hpp"

#include "support/Program.hpp"

#include <ctime>
#include <sys/stat.h>

namespace {

std::string unauthorized(const std::string& challenge) {
    return wire::statusReply("401 Unauthorized: please log in",
                             {"WWW-Authenticate: " + challenge, "Connection: close"});
}

std::string localChallenge(const std::string& cookieFile) {
    return unauthorized("OWLocal nonce=\"b94e4d42-e521\", cookiefile=\"" + cookieFile + "\"");
}

// The header line Authorization; "" if there is none.
std::string authorizationOf(const std::string& request) {
    const std::size_t at = request.find("Authorization: ");
    return at == std::string::npos ? "" : request.substr(at, request.find("\r\n", at) - at);
}

const std::string userHeader = "Authorization: OWLocal uid=\"" + std::to_string(::geteuid()) + "\"";

std::string writeCookie(const support::TempDir& directory, const std::string& content,
                        mode_t mode = S_IRUSR) {
    const std::string path = directory.write("cookie", content);
    ::chmod(path.c_str(), mode);
    return path;
}

class Credentials : public ClientAuthCBIFC {
public:
    Credentials(const char* name, const char* password)
        : m_name(name)
        , m_password(password) {}

    bool getCredentials(const String& realm, String& name, String& password, const String&) override {
        askedFor = realm;
        name = m_name;
        password = m_password;
        return isWilling;
    }

    bool isWilling = true;
    String askedFor;

private:
    const char* m_name;
    const char* m_password;
};

TEST(Login, NamesTheUserOnlyToTheLocalHostAndOnlyWithoutCredentials) {
    ScriptedPeer peer({Step::answer(good)});
    const std::pair<const char*, bool> hosts[] = {
        {"localhost", true},         {"127.0.0.1", true}, {"other", false},
        {"LocalHost", false},        {"[::1]", false},    {"user:secret@localhost", false},
        {":secret@localhost", false}};
    for (const auto& [host, sends] : hosts) {
        CIMClient client(peer.url("owbinary.wbem", host).c_str(), "root/cimv2");
        read(client);
        EXPECT_EQ(sends ? userHeader : "", authorizationOf(peer.requests().back())) << host;
    }
}

TEST(Login, SendsTheCookieOnANewConnectionAndTheUserAfterwards) {
    const support::TempDir directory;
    for (const char* content : {"40639443152798", "40639443152798\n"}) {
        const std::string cookie = writeCookie(directory, content);
        ScriptedPeer peer({Step::answerAndClose(localChallenge(cookie)), Step::answer(good)});
        CIMClient client(peer.url().c_str(), "root/cimv2");
        EXPECT_EQ(1U, read(client));
        EXPECT_EQ(1U, read(client));
        const auto requests = peer.requests();
        ASSERT_EQ(3U, requests.size());
        EXPECT_EQ(userHeader, authorizationOf(requests[0]));
        EXPECT_EQ("Authorization: OWLocal nonce=\"b94e4d42-e521\", cookie=\"40639443152798\"",
                  authorizationOf(requests[1]));
        EXPECT_EQ(userHeader, authorizationOf(requests[2]));
        EXPECT_EQ(2U, peer.connections());
        ::unlink(cookie.c_str());
    }
}

TEST(Login, IsRepeatedOnEveryNewConnection) {
    const support::TempDir directory;
    const std::string challenge = localChallenge(writeCookie(directory, "1"));
    ScriptedPeer peer({Step::answerAndClose(challenge), Step::answerAndClose(good),
                       Step::answerAndClose(challenge), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(1U, read(client));
}

TEST(Login, IsRepeatedAfterAServerRejectsMPost) {
    const support::TempDir directory;
    const std::string challenge = localChallenge(writeCookie(directory, "1"));
    ScriptedPeer peer({Step::answerAndClose(challenge),
                       Step::answerAndClose(wire::statusReply("510 Not Extended")),
                       Step::answerAndClose(challenge), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ(userHeader, authorizationOf(peer.requests().at(2)));
    EXPECT_NE(userHeader, authorizationOf(peer.requests().at(3)));
}

// The outcome of a challenge with this cookie file. Fails if the client sends anything after the challenge.
std::string messageOfCookieFile(const std::string& path) {
    ScriptedPeer peer({Step::answerAndClose(localChallenge(path)), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    const std::string message = messageOfReading(client);
    EXPECT_EQ(1U, peer.requests().size()) << path;
    return message;
}

std::string rejected(const std::string& path, const std::string& reason) {
    return "HTTPException: Rejected local authentication file " + path + ": " + reason;
}

TEST(Login, ReportsAMissingCookieFile) {
    const support::TempDir directory;
    EXPECT_EQ("HTTPException: Unable to open local authentication file: 2(No such file or directory)",
              messageOfCookieFile(directory.file("missing")));
}

TEST(Login, ReportsACookieFileWithATimeOutOfRange) {
    if (sizeof(std::time_t) > 4)
        GTEST_SKIP() << "a time_t of 64 bits holds the time";
    const support::TempDir directory;
    const std::string path = writeCookie(directory, "1");
    ASSERT_EQ(0, support::runProgram({"/usr/bin/touch", "-d", "2040-01-01", path}).exitCode);
    EXPECT_EQ("HTTPException: Unable to open local authentication file: 75(Value too large for defined data "
              "type)",
              messageOfCookieFile(path));
}

TEST(Login, IgnoresAChallengeFromWhereItIsMalformed) {
    for (const char* const challenge : {"OWLocal nonce", "OWLocal nonce=b94e, cookiefile=\"/dev/null\"",
                                        "OWLocal cookiefile=\"/dev/null"}) {
        ScriptedPeer peer({Step::answerAndClose(unauthorized(challenge))});
        CIMClient client(peer.url().c_str(), "root/cimv2");
        EXPECT_EQ(rejected("", "not an absolute path"), messageOfReading(client)) << challenge;
    }
}

TEST(Login, RejectsACookieFileWithoutAnAbsolutePath) {
    const support::TempDir directory;
    writeCookie(directory, "1");
    support::inChild(directory.path(), [&] {
        EXPECT_EQ(rejected("cookie", "not an absolute path"), messageOfCookieFile("cookie"));
        EXPECT_EQ(rejected("", "not an absolute path"), messageOfCookieFile(""));
    });
}

TEST(Login, RejectsACookieThatIsNotInARegularFile) {
    const support::TempDir directory;
    const std::string link = directory.file("link");
    ASSERT_EQ(0, ::symlink(writeCookie(directory, "1").c_str(), link.c_str()));
    const std::string fifo = directory.file("fifo");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), S_IRUSR | S_IWUSR));
    for (const std::string& path : {link, fifo, directory.path(), std::string("/dev/null")})
        EXPECT_EQ(rejected(path, "not a regular file"), messageOfCookieFile(path));
}

TEST(Login, RejectsACookieFileThatOthersMayAccess) {
    const support::TempDir directory;
    for (const mode_t mode : {0644, 0440, 0420, 0404, 0401}) {
        const std::string path = writeCookie(directory, "1", mode);
        EXPECT_EQ(rejected(path, "accessible to other users"), messageOfCookieFile(path));
        ::unlink(path.c_str());
    }
}

TEST(Login, RejectsACookieFileOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    const support::TempDir directory;
    const std::string path = writeCookie(directory, "1");
    ASSERT_EQ(0, ::chown(path.c_str(), 1, 1));
    EXPECT_EQ(rejected(path, "owned by another user"), messageOfCookieFile(path));
}

TEST(Login, RejectsACookieThatIsNotOneNumber) {
    const support::TempDir directory;
    const std::string longest(64, '7');
    for (const std::string& content :
         {std::string(), std::string("\n"), std::string("1\n\n"), std::string("1\n2"), std::string("1\r\n"),
          std::string("12a"), std::string(" 1"), std::string("-1"), std::string("1\0", 2), longest + "7",
          longest + "7\n", std::string(1000000, '7')}) {
        const std::string path = writeCookie(directory, content);
        EXPECT_EQ(rejected(path, "not a single number"), messageOfCookieFile(path));
        ::unlink(path.c_str());
    }
    ScriptedPeer peer(
        {Step::answerAndClose(localChallenge(writeCookie(directory, longest + "\n"))), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ("no exception", messageOfReading(client));
}

TEST(Login, RejectsACookieInAFileOfTheKernel) {
    const char digits[] = "/proc/self/personality"; // owned by this user alone, and only digits
    EXPECT_EQ(rejected(digits, "not a single number"), messageOfCookieFile(digits));
}

TEST(Login, SendsNoCookieToAnotherHost) {
    const support::TempDir directory;
    const std::string challenge = localChallenge(writeCookie(directory, "1"));
    for (const char* host : {"other", "user:secret@other", "[::1]"}) {
        ScriptedPeer peer({Step::answerAndClose(challenge), Step::answer(good)});
        CIMClient client(peer.url("owbinary.wbem", host).c_str(), "root/cimv2");
        EXPECT_EQ("HTTPException: No known authentication schemes", messageOfReading(client)) << host;
        EXPECT_EQ(1U, peer.requests().size());
    }
}

TEST(Login, RejectsControlCharactersInAHeader) {
    const support::TempDir directory;
    const std::string challenge =
        "OWLocal nonce=\"a\tb\", cookiefile=\"" + writeCookie(directory, "1") + "\"";
    ScriptedPeer peer({Step::answerAndClose(unauthorized(challenge)), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2");
    EXPECT_EQ("HTTPException: Control characters in the value of the header Authorization",
              messageOfReading(client));
    EXPECT_EQ(1U, peer.requests().size());
}

TEST(Login, SendsNameAndPasswordOfTheUrlOnDemand) {
    const std::pair<const char*, const char*> examples[] = {{"tester:secret", "dGVzdGVyOnNlY3JldA=="},
                                                            {"a", "YTo="},
                                                            {"a:b", "YTpi"},
                                                            {"\xff\xfe:?>", "//46Pz4="},
                                                            {"a%20b:%0a", "YSUyMGI6JTBh"}};
    for (const auto& [user, encoded] : examples) {
        ScriptedPeer peer({Step::answerAndClose(unauthorized("Basic realm=\"vm\"")), Step::answer(good)});
        CIMClient client(peer.url("owbinary.wbem", std::string(user) + "@localhost").c_str(), "root/cimv2");
        EXPECT_EQ(1U, read(client));
        EXPECT_EQ(1U, read(client));
        const auto requests = peer.requests();
        ASSERT_EQ(3U, requests.size());
        EXPECT_EQ("", authorizationOf(requests[0]));
        EXPECT_EQ(std::string("Authorization: Basic ") + encoded, authorizationOf(requests[1]));
        EXPECT_EQ("", authorizationOf(requests[2])) << "the connection is authenticated";
    }
}

TEST(Login, CallsTheCallbackIfTheUrlHasNoCredentials) {
    auto* const credentials = new Credentials("tester", "secret");
    const ClientAuthCBIFCRef callback(credentials);
    const std::pair<const char*, std::string> examples[] = {{"basic realm=\"vm 1\"", "vm 1"}, {"BASIC", ""}};
    for (const auto& [challenge, realm] : examples) {
        ScriptedPeer peer({Step::answerAndClose(unauthorized(challenge)), Step::answer(good)});
        CIMClient client(peer.url().c_str(), "root/cimv2", callback);
        EXPECT_EQ(1U, read(client));
        EXPECT_EQ("Authorization: Basic dGVzdGVyOnNlY3JldA==", authorizationOf(peer.requests().at(1)));
        EXPECT_EQ((realm.empty() ? peer.url() : realm).c_str(), credentials->askedFor);
    }
}

TEST(Login, EncodesLineEndsFromTheCallback) {
    const ClientAuthCBIFCRef callback(new Credentials("a\r\nX: y", "b\r\n\r\n"));
    ScriptedPeer peer({Step::answerAndClose(unauthorized("Basic")), Step::answer(good)});
    CIMClient client(peer.url().c_str(), "root/cimv2", callback);
    EXPECT_EQ(1U, read(client));
    EXPECT_EQ("Authorization: Basic YQ0KWDogeTpiDQoNCg==", authorizationOf(peer.requests().at(1)));
}

TEST(Login, FailsWithoutNameAndPassword) {
    const ClientAuthCBIFCRef nameless(new Credentials("", "secret"));
    auto* const unwilling = new Credentials("tester", "secret");
    unwilling->isWilling = false;
    for (const ClientAuthCBIFCRef& callback :
         {ClientAuthCBIFCRef(), nameless, ClientAuthCBIFCRef(unwilling)}) {
        ScriptedPeer peer({Step::answerAndClose(unauthorized("Basic realm=\"vm\"")), Step::answer(good)});
        CIMClient client(peer.url().c_str(), "root/cimv2", callback);
        EXPECT_EQ("HTTPException: No login/password to send", messageOfReading(client));
        EXPECT_EQ(1U, peer.requests().size());
        EXPECT_EQ(1U, read(client)) << "the client stays usable";
    }
}

TEST(Login, IsTriedOnce) {
    ScriptedPeer peer({Step::answerAndClose(unauthorized("Basic realm=\"vm\""))});
    CIMClient client(peer.url("owbinary.wbem", "a:b@localhost").c_str(), "root/cimv2");
    EXPECT_EQ("HTTPException: Unable to process request: Unauthorized: please log in",
              messageOfReading(client));
    EXPECT_EQ(2U, peer.requests().size());
}

TEST(Login, WithAnUnknownSchemeNamesTheUserToTheLocalHostAgain) {
    for (const char* challenge :
         {"Digest realm=\"vm\", nonce=\"1\", qop=\"auth\"", "Negotiate", "Basically", ""}) {
        ScriptedPeer peer({Step::answerAndClose(unauthorized(challenge))});
        CIMClient local(peer.url().c_str(), "root/cimv2");
        EXPECT_EQ("HTTPException: Unable to process request: Unauthorized: please log in",
                  messageOfReading(local));
        EXPECT_EQ(userHeader, authorizationOf(peer.requests().at(1)));
        for (const char* host : {"other", "a:b@localhost"}) {
            CIMClient other(peer.url("owbinary.wbem", host).c_str(), "root/cimv2");
            EXPECT_EQ("HTTPException: No known authentication schemes", messageOfReading(other)) << challenge;
        }
        EXPECT_EQ(4U, peer.requests().size());
    }
}

TEST(Login, AnswersTheChallengeThatItSupports) {
    const std::string reply = wire::statusReply(
        "401 Unauthorized", {"WWW-Authenticate: Digest realm=\"x\"", "WWW-Authenticate: Basic realm=\"y\""});
    ScriptedPeer peer({Step::answerAndClose(reply), Step::answer(good)});
    CIMClient client(peer.url("owbinary.wbem", "a:b@other").c_str(), "root/cimv2");
    EXPECT_EQ(1U, read(client));
}

} // namespace
