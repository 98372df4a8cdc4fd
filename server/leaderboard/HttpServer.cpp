/*
 * Answers HTTP for the leaderboard service: cpp-httplib parses and routes, while HttpFront owns
 * the sockets and threads and hands over whole requests through Listener::Serve. Start registers a
 * shared handler that applies the rate limit, picks between metrics, page files and the service,
 * then counts and logs the answer; what the library refuses itself gets its JSON body in the error
 * handler. Handlers run on several workers at once. The front calls into server_, so it is built
 * after it and torn down first.
 */
#include "leaderboard/HttpServer.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <httplib.h>

namespace leaderboard {

namespace {

// Used for the library's Keep-Alive header and for the front's idleTime, so clients are told the
// time that is kept.
constexpr int kKeepAliveS = 5;  // a kept-alive connection with no next request is closed
// The front counts answers with a constant of its own, also 100; change both together, or the
// header announces a number that is not kept.
constexpr std::size_t kKeepAliveRequests = 100;

// What the library itself refuses, before the service sees the request.
std::pair<const char*, const char*> Reason(int status) {
    switch (status) {
        case 413: return {"payload_too_large", "The request body is larger than the leaderboard takes."};
        case 414: return {"uri_too_long", "The request line is too long."};
        case 416: return {"bad_range", "That range cannot be served."};
        default: return {"bad_request", "The request could not be read."};
    }
}

void WriteJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    // The replace handler substitutes bytes that are not UTF-8, where the default would throw and
    // lose the answer.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// True for /v1 and /v1/x, false for /v1x, which is left to the page's files.
bool ServicePath(const std::string& path) { return path == "/v1" || path.rfind("/v1/", 0) == 0; }

// One answer counted: its route, method and status, its time, and an error's code.
void Count(Metrics& metrics, const httplib::Request& req, const httplib::Response& res, double seconds) {
    metrics.Request(req.path, req.method, res.status, seconds);
    if (res.status < 400) return;
    // Parsed without exceptions: a body that is not JSON gives a discarded value, for which
    // is_object is false.
    const auto body = nlohmann::json::parse(res.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) metrics.Refusal(body["error"].get<std::string>());
}

}  // namespace

// Marks an answer readable by the page that asked, when its origin may; true when it may.
bool HttpServer::Cors(const httplib::Request& req, httplib::Response& res) const {
    // Set even when the origin is refused, so that a cache does not give one origin's answer to
    // another. The error handler also takes it as the sign that Cors has run.
    res.set_header("Vary", "Origin");
    const std::string origin = req.get_header_value("Origin");
    if (!options_.allowOrigins.Allows(origin, req.get_header_value("Host"))) return false;
    res.set_header("Access-Control-Allow-Origin", origin);
    return true;
}

void HttpServer::ServeFile(const httplib::Request& req, httplib::Response& res) const {
    // HEAD arrives through the handler registered with Get, which the library uses for both.
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        WriteJson(res, 405, LeaderboardService::Error(405, "method_not_allowed", "The page's files are read with GET or HEAD.").body);
        return;
    }
    // Needs webRoot to be set; the handler comes here only when it is.
    const auto file = options_.webRoot->Resolve(req.path);
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!file || !in) {
        WriteJson(res, 404, LeaderboardService::Error(404, "not_found", "There is no such file.").body);
        return;
    }
    std::ostringstream content;
    content << in.rdbuf();
    res.status = 200;
    res.set_header("Cache-Control", "no-cache");  // a rebuilt page is seen at the next load
    res.set_content(content.str(), WebRoot::ContentType(*file));
}

// The library's server, handed one whole request at a time by the front.
class HttpServer::Listener : public httplib::Server {
public:
    // False when the connection is to be closed after this answer.
    bool Serve(httplib::Stream& stream, bool closeAfter) {
        bool closed = false;
        // Either sign ends the connection: a false return, or `closed` set by the library.
        // process_request is protected there, hence the derived class.
        return process_request(stream, closeAfter, closed, nullptr) && !closed;
    }
};

// limiter_ reads options_, not the moved-from parameter, so options_ must be declared before it in
// the class.
HttpServer::HttpServer(LeaderboardService& service, HttpOptions options)
    : service_(service), options_(std::move(options)), limiter_(options_.ratePerSecond, options_.rateBurst, &service.store()) {}

HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::ClientAddress(const TrustedProxies& proxies, const httplib::Request& req) {
    // X-Forwarded-For counts only from a trusted peer, since any client can send one; others go by
    // their socket address.
    if (proxies.empty() || !proxies.Trusts(req.remote_addr)) return req.remote_addr;
    std::string forwarded;
    const auto [from, to] = req.headers.equal_range("X-Forwarded-For");
    // Repeated headers are read as one list: the values "a, b" and "c" become "a, b,c".
    for (auto it = from; it != to; ++it) forwarded += (forwarded.empty() ? "" : ",") + it->second;
    return proxies.Client(req.remote_addr, forwarded);
}

std::string HttpServer::url() const { return fmt::format("http://{}:{}", options_.host, port_); }

