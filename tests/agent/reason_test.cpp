// What the exceptions of the client library mean in plain words.
#include "agent/Reason.hpp"

#include <gtest/gtest.h>
#include <owb.h>

#include <initializer_list>

using namespace agent;

namespace {

const char* const url = "http://me:secret@10.0.0.1:5988";

std::string textOf(const std::string& type, const std::string& message) {
    return failureOf({type, message}, url).text;
}

bool isOfConnection(const std::string& type, const std::string& message) {
    return failureOf({type, message}, url).isOfConnection;
}

struct Example {
    const char* message;
    const char* text;
};

void expectTexts(const std::string& type, std::initializer_list<Example> examples) {
    for (const Example& example : examples)
        EXPECT_EQ(textOf(type, example.message), example.text) << type;
}

TEST(Reason, AFailureToConnectNamesThePeer) {
    expectTexts(
        "SocketException",
        {{"SocketBaseImpl::connect() failed: 111(Connection refused)",
          "connection refused: 10.0.0.1 port 5988"},
         {"Failed to connect to: /tmp/s: 13(Permission denied)", "permission denied: 10.0.0.1 port 5988"},
         {"SocketBaseImpl::connect() failed: 113(No route to host)", "no route to host: 10.0.0.1 port 5988"},
         {"SocketBaseImpl::connect() select timedout", "connection timed out: 10.0.0.1 port 5988"},
         {"Failed to connect to: /tmp/s: timed out", "connection timed out: 10.0.0.1 port 5988"},
         {"Client connect timeout (60 seconds) expired.", "connection timed out: 10.0.0.1 port 5988"}});
    EXPECT_EQ(failureOf({"SocketException", "Failed to connect to: /tmp/s: 2(No such file or directory)"},
                        "owbinary.wbem://localhost:%2ftmp%2fs")
                  .text,
              "no such file or directory: /tmp/s");
}

TEST(Reason, ALimitOfThisProcessNamesNoPeer) {
    const std::string message = "SocketBaseImpl::connect() failed: 24(Too many open files)";
    EXPECT_EQ(textOf("SocketException", message), "too many open files");
    EXPECT_FALSE(isOfConnection("SocketException", message));
}

TEST(Reason, AConnectionThatBreaksIsLost) {
    expectTexts("SocketException", {{"send() failed: 104(Connection reset by peer)",
                                     "connection lost: connection reset by peer"}});
}

TEST(Reason, AnAnswerThatDoesNotComeHasATime) {
    expectTexts(
        "SocketTimeoutException",
        {{"Client receive timeout (600 seconds) expired.", "no answer within 600 s: 10.0.0.1 port 5988"},
         {"Client connect timeout (60 seconds) expired.", "connection timed out: 10.0.0.1 port 5988"}});
}

TEST(Reason, AnErrorResponseOfHttpIsShownInItsOwnWords) {
    expectTexts(
        "HTTPException",
        {{"Unable to process request: ", "connection closed without a valid answer: 10.0.0.1 port 5988"},
         {"Unable to process request: Unauthorized", "login rejected"},
         {"Unable to process request: Unauthorized: wrong name or password",
          "login rejected: wrong name or password"},
         {"Unable to process request: Too many requests: too many logins have failed",
          "request rejected: Too many requests: too many logins have failed"},
         {"Received junk from server statusline = HTTP/1.1 200 OK", "malformed reply: HTTP/1.1 200 OK"},
         {"HTTPClient: unable to understand server response. There may be no content in the reply.",
          "malformed reply: it has no length"},
         {"Control characters in the value of the header Host",
          "Control characters in the value of the header Host"}});
}

TEST(Reason, ALoginThatIsNotPossibleIsExplained) {
    expectTexts("HTTPException", {{"No login/password to send", "login required, and the URL has no user"},
                                  {"No known authentication schemes",
                                   "login required, in a scheme that the client library does not have"},
                                  {"Unable to open local authentication file: 13(Permission denied)",
                                   "local login failed: permission denied"},
                                  {"Rejected local authentication file /tmp/c: owned by another user",
                                   "local login failed: /tmp/c: owned by another user"}});
}

TEST(Reason, AnErrorOfTheObjectManagerIsShownWithItsDescription) {
    expectTexts("CIMException",
                {{"class does not exist", "the class is not known there"},
                 {"class does not exist (QAV_Any)", "the class is not known there: QAV_Any"},
                 {"class does not exist in this namespace", "class does not exist in this namespace"},
                 {"requested object could not be found", "no such instance"},
                 {"requested object could not be found (A.Name=\"x\")", "no such instance: A.Name=\"x\""},
                 {"requested object could not be found (no such instance)", "no such instance"},
                 {"Access to CIM resource unavailable to client (only root)", "access denied: only root"},
                 {"namespace does not exist", "no such namespace"},
                 {"invalid parameter passed to method (key (a))", "invalid parameter: key (a)"},
                 {"requested operation is not supported (Name)", "not supported: Name"},
                 {"specified property does not exist (X)", "no such property: X"},
                 {"value supplied is incompatible with type (X)", "invalid value: X"},
                 {"general error (disk full)", "disk full"},
                 {"general error", "the object manager failed without a reason"},
                 {"object already exists", "object already exists"},
                 {"unknown error (a)", "unknown error (a)"}});
}

TEST(Reason, AReplyThatCannotBeReadIsMalformed) {
    expectTexts("CIMException", {{"general error (Invalid XML. <CIM> not found.)",
                                  "malformed reply: Invalid XML. <CIM> not found."},
                                 {"invalid parameter passed to method (Return messageid=1, expected=2)",
                                  "malformed reply: Return messageid=1, expected=2"}});
    expectTexts("XMLParseException", {{"Bad tag: x", "malformed reply: Bad tag: x"}});
    expectTexts("BadCIMSignatureException",
                {{"Received invalid signature.", "malformed reply: Received invalid signature."}});
    expectTexts(
        "IOException",
        {{"Failed reading data", "malformed reply: it is truncated, or its encoding is invalid"},
         {"Failed reading data: a text is too long", "malformed reply: a text is too long"},
         {"Unexpected value received from server.", "malformed reply: it begins with an unknown result"},
         {"Received invalid signature. Got: 1 Expected: 73",
          "malformed reply: Received invalid signature. Got: 1 Expected: 73"}});
}

TEST(Reason, APathThatCannotBeReadIsMalformed) {
    expectTexts("CIMException",
                {{"requested object could not be found (Bad key in string (Name))",
                  "malformed path: Bad key in string (Name)"},
                 {"invalid parameter passed to method (No key values found in instance name: A.)",
                  "malformed path: No key values found in instance name: A."}});
}

TEST(Reason, AnErrorWithoutACodeIsShownAsItIs) {
    expectTexts("IOException",
                {{"the database is locked", "the database is locked"}, {"Out of memory", "out of memory"}});
    expectTexts("CIMErrorException", {{"unsupported-operation", "request rejected: unsupported-operation"}});
}

TEST(Reason, AUrlThatCannotBeUsedIsShownWithoutItsPassword) {
    expectTexts("MalformedURLException", {{"Invalid URL: http://me:secret@", "invalid URL: http://me:***@"},
                                          {"Not a socket path: /a", "invalid URL: not a socket path: /a"}});
    expectTexts("UnescapeCharForURLException", {{"Invalid escape: %zz", "invalid URL: invalid escape: %zz"}});
    expectTexts("UnknownHostException", {{"no.such.host", "unknown host: no.such.host"}});
}

TEST(Reason, MissingTlsIsExplained) {
    expectTexts("SSLException", {{"built without TLS", "the client library has no TLS"},
                                 {"cannot load TLS: libssl.so.3: cannot open shared object file",
                                  "cannot load TLS: libssl.so.3: cannot open shared object file"},
                                 {"TLS handshake failed: the peer closed the connection",
                                  "TLS handshake failed: the peer closed the connection"}});
}

TEST(Reason, AnotherExceptionIsNamedByItsType) {
    EXPECT_EQ(textOf("OutOfBoundsException", "index = 3"), "OutOfBoundsException: index = 3");
    EXPECT_EQ(textOf("SocketException", ""), "SocketException") << "out of memory: it has no message";
}

TEST(Reason, OnlyFailuresThatTheDoctorExplainsAreOfTheConnection) {
    EXPECT_TRUE(
        isOfConnection("SocketException", "SocketBaseImpl::connect() failed: 111(Connection refused)"));
    EXPECT_TRUE(isOfConnection("HTTPException", "Unable to process request: Unauthorized"));
    EXPECT_TRUE(isOfConnection("MalformedURLException", "Invalid URL: x"));
    EXPECT_FALSE(isOfConnection("HTTPException", "Unable to process request: Too many requests"));
    EXPECT_FALSE(isOfConnection("CIMException", "class does not exist"));
    EXPECT_FALSE(isOfConnection("IOException", "Failed reading data"));
}

TEST(Reason, AStatusHasATextWithoutAnException) {
    EXPECT_EQ(failureOf(OWB_NO_INSTANCE).text, "no such instance");
    EXPECT_EQ(failureOf(OWB_BAD_ARGUMENT).text, "the library rejected an argument");
    EXPECT_EQ(failureOf(OWB_NO_CONNECTION).text, "no connection");
    EXPECT_EQ(failureOf(OWB_EXCEPTION).text, "no answer, or an error without a reason");
}

} // namespace
