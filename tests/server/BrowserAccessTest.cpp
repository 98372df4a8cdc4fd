// What a browser page meets: CORS for the origins allowed, and the page's own
// files served beside the service.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "leaderboard/AllowedOrigins.hpp"
#include "leaderboard/WebRoot.hpp"
#include "server/LiveServer.hpp"

using testing_support::LiveServer;
using testing_support::TempDir;

namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A server allowing one other origin and serving a small page, with a secret
// file outside the page's folder and links into and out of it.
struct PageServer {
    // Declared ahead of the server so that it outlives it: members are destroyed in reverse order.
    TempDir dir;
    std::unique_ptr<LiveServer> live;
    // The page's own origin, port included, in the form a browser would send it.
    std::string own;

    // The folder is filled before the server is built over it. The server that LiveServer came
    // with is dropped, the options are changed, and a second one is started on the same service.
    PageServer() {
        const auto page = dir.path / "page";
        Write(page / "index.html", "<!doctype html><title>Lifeguard</title>");
        // The length is given because the bytes begin with a zero: built from the bare literal,
        // the string would end there and the file would be empty.
        Write(page / "lifeguard.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(page / "assets" / "font.ttf", "font");
        Write(page / ".hidden", "no");
        Write(page / "v1" / "health", "a file that the service's path hides");
        Write(dir.path / "secret.txt", "outside");
        // By its path this link lies in the page's folder; only following it shows that its target
        // does not.
        std::filesystem::create_symlink(dir.path / "secret.txt", page / "out.txt");
        std::filesystem::create_symlink(page / "assets" / "font.ttf", page / "in.ttf");
        live = std::make_unique<LiveServer>();
        live->http.reset();
        std::string error;
        // Added in mixed case while the tests send lower case, so they also depend on Add
        // normalising the host.
        EXPECT_TRUE(live->options.allowOrigins.Add("https://Game.Example", error)) << error;
        live->options.webRoot.emplace(page);
        live->http = std::make_unique<leaderboard::HttpServer>(*live->service, live->options);
        // A fatal gtest assertion cannot be used in a constructor, so a failed start throws and
        // ends the test before the port is read.
        if (!live->http->Start(error)) throw std::runtime_error(error);
        own = "http://127.0.0.1:" + std::to_string(live->http->port());
    }
    // Each call opens its own client, so no connection is carried from one request to the next.
    // Any method not named here goes out as a POST with an empty JSON object. The result is empty
    // when no answer came, so check it before reading it.
    httplib::Result Send(const std::string& method, const std::string& path, httplib::Headers h = {}) const {
        httplib::Client c("127.0.0.1", live->http->port());
        if (method == "GET") return c.Get(path, h);
        if (method == "HEAD") return c.Head(path, h);
        if (method == "OPTIONS") return c.Options(path, h);
        return c.Post(path, h, "{}", "application/json");
    }
};

// Parsing is told not to throw: a body that is not JSON, such as a page, gives an empty code, as
// does an object without an error field. The result must hold an answer.
std::string Code(const httplib::Result& r) {
    const auto j = nlohmann::json::parse(r->body, nullptr, false);
    return j.is_object() ? j.value("error", "") : "";
}

}  // namespace