bool HttpServer::Start(std::string& error) {
    server_ = std::make_unique<Listener>();
    Listener& s = *server_;
    // The service caps each operation's body; a score with its proof is the largest.
    const auto& o = service_.options();
    // The front gets the same limit below, so the two agree on what is too large. With proofs on
    // the larger cap applies: 64 KiB and 1 MiB give 1 MiB.
    const std::size_t maxBody = o.proofs ? std::max(o.maxBodyBytes, o.maxProofBytes) : o.maxBodyBytes;
    s.set_payload_max_length(maxBody);
    s.set_keep_alive_timeout(kKeepAliveS);  // what the answers' Keep-Alive header says
    s.set_keep_alive_max_count(kKeepAliveRequests);

    Metrics* const metrics = o.metrics;
    auto handler = [this, metrics](const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        // With a web root set this is true for /metrics as well, so that path has to be tested
        // before `page` below.
        const bool page = options_.webRoot && !ServicePath(req.path);
        if (!page) Cors(req, res);
        // The key joins address and path, so calls to one operation do not use up another's
        // allowance. Admit gives 0 to go ahead, otherwise the seconds passed on in Retry-After.
        if (const int wait = limiter_.Admit(ClientAddress(options_.trustedProxies, req) + " " + req.path)) {
            res.set_header("Retry-After", std::to_string(wait));
            WriteJson(res, 429, LeaderboardService::Error(429, "too_many_requests",
                                                          "Too many requests; wait a moment and try again.").body);
        } else if (metrics && req.path == "/metrics") {
            if (req.method == "GET") {
                res.status = 200;
                res.set_content(metrics->Text(), "text/plain; version=0.0.4; charset=utf-8");
            } else {
                WriteJson(res, 405, LeaderboardService::Error(405, "method_not_allowed", "Use GET for /metrics.").body);
            }
        } else if (page) {
            ServeFile(req, res);
        } else {
            ServiceRequest r{req.method, req.path, req.get_header_value("Authorization"), req.body, {}};
            for (auto& [k, v] : req.params) r.query.emplace(k, v);
            ServiceReply reply = service_.Handle(r);
            if (reply.status == 401) res.set_header("WWW-Authenticate", "Bearer");
            if (reply.retryAfter > 0) res.set_header("Retry-After", std::to_string(reply.retryAfter));
            WriteJson(res, reply.status, reply.body);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (metrics) Count(*metrics, req, res, seconds);
        if (options_.log) options_.log(fmt::format("{} {} {} {:.1f} ms", req.method, req.path, res.status, seconds * 1000));
    };
    // Every path goes to the service, which knows the operations and their methods.
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);
    s.Patch(".*", handler);
    // Registered apart from the shared handler, so these requests take nothing from the rate
    // limit.
    s.Options(".*", [this, metrics](const httplib::Request& req, httplib::Response& res) {
        const bool preflight = req.has_header("Access-Control-Request-Method");
        if (preflight && Cors(req, res)) {
            res.status = 204;
            res.set_header("Access-Control-Allow-Methods", "GET, POST");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            // Lets the browser reuse the permission for 600 seconds before it asks again.
            res.set_header("Access-Control-Max-Age", "600");
        } else {
            res.set_header("Allow", "GET, HEAD, POST");
            WriteJson(res, 405, LeaderboardService::Error(405, "method_not_allowed",
                                                          preflight ? "This origin may not call the leaderboard from a "
                                                                      "page; its operator names the pages allowed with "
                                                                      "--allow-origin."
                                                                    : "OPTIONS here is only a browser's preflight.")
                                    .body);
        }
        if (metrics) Count(*metrics, req, res, 0);
        if (options_.log) options_.log(fmt::format("{} {} {}", req.method, req.path, res.status));
    });
    s.set_error_handler(httplib::Server::HandlerWithResponse([this, metrics](const httplib::Request& req, httplib::Response& res) {
        // The library calls this for the handlers' own errors too. Those have a body already and
        // are left alone, or the service's error code would be lost and the answer counted twice.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (!res.has_header("Vary")) Cors(req, res);
        // A status that is not an error yet goes out as 400.
        const int status = res.status >= 400 ? res.status : 400;
        auto [code, message] = Reason(status);
        WriteJson(res, status, LeaderboardService::Error(status, code, message).body);
        if (metrics) Count(*metrics, req, res, 0);  // refused by the library before any handler ran
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Runs when a handler throws. The exception's text stays out of the answer, and the body set
    // here makes the error handler pass it by.
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        WriteJson(res, 500, LeaderboardService::Error(500, "internal", "The leaderboard failed on that request.").body);
    });

    HttpFront::Options front;
    front.workers = std::max(1, options_.threads);
    // Fractions count: 2.5 seconds become 2500 ms.
    front.requestTime = std::chrono::milliseconds(static_cast<long long>(options_.requestSeconds * 1000));
    front.idleTime = std::chrono::seconds(kKeepAliveS);
    front.perAddress = options_.connectionsPerAddress;
    front.memoryBudget = options_.uploadMemoryBytes;
    front.maxBody = maxBody;
    // Without proxies the function stays unset and the front counts every address. It is given the
    // socket's address, as no header has been read when a connection is accepted.
    if (!options_.trustedProxies.empty())
        front.trustedProxy = [this](const std::string& address) { return options_.trustedProxies.Trusts(address); };
    // The lambda holds s by reference, so server_ must outlive front_ and its workers.
    front_ = std::make_unique<HttpFront>(
        front, [&s](httplib::Stream& stream, bool closeAfter) { return s.Serve(stream, closeAfter); },
        [metrics](int status, const std::string& code, const std::string& message) {
            if (metrics) metrics->Refusal(code);  // refused while the request was being read: no route yet
            return LeaderboardService::Error(status, code, message).body.dump();
        });
    // No thread runs yet, so on failure both objects can simply go; `error` has the reason, and a
    // later Start builds them anew.
    if (!front_->Listen(options_.host, options_.port, error)) {
        front_.reset();
        server_.reset();
        return false;
    }
    // The port really bound, which differs from options_.port when that is 0.
    port_ = front_->port();
    front_->Start();
    return true;
}

void HttpServer::Stop() {
    // Joins the workers, which may be inside a handler, before the server that owns the handlers
    // is destroyed. With no front, as on a second call, nothing is left to do.
    if (front_) front_->Stop();
    front_.reset();
    server_.reset();
}

}  // namespace leaderboard
