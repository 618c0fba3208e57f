// `owbctl doctor`.
#include "Owbctl.hpp"
#include "support/Manager.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <map>
#include <sys/stat.h>

namespace owbctl_test {
namespace {

using nlohmann::json;

/** The checks by their names. */
std::map<std::string, json> checksOf(const support::ProgramResult& result) {
    const json document = json::parse(result.out);
    std::map<std::string, json> checks;
    for (const json& check : document.at("checks"))
        checks[check.at("name")] = check;
    return checks;
}

support::ProgramResult doctor(const std::string& url) {
    return owbctl({"--url", url, "doctor", "-o", "json"});
}

bool holds(const json& text, const std::string& part) {
    return text.get<std::string>().find(part) != std::string::npos;
}

std::string urlOf(const support::ScriptedPeer& peer, const std::string& login) {
    const std::string url = peer.url();
    const std::size_t host = url.find("://") + 3;
    return url.substr(0, host) + login + "@" + url.substr(host);
}

/** A reply with an instance of the group that the doctor reads, on a connection that ends with it. */
support::Step operatingSystem() {
    return support::Step::answerAndClose(
        support::wire::chunkedReply(support::wire::enumeration({support::wire::instance(
            "QAV_OperatingSystem", {support::wire::stringProperty("_INIT_LOAD_PARAMETERS", "quiet")})})));
}

TEST(Doctor, ARunningManagerPassesAllChecks) {
    support::Manager manager;
    const support::ProgramResult result = doctor(manager.url());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    auto checks = checksOf(result);
    EXPECT_EQ(checks["URL"]["result"], "ok");
    EXPECT_EQ(checks["URL"]["finding"],
              manager.url() + ": binary protocol over the socket " + manager.socketPath());
    EXPECT_EQ(checks["URL"]["advice"], nullptr);
    EXPECT_EQ(checks["socket"]["result"], "ok");
    EXPECT_TRUE(holds(checks["socket"]["finding"],
                      "served by process " + std::to_string(manager.daemon().pid()) + " (owbcimomd) of "))
        << checks["socket"];
    EXPECT_EQ(checks["manager"]["result"], "ok");
    EXPECT_TRUE(holds(checks["manager"]["finding"], "answers for group 4 (QAV_OperatingSystem) in "));
    EXPECT_EQ(checks["/proc"]["result"], "ok");
}

TEST(Doctor, AManagerThatWasStoppedLeavesNoSocket) {
    support::Manager manager;
    manager.end(SIGTERM);
    const support::ProgramResult result = doctor(manager.url());
    EXPECT_EQ(result.exitCode, 1);
    auto checks = checksOf(result);
    EXPECT_EQ(checks["URL"]["result"], "ok");
    EXPECT_EQ(checks["socket"]["result"], "fail");
    EXPECT_EQ(checks["socket"]["finding"], manager.socketPath() + ": No such file or directory");
    EXPECT_TRUE(holds(checks["socket"]["advice"], "Start the object manager"));
    EXPECT_EQ(checks["manager"]["result"], "fail");
    EXPECT_EQ(checks["manager"]["finding"],
              "cannot read group 4 (QAV_OperatingSystem): no such file or directory: " +
                  manager.socketPath());
}

TEST(Doctor, AKilledManagerLeavesASocketWithoutAListener) {
    support::Manager manager;
    manager.end(SIGKILL);
    auto checks = checksOf(doctor(manager.url()));
    EXPECT_EQ(checks["socket"]["result"], "fail");
    EXPECT_TRUE(holds(checks["socket"]["finding"], "Connection refused: no process listens"))
        << checks["socket"];
    EXPECT_TRUE(holds(checks["socket"]["advice"], "restart it"));
}

TEST(Doctor, AFileIsReportedAsNotASocket) {
    const support::TempDir directory;
    auto checks = checksOf(doctor(support::urlOf(directory.write("file", ""))));
    EXPECT_EQ(checks["socket"]["finding"], directory.file("file") + ": not a socket");
    EXPECT_EQ(checks["socket"]["advice"], "Check the path in the URL");
}

TEST(Doctor, AMalformedUrlIsReportedWithTheValidForm) {
    const support::ProgramResult result = doctor("owbinary.wbem://me:secret@:1");
    EXPECT_EQ(result.exitCode, 1);
    auto checks = checksOf(result);
    EXPECT_EQ(checks["URL"]["result"], "fail");
    EXPECT_EQ(checks["URL"]["finding"], "invalid URL: owbinary.wbem://me:***@:1");
    EXPECT_TRUE(holds(checks["URL"]["advice"], "scheme://"));
    EXPECT_EQ(checks.count("socket"), 0u);
    EXPECT_EQ(checks.count("manager"), 0u);
}

TEST(Doctor, AnErrorOfTheManagerIsReportedWithItsText) {
    const support::ScriptedPeer peer(
        {support::Step::answer(support::wire::cimErrorReply(5, "no such class"))}, support::Listening::ipv4);
    auto checks = checksOf(doctor(peer.url()));
    EXPECT_TRUE(holds(checks["URL"]["finding"], "binary protocol to ")) << checks["URL"];
    EXPECT_EQ(checks.count("socket"), 0u) << "none over TCP";
    EXPECT_EQ(checks["manager"]["result"], "fail");
    EXPECT_EQ(checks["manager"]["finding"],
              "cannot read group 4 (QAV_OperatingSystem): the class is not known there: no such class");
}

TEST(Doctor, AnInvalidPasswordIsReportedAlthoughReadsNeedNone) {
    const std::string refused = "HTTP/1.1 401 Unauthorized: wrong name or password\r\n"
                                "WWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: 0\r\n\r\n";
    const support::ScriptedPeer peer({operatingSystem(), support::Step::answerAndClose(refused)},
                                     support::Listening::ipv4);
    const support::ProgramResult result = doctor(urlOf(peer, "agent:se\xc3\xa4t"));
    EXPECT_EQ(result.exitCode, 1);
    auto checks = checksOf(result);
    EXPECT_EQ(checks["manager"]["result"], "ok");
    EXPECT_EQ(checks["login"]["result"], "fail");
    EXPECT_EQ(checks["login"]["finding"], "user agent is rejected: 401 Unauthorized: wrong name or password");
    EXPECT_TRUE(holds(checks["login"]["advice"], "owbcimom-passwd"));
    const std::string request = peer.requests().back();
    EXPECT_NE(request.find("\r\nAuthorization: Basic YWdlbnQ6c2XDpHQ=\r\n"), std::string::npos) << request;
    EXPECT_EQ(result.out.find("se\xc3\xa4t"), std::string::npos) << "the password is not shown";
}

TEST(Doctor, AUserWhoIsAcceptedPassesTheCheck) {
    const support::ScriptedPeer peer(
        {operatingSystem(), support::Step::answerAndClose("HTTP/1.1 200 Ok\r\n"
                                                          "Content-Length: 0\r\n\r\n")},
        support::Listening::ipv4);
    auto checks = checksOf(doctor(urlOf(peer, "agent:secret")));
    EXPECT_EQ(checks["login"]["result"], "ok");
    EXPECT_EQ(checks["login"]["finding"], "user agent is not rejected");
}

TEST(Doctor, AnAnswerWithoutResultOfTheLoginIsAWarning) {
    const support::ScriptedPeer peer(
        {operatingSystem(), support::Step::answerAndClose("HTTP/1.1 429 Too many\r\n\r\n")},
        support::Listening::ipv4);
    auto checks = checksOf(doctor(urlOf(peer, "agent:secret")));
    EXPECT_EQ(checks["login"]["result"], "warn");
    EXPECT_EQ(checks["login"]["finding"], "cannot check user agent: 429 Too many");
    EXPECT_EQ(checksOf(doctor("http://agent:secret@127.0.0.1:1"))["login"]["finding"],
              "cannot check user agent: no answer");
}

TEST(Doctor, ThePasswordIsTriedInTheProtocolOfTheUrl) {
    const support::Step ok = support::Step::answerAndClose("HTTP/1.1 200 Ok\r\nContent-Length: 0\r\n\r\n");
    const auto lastRequestTo = [&ok](const std::string& scheme, support::Listening listening) {
        const support::ScriptedPeer peer({operatingSystem(), ok}, listening);
        doctor(peer.url(scheme, "agent:secret@127.0.0.1"));
        return peer.requests().back();
    };
    const std::string binary = lastRequestTo("owbinary.wbem", support::Listening::ipv4);
    EXPECT_NE(binary.find("\r\nContent-Type: application/x-owbinary; "), std::string::npos) << binary;
    EXPECT_NE(binary.find("\r\nAuthorization: Basic YWdlbnQ6c2VjcmV0\r\n"), std::string::npos) << binary;
    const std::string overSocket = lastRequestTo("owbinary.wbem", support::Listening::unixDomain);
    EXPECT_NE(overSocket.find("\r\nAuthorization: Basic YWdlbnQ6c2VjcmV0\r\n"), std::string::npos);
    const std::string xml = lastRequestTo("http", support::Listening::ipv4);
    EXPECT_NE(xml.find("\r\nContent-Type: application/xml; "), std::string::npos) << xml;
    EXPECT_NE(xml.find("<IMETHODCALL NAME=\"EnumerateClassNames\">"), std::string::npos) << xml;
}

TEST(Doctor, ALoginThatCannotBeTriedIsAWarning) {
    auto checks = checksOf(doctor("https://agent:secret@127.0.0.1:1"));
    if (checks["URL"]["result"] == "ok")
        EXPECT_EQ(checks["login"]["finding"], "cannot check user agent: no answer");
    else
        EXPECT_EQ(checks["URL"]["finding"], "https://agent:***@127.0.0.1:1: the client library has no TLS");
    EXPECT_EQ(checksOf(doctor("ipc://agent:secret@localhost"))["login"]["finding"],
              "cannot check user agent: only the client library knows its socket");
}

/** The login check of a URL with the user "agent" at owbcimomd, where the password is "secret". */
json loginWith(const std::string& scheme, const std::string& password) {
    const support::TempDir directory;
    const std::string users =
        directory.writeSecret("users", "agent:$6$salt$egUxKNxDs8kPfh8iPMNcosMhb2eWah6d3R44JDm5"
                                       "Rj/j/XWR5E33QPd0YmHXoDHOIDR6kL5D3JcQcz0O8FHE00\n");
    support::Daemon manager({OWBCIMOMD, "--socket", directory.file("socket"), "--no-state", "--listen",
                             "127.0.0.1:0", "--users", users});
    const std::string ready = manager.nextErrorLine();
    const std::string port = ready.substr(ready.rfind(':') + 1);
    return checksOf(doctor(scheme + "://agent:" + password + "@127.0.0.1:" + port))["login"];
}

TEST(Doctor, TheRealObjectManagerChecksThePasswordInBothProtocols) {
    for (const char* const scheme : {"http", "owbinary.wbem"}) {
        SCOPED_TRACE(scheme);
        EXPECT_EQ(loginWith(scheme, "secret")["finding"], "user agent is not rejected");
        const json rejected = loginWith(scheme, "wrong");
        EXPECT_EQ(rejected["result"], "fail");
        EXPECT_EQ(rejected["finding"], "user agent is rejected: 401 Unauthorized: wrong name or password");
    }
}

TEST(Doctor, AUrlWithoutAUserSkipsTheLoginCheck) {
    support::Manager manager;
    EXPECT_EQ(checksOf(doctor(manager.url())).count("login"), 0u);
    EXPECT_EQ(checksOf(doctor("http://127.0.0.1:1")).count("login"), 0u);
}

TEST(Doctor, AManagerWithoutTheInstanceIsAWarning) {
    const support::ScriptedPeer peer({instances({})});
    const support::ProgramResult result = doctor(peer.url());
    EXPECT_EQ(result.exitCode, 0);
    auto checks = checksOf(result);
    EXPECT_EQ(checks["manager"]["result"], "warn");
    EXPECT_TRUE(holds(checks["manager"]["finding"], "has no instance for group 4"));
}

TEST(Doctor, ASilentManagerEndsTheChecksAfterTheTimeout) {
    const support::ScriptedPeer peer({support::Step::staySilent()});
    const support::ProgramResult result = owbctl({"--url", peer.url(), "doctor", "--timeout", "1"});
    EXPECT_EQ(result.exitCode, 124);
    EXPECT_NE(result.out.find("\nok    socket     "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  /proc      "), std::string::npos) << result.out;
    const std::string end =
        "fail  manager    timed out after 1 s\n"
        "                 The connection is accepted and not answered: read the log of the "
        "object manager, or restart it\n";
    EXPECT_EQ(result.out.substr(result.out.size() - std::min(end.size(), result.out.size())), end);
    EXPECT_EQ(result.err, "owbctl: timed out after 1 s\n");
}

TEST(Doctor, TheJsonDocumentOfChecksThatTimedOutIsComplete) {
    const support::ScriptedPeer peer({support::Step::staySilent()});
    const support::ProgramResult result =
        owbctl({"--url", peer.url(), "doctor", "--timeout", "1", "-o", "json"});
    EXPECT_EQ(result.exitCode, 124);
    auto checks = checksOf(result);
    EXPECT_EQ(checks["URL"]["result"], "ok");
    EXPECT_EQ(checks["socket"]["result"], "ok");
    EXPECT_EQ(checks.count("inventory"), 1u);
    EXPECT_EQ(checks["manager"]["result"], "fail");
    EXPECT_EQ(checks["manager"]["finding"], "timed out after 1 s");
}

TEST(Doctor, ALoginCheckThatTimesOutIsReported) {
    const support::ScriptedPeer peer({operatingSystem(), support::Step::staySilent()},
                                     support::Listening::ipv4);
    const support::ProgramResult result =
        owbctl({"--url", urlOf(peer, "agent:secret"), "doctor", "--timeout", "1", "-o", "json"});
    EXPECT_EQ(result.exitCode, 124);
    auto checks = checksOf(result);
    EXPECT_EQ(checks["manager"]["result"], "ok");
    EXPECT_EQ(checks["login"]["finding"], "timed out after 1 s");
}

TEST(Doctor, APortOutOfRangeIsReported) {
    auto checks = checksOf(doctor("http://localhost:99999"));
    EXPECT_EQ(checks["URL"]["result"], "fail");
    EXPECT_EQ(checks["URL"]["finding"], "http://localhost:99999: port 99999 is out of range, 1 to 65535");
    EXPECT_EQ(checks.count("manager"), 0u);
    EXPECT_EQ(checks.count("/proc"), 1u);
}

/** Runs doctor after a shell command, in its own mount namespace. Returns nothing if there is no such
 * namespace. */
std::map<std::string, json> checksWithMounts(const std::string& command) {
    const support::ProgramResult result =
        shell("exec unshare --mount sh -c '" + command + " && exec \"$OWBCTL\" --url x:// doctor -o json'");
    return result.out.empty() ? std::map<std::string, json>() : checksOf(result);
}

TEST(Doctor, AMissingProcessTableIsAFailure) {
    auto checks = checksWithMounts("mount -t tmpfs none /proc");
    if (checks.empty())
        GTEST_SKIP() << "needs a mount namespace";
    EXPECT_EQ(checks["/proc"]["result"], "fail");
    EXPECT_EQ(checks["/proc"]["finding"], "cannot read any process");
    EXPECT_TRUE(holds(checks["/proc"]["advice"], "mount -t proc"));
}

TEST(Doctor, HiddenProcessesOfOtherUsersAreAWarning) {
    auto checks = checksWithMounts("mount -t tmpfs none /proc/1");
    if (checks.empty())
        GTEST_SKIP() << "needs a mount namespace";
    EXPECT_EQ(checks["/proc"]["result"], "warn");
    EXPECT_TRUE(holds(checks["/proc"]["finding"], ", only those of this user")) << checks["/proc"];
    EXPECT_TRUE(holds(checks["/proc"]["advice"], "hidepid")) << checks["/proc"];
}

TEST(Doctor, APathThatIsNotEncodedIsAWarning) {
    auto checks = checksOf(doctor("http://127.0.0.1:/tmp/any"));
    EXPECT_EQ(checks["URL"]["result"], "warn");
    EXPECT_TRUE(holds(checks["URL"]["finding"], ", port 5988, since its port is empty")) << checks["URL"];
}

TEST(Doctor, TheClientLibrarysOwnSocketIsNamedByPortOrScheme) {
    for (const std::string url : {"ipc://localhost", "http://localhost:OwIpc"}) {
        auto checks = checksOf(doctor(url));
        EXPECT_EQ(checks["URL"]["finding"], url + ": CIM-XML over the client library's own socket");
        EXPECT_EQ(checks.count("socket"), 0u) << "only the library knows its path";
    }
}

TEST(Doctor, ANamedPipeAsSwitchIsReportedAndNotRead) {
    const support::TempDir directory;
    auto checks = checksOf(shell("cd '" + directory.path() + "'; mkfifo vdxDebug; \"$OWBCTL\" --url " +
                                 deadUrl() + " doctor -o json --timeout 20"));
    EXPECT_EQ(checks["trace"]["result"], "fail");
    EXPECT_TRUE(holds(checks["trace"]["finding"], "vdxDebug is a named pipe")) << checks["trace"];
}

TEST(Doctor, ATraceOfAgentsIsReportedWithItsLog) {
    const support::TempDir directory;
    const auto finding = [&directory](const std::string& content) {
        directory.write("vdxDebug", content);
        return checksOf(shell("cd '" + directory.path() + "'; \"$OWBCTL\" --url " + deadUrl() +
                              " doctor -o json"))["trace"];
    };
    const json on = finding(" " + directory.file("log") + " \nmore\n");
    EXPECT_EQ(on["result"], "warn");
    EXPECT_TRUE(holds(on["finding"], "on: vdxDebug, of ")) << on;
    EXPECT_TRUE(holds(on["finding"], ", names " + directory.file("log"))) << on;
    EXPECT_FALSE(holds(on["finding"], "cannot be written"));
    EXPECT_TRUE(holds(finding("/nowhere/log\n")["finding"], "/nowhere/log, which cannot be written: "));
    EXPECT_TRUE(holds(finding(directory.path())["finding"], "which cannot be written: Is a directory"));
    EXPECT_EQ(finding("")["result"], "ok") << "a switch without a log";
}

TEST(Doctor, TheTraceOfTheDoctorIsNotReported) {
    const support::TempDir directory;
    const auto checks = checksOf(shell("cd '" + directory.path() + "'; \"$OWBCTL\" --url " + deadUrl() +
                                       " doctor -o json --trace log"));
    EXPECT_FALSE(holds(checks.at("trace")["finding"], "log"));
    EXPECT_NE(support::readFile(directory.file("log")).find("ERROR SocketException "), std::string::npos);
}

TEST(Doctor, ATraceMayGoToAPipe) {
    const support::ProgramResult result =
        owbctl({"--url", deadUrl(), "doctor", "-o", "json", "--trace", "-", "--timeout", "20"});
    EXPECT_EQ(result.exitCode, 1) << "standard error is a pipe";
    EXPECT_NE(result.err.find("ERROR SocketException "), std::string::npos) << result.err;
}

TEST(Doctor, TheTableShowsACheckOnOneLineAndItsAdviceBelow) {
    const support::ProgramResult result = owbctl({"--url", "x://", "doctor"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out.rfind("fail  URL        invalid URL: x://\n"
                               "                 The form is scheme://",
                               0),
              0u)
        << result.out;
    EXPECT_EQ(
        owbctl({"--url", "x://", "doctor", "-o", "line"}).out.rfind("URL = fail: invalid URL: x://; ", 0),
        0u);
    EXPECT_EQ(owbctl({"--url", "x://", "doctor", "-o", "csv"})
                  .out.rfind("name,result,finding,advice\nURL,fail,", 0),
              0u);
}

} // namespace
} // namespace owbctl_test
