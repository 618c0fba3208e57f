// The command line: help, version and usage errors.
#include "Owbctl.hpp"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace owbctl_test {
namespace {

void expectUsageError(const std::vector<std::string>& arguments) {
    const support::ProgramResult result = owbctl(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("owbctl: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\ntry 'owbctl --help'\n"), std::string::npos) << result.err;
}

TEST(Usage, ACommandIsRequired) {
    expectUsageError({});
    expectUsageError({"-o", "csv"});
}

TEST(Usage, UnknownArgumentsAreRejected) {
    expectUsageError({"fetch"});
    expectUsageError({"--bogus"});
    expectUsageError({"groups", "4", "nothing"});
    expectUsageError({"get", "4", "groups"});
}

TEST(Usage, GetRequiresAGroup) {
    expectUsageError({"get"});
}

TEST(Usage, AUrlMayNotBeEmpty) {
    expectUsageError({"get", "4", "--url"});
    expectUsageError({"--url", "", "get", "4"});
    expectUsageError({"--url=", "get", "4"});
    expectUsageError({"get", "4", "--url", ""});
}

TEST(Usage, AGroupIsADecimalNumberUpTo30OrANameOrAClass) {
    for (const char* const group :
         {"31", "-1", "+4", "4x", "x", "0x4", "4.0", "", " 4", "18446744073709551620"}) {
        SCOPED_TRACE(group);
        expectUsageError({"get", "4", group});
    }
}

TEST(Usage, AListHasNoEmptyElementAndARangeAscends) {
    for (const char* const groups :
         {",", "4,", ",4", "4,,5", "4-", "-4", "5-4", "30-31", "1-2-3", "udp-tcp", "4,x"}) {
        SCOPED_TRACE(groups);
        expectUsageError({"groups", groups});
    }
}

TEST(Usage, AClassOfSeveralGroupsIsNoSingleGroup) {
    expectUsageError({"set", "all", "0", "3=x"});
    expectUsageError({"set", "2,4", "0", "3=x"});
    expectUsageError({"instance", "QAV_System.Name=\"x\"", "--group", "1-2"});
    const support::ProgramResult result = owbctl({"set", "QAV_OperatingSystem", "0", "NumberOfUsers=1"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "owbctl: GROUP: 'QAV_OperatingSystem' names several groups, give one of 4, 17\n"
                          "try 'owbctl --help'\n");
}

TEST(Usage, AllIsOfferedOnlyWhereItIsAllowed) {
    EXPECT_EQ(owbctl({"get", "31"}).err,
              "owbctl: GROUP: '31' is neither a group (0 to 30, or all) nor the name or the class of one\n"
              "try 'owbctl --help'\n");
    EXPECT_EQ(owbctl({"set", "31", "0", "3=x"}).err,
              "owbctl: GROUP: '31' is neither a group (0 to 30) nor the name or the class of one\n"
              "try 'owbctl --help'\n");
}

TEST(Usage, NumbersOutOfRangeAreRejected) {
    expectUsageError({"watch", "4", "--interval", "0.05"});
    expectUsageError({"watch", "4", "--interval", "1e9"});
    expectUsageError({"watch", "4", "--interval", "soon"});
    expectUsageError({"watch", "4", "--count", "0"});
    expectUsageError({"watch", "4", "--count", "-1"});
    expectUsageError({"--timeout", "0.0001", "groups"});
    expectUsageError({"--timeout", "-1", "groups"});
    expectUsageError({"--timeout", "nan", "groups"});
    expectUsageError({"watch", "4", "--interval", "nan"});
    expectUsageError({"get", "4", "--row", "-1"});
    expectUsageError({"get", "4", "--row", "2147483648"}); // on 64-bit platforms, too
    expectUsageError({"watch", "4", "--count", "2147483648"});
}

TEST(Usage, AnUnknownFormatIsRejected) {
    expectUsageError({"-o", "xml", "groups"});
    expectUsageError({"-o", "", "groups"});
}

TEST(Usage, HelpGoesToStandardOutputAndListsTheExitStatuses) {
    const support::ProgramResult result = owbctl({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    for (const char* const text :
         {"groups",   "get",      "watch",    "instance", "set",       "processes", "time",
          "doctor",   "version",  "--url",    "--output", "--timeout", "--trace",   "\n   0  ",
          "\n   1  ", "\n   2  ", "\n  12  ", "\n  13  ", "\n  14  ",  "\n  15  ",  "\n 124  "})
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
}

TEST(Usage, TheShortOptionForHelpHasAnotherMeaningForGroupsInTables) {
    EXPECT_EQ(owbctl({"-h"}).out, owbctl({"--help"}).out);
    EXPECT_EQ(owbctl({"groups", "-h"}).exitCode, 0);
    expectUsageError({"get", "-h"});
    expectUsageError({"instance", "-h"});
}

TEST(Usage, ACommandHasItsOwnHelp) {
    const support::ProgramResult result = owbctl({"get", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("GROUP"), std::string::npos);
}

/** How often a help lists an option. */
std::size_t timesListed(const std::string& help, const std::string& option) {
    const std::regex line("\n  (-[a-zA-Z],)?" + option + "[ \n]");
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(help.begin(), help.end(), line), std::sregex_iterator()));
}

TEST(Usage, TheHelpOfACommandListsEachOfItsOptionsOnce) {
    const std::map<std::string, std::vector<std::string>> own = {{"groups", {}},
                                                                 {"get", {"--property", "--row"}},
                                                                 {"watch", {"--interval", "--count"}},
                                                                 {"instance", {"--group", "--row"}},
                                                                 {"set", {}},
                                                                 {"processes", {}},
                                                                 {"time epoch", {}},
                                                                 {"time interval", {"--unit"}},
                                                                 {"doctor", {}},
                                                                 {"version", {}}};
    for (const auto& [command, options] : own) {
        const std::string help = shell("\"$OWBCTL\" " + command + " --help").out;
        SCOPED_TRACE(help);
        std::vector<std::string> all = options;
        for (const char* const option :
             {"--help", "--version", "--url", "--socket", "--output", "--timeout", "--trace"})
            all.emplace_back(option);
        for (const std::string& option : all)
            EXPECT_EQ(timesListed(help, option), 1u) << option;
        EXPECT_EQ(shell("\"$OWBCTL\" help " + command).out, help) << "the command help shows the same";
    }
    EXPECT_EQ(owbctl({"help"}).out, owbctl({"--help"}).out);
}

TEST(Usage, ASimilarNameIsSuggested) {
    const auto reason = [](const std::vector<std::string>& arguments) {
        const support::ProgramResult result = owbctl(arguments);
        EXPECT_EQ(result.exitCode, 2);
        const std::string& text = result.err;
        return text.substr(0, text.find('\n'));
    };
    EXPECT_EQ(reason({"gte", "4"}), "owbctl: unknown command 'gte', did you mean 'get'?");
    EXPECT_EQ(reason({"help", "gruops"}), "owbctl: unknown command 'gruops', did you mean 'groups'?");
    EXPECT_EQ(reason({"time", "epoc"}), "owbctl: unknown command 'epoc', did you mean 'epoch'?");
    EXPECT_EQ(reason({"get", "4", "--propery", "x"}),
              "owbctl: unknown option '--propery', did you mean '--property'?");
    EXPECT_EQ(reason({"groups", "--outptu=json"}),
              "owbctl: unknown option '--outptu=json', did you mean '--output'?");
    EXPECT_EQ(reason({"groups", "-o", "jsno"}),
              "owbctl: --output: 'jsno' is none of table, wide, line, json, csv, did you mean 'json'?");
    EXPECT_EQ(reason({"get", "QAV_Sytem"}), "owbctl: GROUP: 'QAV_Sytem' is neither a group (0 to 30, or all) "
                                            "nor the name or the class of one, did you mean 'QAV_System'?");
    EXPECT_EQ(reason({"get", "interfcaes"}),
              "owbctl: GROUP: 'interfcaes' is neither a group (0 to 30, or "
              "all) nor the name or the class of one, did you mean 'interfaces'?");
    EXPECT_EQ(reason({"get", "2", "--property", "SystmName"}),
              "owbctl: none of the groups has a property 'SystmName', did you mean 'SystemName'?");
}

TEST(Usage, ANameThatIsNotSimilarGetsNoSuggestion) {
    EXPECT_EQ(owbctl({"fetch"}).err, "owbctl: unknown command 'fetch'\ntry 'owbctl --help'\n");
    EXPECT_EQ(owbctl({"groups", "--bogus"}).err, "owbctl: unknown option '--bogus'\ntry 'owbctl --help'\n");
    EXPECT_EQ(owbctl({"version", "4"}).err, "owbctl: unexpected argument '4'\ntry 'owbctl --help'\n");
}

TEST(Usage, TheOptionVersionShowsThatOfTheLibrary) {
    for (const char* const option : {"--version", "-V"}) {
        const support::ProgramResult result = owbctl({option});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "owbctl v1.12\n");
    }
}

TEST(Usage, ASocketIsNamedByItsPath) {
    const support::ScriptedPeer peer({instances({})});
    EXPECT_EQ(owbctl({"--socket", peer.socketPath(), "get", "14"}).exitCode, 0);
    EXPECT_EQ(owbctl({"--url", "unix:" + peer.socketPath(), "get", "14"}).exitCode, 0);
    EXPECT_EQ(shell("OWB_URL=unix:" + peer.socketPath() + " \"$OWBCTL\" get 14").exitCode, 0);
    EXPECT_EQ(
        shell("cd \"$(dirname '" + peer.socketPath() + "')\"; \"$OWBCTL\" --socket peer get 14").exitCode, 0)
        << "a relative path";
    expectUsageError({"--socket", "", "get", "14"});
    EXPECT_EQ(owbctl({"--socket", "/s", "--url", "x", "get", "14"}).err,
              "owbctl: --url and --socket exclude each other\ntry 'owbctl --help'\n");
}

TEST(Usage, APortOutOfRangeIsNoSocket) {
    const support::ProgramResult result = owbctl({"get", "14", "--url", "http://me:secret@localhost:99999"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "owbctl: http://me:***@localhost:99999: port 99999 is out of range, 1 to 65535\n"
                          "try 'owbctl --help'\n");
    EXPECT_EQ(shell("OWB_URL=http://localhost:0 \"$OWBCTL\" watch 14").exitCode, 2);
    EXPECT_EQ(shell("OWB_URL=http://localhost:0 \"$OWBCTL\" groups").exitCode, 0) << "needs no URL";
}

TEST(Usage, TheCommandVersionShowsEachComponent) {
    EXPECT_EQ(owbctl({"version", "-o", "line"}).out.find("owbctl = 1."), 0u);
    const std::string table = owbctl({"version"}).out;
    EXPECT_NE(table.find("\nlibowb v1.12\nclient library " OWBCTL_CLIENT_LIBRARY "\n"), std::string::npos)
        << table;
    EXPECT_EQ(owbctl({"version", "-o", "csv"}).out.rfind("name,version\nowbctl,1.", 0), 0u);
    EXPECT_EQ(nlohmann::json::parse(owbctl({"version", "-o", "json"}).out)["versions"][1],
              nlohmann::json::parse(R"({"name": "libowb", "version": "v1.12"})"));
}

TEST(Usage, TheOptionUrlOverridesTheEnvironment) {
    const support::ScriptedPeer peer({instances({})});
    EXPECT_EQ(shell("OWB_URL=" + peer.url() + " \"$OWBCTL\" get 14").exitCode, 0);
    EXPECT_EQ(shell("OWB_URL=" + peer.url() + " \"$OWBCTL\" get 14 --url " + deadUrl()).exitCode, 15);
    EXPECT_NE(shell("OWB_URL= \"$OWBCTL\" doctor").out.find("%2ftmp%2fOpenWBEM_UDS: "), std::string::npos)
        << "an empty value counts as unset";
}

TEST(Usage, AMessageEscapesControlCharacters) {
    const support::ProgramResult result = owbctl({"get", "\x1b[31m"});
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    EXPECT_NE(result.err.find("\\x1b[31m"), std::string::npos);
}

} // namespace
} // namespace owbctl_test
