// The addresses of URLs.
#include "Clients.hpp"

namespace {

// Whether this host has an IPv6 loopback address.
bool hasIpv6() {
    const int number = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool has = ::bind(number, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(number);
    return has;
}

// A port that is reserved but has no listener.
class ClosedPort {
public:
    ClosedPort()
        : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        m_address.sin_family = AF_INET;
        m_address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof m_address;
        EXPECT_EQ(0, ::bind(m_socket, reinterpret_cast<const sockaddr*>(&m_address), size));
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&m_address), &size);
    }
    ~ClosedPort() { ::close(m_socket); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    std::string text() const { return std::to_string(ntohs(m_address.sin_port)); }

private:
    int m_socket;
    sockaddr_in m_address{};
};

std::string hostHeader(const ScriptedPeer& peer) {
    const std::string request = peer.requests().at(0);
    const std::size_t at = request.find("\r\nHost: ") + 8;
    return request.substr(at, request.find("\r\n", at) - at);
}

std::string messageOfReadingAt(const std::string& url) {
    CIMClient client(url.c_str(), "root/cimv2");
    return messageOfReading(client);
}

TEST(Address, MayBeAnIpv4HostAndPort) {
    for (const char* host : {"127.0.0.1", "localhost", "LOCALHOST", "%6cocalhost", "user:secret@127.0.0.1"}) {
        ScriptedPeer peer({Step::answer(good)}, Listening::ipv4);
        EXPECT_EQ("no exception", messageOfReadingAt(peer.url("owbinary.wbem", host))) << host;
        EXPECT_EQ(std::string(host).substr(std::string(host).rfind('@') + 1), hostHeader(peer));
    }
}

TEST(Address, MayBeAnIpv6AddressInBracketsAndAPort) {
    if (!hasIpv6())
        GTEST_SKIP() << "this host has no IPv6";
    ScriptedPeer peer({Step::answer(good)}, Listening::ipv6);
    EXPECT_EQ("no exception", messageOfReadingAt(peer.url()));
    EXPECT_EQ("[::1]", hostHeader(peer));
}

TEST(Address, OfAUnixDomainSocketDoesNotResolveTheHost) {
    ScriptedPeer peer({Step::answer(good)});
    const std::string noHost(70, 'x');
    EXPECT_EQ("no exception", messageOfReadingAt(peer.url("owbinary.wbem", noHost)));
    EXPECT_EQ("no exception", messageOfReadingAt(peer.url("owbinary", "[::1]")));
    EXPECT_EQ("no exception",
              messageOfReadingAt("  OWBinary.WBEM" + peer.url("", "host") + "/root/:Foo.a=1 "));
}

TEST(Address, WithTheNamespaceOwbinarySelectsTheBinaryProtocol) {
    ScriptedPeer peer({Step::answer(good)});
    EXPECT_EQ("no exception", messageOfReadingAt(peer.url("cimxml.wbem", "localhost") + "/owbinary"));
    EXPECT_EQ("no exception", messageOfReadingAt(peer.url("any", "localhost") + "/owbinary/:Foo"));
    EXPECT_EQ("no exception", messageOfReadingAt(peer.url().substr(16) + "/owbinary")) << "without a scheme";
}

TEST(Address, MayBeTheBuiltInSocket) {
    const std::string builtIn =
        "SocketException: Failed to connect to: /tmp/OW@LCL@APIIPC_72859_Xq47Bf_P9r761-5_J-7_Q: ";
    for (const char* url : {"owbinary.wbem://localhost:owipc", "owbinary.wbem://localhost:OwIpc/root",
                            "ipc://localhost/owbinary", "ipc://localhost:5988/owbinary"})
        EXPECT_EQ(builtIn, messageOfReadingAt(std::string(url)).substr(0, builtIn.size())) << url;
}

TEST(Address, WithANonNumericPortIsASocketPath) {
    const std::string failed = "SocketException: Failed to connect to: ";
    const std::string missing = ": 2(No such file or directory)";
    for (const char* port : {"70000", "5988x", "-1", "+80", "a b"})
        EXPECT_EQ(failed + port + missing,
                  messageOfReadingAt(std::string("owbinary.wbem://localhost:") + port));
    EXPECT_EQ(failed + "a+b" + missing, messageOfReadingAt("owbinary.wbem://localhost:%61+%62"));
}

TEST(Address, WithoutAListenerIsASocketException) {
    const ClosedPort port;
    EXPECT_EQ("SocketException: SocketBaseImpl::connect() failed: 111(Connection refused)",
              messageOfReadingAt("owbinary.wbem://127.0.0.1:" + port.text()));
}

TEST(Address, OfAnUnknownHostThrowsInTheConstructor) {
    const std::string noHost(70, 'x'); // longer than a DNS label may be
    EXPECT_EQ("UnknownHostException: " + noHost,
              messageOfConstruction("owbinary.wbem://" + noHost + ":5988"));
    EXPECT_EQ("UnknownHostException: " + noHost, messageOfConstruction("owbinary.wbem://" + noHost));
    EXPECT_EQ("UnknownHostException: ::g", messageOfConstruction("owbinary.wbem://[::g]"));
    EXPECT_EQ("UnknownHostException: 127.0.0.1", messageOfConstruction("owbinary.wbem://127.0.0.1%00.org"));
}

TEST(Address, InAMalformedUrlThrowsInTheConstructor) {
    for (const char* url : {"owbinary.wbem://[::1", "owbinary.wbem://[]:5988", "owbinary.wbem://[::1]x:5988",
                            "owbinary.wbem://x[::1]:5988", "owbinary.wbem://::1", "owbinary.wbem://host]"})
        EXPECT_EQ(std::string("MalformedURLException: Invalid URL: ") + url, messageOfConstruction(url));
    const std::string withNul = "owbinary.wbem://localhost:%2ftmp%00x";
    EXPECT_EQ("MalformedURLException: ", messageOfConstruction(withNul).substr(0, 23));
    const std::string tooLong = "owbinary.wbem://localhost:%2f" + std::string(107, 'x');
    EXPECT_EQ("MalformedURLException: Not a socket path: /" + std::string(107, 'x'),
              messageOfConstruction(tooLong));
    EXPECT_EQ("no exception", messageOfConstruction(tooLong.substr(0, tooLong.size() - 1)));
    EXPECT_EQ("UnescapeCharForURLException: Invalid escape: %zzx",
              messageOfConstruction("owbinary.wbem://localhost:a%zzx"));
    EXPECT_EQ("UnescapeCharForURLException: Invalid escape: %zz",
              messageOfConstruction("owbinary.wbem://a%zz:5988"));
}

TEST(Url, IsParsedIntoItsParts) {
    const URL url("  OWBinary.WBEM://user:pass@host:%2ftmp%2fx/root/cimv2/:Foo.a=1  ");
    EXPECT_EQ("OWBinary.WBEM://user:pass@host:%2ftmp%2fx/root/cimv2/:Foo.a=1", url.text);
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
    EXPECT_EQ("5988", URL("host:/x").port);
}

TEST(Url, KeepsTheBracketsOfAnIpv6Address) {
    EXPECT_EQ("[::1]", URL("http://[::1]").host);
    EXPECT_EQ("5988", URL("http://[::1]").port);
    EXPECT_EQ("[fe80::1%25eth0]", URL("http://user@[fe80::1%25eth0]:80/x").host);
    EXPECT_EQ("80", URL("http://user@[fe80::1%25eth0]:80/x").port);
}

} // namespace