TEST(AllowedOrigins, TakesExactOriginsAndRefusesTheRest) {
    struct Case {
        const char* text;
        const char* parsed;  // nullptr: refused
    } cases[] = {
        {"https://game.example", "https://game.example"},
        {"HTTPS://Game.Example:8443", "https://game.example:8443"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://localhost", "http://localhost"},
        {"*", nullptr},
        {"game.example", nullptr},
        {"ftp://game.example", nullptr},
        {"https://game.example/", nullptr},
        {"https://game.example/play", nullptr},
        {"https://user@game.example", nullptr},
        {"https://game.example:0", nullptr},
        {"https://game.example:70000", nullptr},
        {"https://game.example:", nullptr},
        {"https://", nullptr},
        {"https://*.example", nullptr},
        {"https://game.example?x=1", nullptr},
        {"null", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto got = leaderboard::AllowedOrigins::Parse(c.text, error);
        if (c.parsed) {
            ASSERT_TRUE(got) << c.text << ": " << error;
            EXPECT_EQ(*got, c.parsed);
        } else {
            EXPECT_FALSE(got) << c.text;
            // The standalone service's refusal at start is recognised by this same wording in the
            // last test.
            EXPECT_NE(error.find("is not an origin"), std::string::npos) << error;
        }
    }
    // With nothing on the list, an origin passes only if what follows its scheme equals the host
    // given second. That host has no scheme, so http and https both match, but the port counts:
    // 9090 is refused on 8080.
    leaderboard::AllowedOrigins none;
    EXPECT_FALSE(none.Allows("https://game.example", "board.example"));
    EXPECT_TRUE(none.Allows("https://board.example", "board.example")) << "its own origin";
    EXPECT_TRUE(none.Allows("http://127.0.0.1:8080", "127.0.0.1:8080"));
    EXPECT_FALSE(none.Allows("http://127.0.0.1:9090", "127.0.0.1:8080"));
    EXPECT_FALSE(none.Allows("", "board.example"));
}

TEST(BrowserAccess, PreflightsFromAllowedOriginsAreAnsweredAndEveryOtherOptionsIs405) {
    PageServer s;
    struct Case {
        const char* origin;
        bool preflight;
        int status;
    } cases[] = {
        {"https://game.example", true, 204},
        {"https://GAME.example", true, 204},
        {"", true, 405},
        {"https://evil.example", true, 405},
        {"http://game.example", true, 405},
        {"https://game.example:444", true, 405},
        {"https://game.example", false, 405},
    };
    for (const Case& c : cases) {
        httplib::Headers h;
        // A row with no origin text leaves the header out altogether.
        if (*c.origin) h.emplace("Origin", c.origin);
        // A browser's preflight names the method it wants to use. Without these headers even the
        // allowed origin gets 405, as the last row shows.
        if (c.preflight) {
            h.emplace("Access-Control-Request-Method", "POST");
            h.emplace("Access-Control-Request-Headers", "authorization,content-type");
        }
        auto r = s.Send("OPTIONS", "/v1/statistics", h);
        ASSERT_TRUE(r) << c.origin;
        EXPECT_EQ(r->status, c.status) << c.origin << " preflight " << c.preflight;
        if (c.status == 204) {
            // The origin is echoed as it was sent, capitals included, because a browser compares
            // the header with its own origin exactly. GAME.example is thus matched without regard
            // to case yet returned unchanged.
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.origin);
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Headers"), "Authorization, Content-Type");
            EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
        } else {
            EXPECT_EQ(Code(r), "method_not_allowed") << r->body;
            EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin"));
        }
    }
    // The page's own origin needs no --allow-origin.
    auto r = s.Send("OPTIONS", "/v1/login", {{"Origin", s.own}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(r);
    // Only game.example was added to the list, so this passes because the origin equals the host
    // and port the request was sent to.
    EXPECT_EQ(r->status, 204);
}

// A browser hides an answer's status and body from a page of another origin unless the header is
// there, so a 401 or 404 needs it as much as a 200.
TEST(BrowserAccess, AnswersCarryTheAllowedOriginErrorsIncluded) {
    PageServer s;
    struct Case {
        const char* method;
        const char* path;
        const char* origin;
        int status;
        bool allowed;
    } cases[] = {
        {"GET", "/v1/health", "https://game.example", 200, true},
        {"POST", "/v1/display-name", "https://game.example", 401, true},  // no token: the page must read why
        {"GET", "/v1/nothing", "https://game.example", 404, true},
        {"GET", "/v1/health", "https://evil.example", 200, false},
        {"GET", "/v1/health", "", 200, false},
    };
    for (const Case& c : cases) {
        httplib::Headers h;
        if (*c.origin) h.emplace("Origin", c.origin);
        auto r = s.Send(c.method, c.path, h);
        ASSERT_TRUE(r) << c.path;
        // An origin not on the list still gets its 200; only the header is withheld, and the
        // browser does the blocking.
        EXPECT_EQ(r->status, c.status) << c.path;
        EXPECT_EQ(r->has_header("Access-Control-Allow-Origin"), c.allowed) << c.path << " from " << c.origin;
        if (c.allowed) {
            EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), c.origin);
        }
        // Expected even when no Origin was sent: otherwise a cache could hand an answer stored
        // without the header to an allowed page.
        EXPECT_EQ(r->get_header_value("Vary"), "Origin");
    }
}

TEST(BrowserAccess, ThePageIsServedFromItsFolderAndNothingOutsideIt) {
    PageServer s;
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* type;  // for a 200
    } cases[] = {
        {"GET", "/", 200, "text/html; charset=utf-8"},
        {"GET", "/index.html", 200, "text/html; charset=utf-8"},
        {"HEAD", "/index.html", 200, "text/html; charset=utf-8"},
        {"GET", "/lifeguard.wasm", 200, "application/wasm"},
        {"GET", "/assets/font.ttf", 200, "font/ttf"},
        {"GET", "/assets/", 404, nullptr},  // a folder without index.html
        {"GET", "/in.ttf", 200, "font/ttf"},  // a link that stays inside
        {"GET", "/out.txt", 404, nullptr},    // a link that leads out
        {"GET", "/../secret.txt", 404, nullptr},
        {"GET", "/assets/../../secret.txt", 404, nullptr},
        {"GET", "/%2e%2e/secret.txt", 404, nullptr},
        {"GET", "/.hidden", 404, nullptr},
        {"GET", "/missing.js", 404, nullptr},
        {"POST", "/index.html", 405, nullptr},
        {"GET", "/v1/health", 200, "application/json"},  // the service's, not the file
    };
    for (const Case& c : cases) {
        auto r = s.Send(c.method, c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.method << " " << c.path;
        if (c.status == 200) {
            EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
            // HEAD gives the same status and type as GET, without the content.
            if (std::string(c.method) == "HEAD") EXPECT_TRUE(r->body.empty());
        } else {
            // Refused page paths answer with a JSON error code too, just as the service's own
            // paths do.
            EXPECT_NE(Code(r), "") << c.path << ": " << r->body;
        }
        // This word is the content of secret.txt, looked for in every row, so a leak shows even
        // where the status is as expected.
        EXPECT_EQ(r->body.find("outside"), std::string::npos) << c.path;
    }
    auto wasm = s.Send("GET", "/lifeguard.wasm");
    EXPECT_EQ(wasm->body, std::string("\0asm\1\0\0\0", 8));
    // The word comes from the file page/v1/health, so its absence shows that the service answered
    // and not the folder.
    EXPECT_EQ(s.Send("GET", "/v1/health")->body.find("hides"), std::string::npos);
}

TEST(BrowserAccess, TheStandaloneServiceRefusesBadOriginsAndAMissingWebRootAtStart) {
    TempDir dir;
    for (const std::string& extra : std::vector<std::string>{"--allow-origin '*'", "--allow-origin https://game.example/",
                                    "--allow-origin game.example", "--web-root " + (dir.path / "none").string()}) {
        // The secret is set in the environment of this one command, and port 0 lets the system
        // pick a free one. Errors are joined to standard output because popen reads only that. The
        // star is quoted to keep the shell from expanding it.
        const std::string cmd = std::string("LIFEGUARD_LEADERBOARD_SECRET=") + testing_support::kSecret + " " +
                                LEADERBOARD_BINARY + " --trust-scores --listen 127.0.0.1:0 --db " +
                                (dir.path / "x.db").string() + " " + extra + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512] = {};
        std::string said;
        while (fgets(buf, sizeof buf, p)) said += buf;
        // Reading ends once the output is closed; pclose then waits for the command and returns a
        // wait status, from which the exit code has to be extracted.
        EXPECT_EQ(WEXITSTATUS(pclose(p)), 2) << extra << ": " << said;
        // One check serves both kinds of refusal: the first three rows concern the origin, the
        // fourth the folder.
        EXPECT_TRUE(said.find("is not an origin") != std::string::npos || said.find("is not a folder") != std::string::npos)
            << said;
    }
}
