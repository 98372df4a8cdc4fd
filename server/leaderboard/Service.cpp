/*
 * Answers the leaderboard's operations, each turning a request into a status and a JSON body.
 * Handle routes by path, checks the method, then the session token (not for health or login), then
 * parses a body where one is needed, and passes on the player the token names. Scores take one of
 * two ways: without a proof queue, Statistics stores them at once as unverified; with one, Prove
 * examines the recording and its ticket and queues it, and ProofOutcome later tells what came of
 * it. Store errors and other standard exceptions become 500 replies in Handle.
 */
#include "leaderboard/Service.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <optional>

#include <sstream>

#include <fmt/format.h>

#include "leaderboard/Crypto.hpp"
#include "leaderboard/FloodLimit.hpp"
#include "leaderboard/RunTicket.hpp"
#include "platform/input/InputRecording.hpp"
#include "leaderboard/Validation.hpp"

namespace leaderboard {

using nlohmann::json;

namespace {

// Milliseconds, for the proof queue's times. SystemNow below counts seconds and is the default
// clock_, used for tokens and tickets; the two must not be mixed.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ServiceReply Ok(json body) { return {200, std::move(body)}; }

ServiceReply Unauthorized() {
    return LeaderboardService::Error(401, "unauthorized",
                                     "The session token is missing, malformed, forged or expired; log in again.");
}

// A JSON object, or the reason it is not one.
std::string Size(std::size_t bytes) {
    // Shifts round down: 65536 bytes read as "64 KiB", and one and a half MiB as "1 MiB".
    return bytes >= (1u << 20) ? fmt::format("{} MiB", bytes >> 20) : fmt::format("{} KiB", bytes >> 10);
}

// Fills refusal exactly when it returns nothing, so callers may return it as it stands. The size
// is tested before parsing, so an oversized body costs no parse.
std::optional<json> ParseObject(const std::string& body, std::size_t max, ServiceReply& refusal) {
    if (body.size() > max) {
        refusal = LeaderboardService::Error(413, "payload_too_large", "The request body is larger than " + Size(max) + ".");
        return std::nullopt;
    }
    // The false turns exceptions off: bad JSON comes back as a discarded value and gets a 400,
    // where a throw would end as a 500 in Handle.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        refusal = LeaderboardService::Error(400, "bad_request", "The request body must be a JSON object.");
        return std::nullopt;
    }
    return j;
}

bool IsInt32(const json& v) {
    // Unsigned values come first, because the library also calls them integers: 2^64-1 read as a
    // signed 64-bit number would become -1 and pass the range test below. A number with a fraction
    // part, such as 3.0, is refused.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

// A missing key gives the fallback, which is not tested against the range. A key that is there but
// empty, has trailing characters ("10x") or lies outside min to max gives nothing, which callers
// turn into a 400.
std::optional<std::int64_t> QueryInt(const ServiceRequest& r, const char* key, std::int64_t fallback, std::int64_t min,
                                     std::int64_t max) {
    auto it = r.query.find(key);
    if (it == r.query.end()) return fallback;
    std::int64_t v = 0;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max) return std::nullopt;
    return v;
}

json PlayerJson(const Player& p) { return {{"playerId", p.playerId}, {"displayName", p.displayName}}; }

json EntryJson(const RankedEntry& e) {
    return {{"position", e.position}, {"displayName", e.displayName}, {"value", e.value}, {"playerId", e.playerId},
            {"verified", e.verified}};
}

// The key of an entry, as `after` takes it back: VALUE,REACHED,PLAYER.
std::string KeyOf(const RankedEntry& e) { return fmt::format("{},{},{}", e.value, e.reached, e.playerId); }

template <class T>
bool ParseWhole(std::string_view s, T& out) {
    // The range is that of T: a value too large for the key's field is an error here, not a
    // wrapped number.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

std::optional<BoardKey> ParseKey(std::string_view s) {
    // Splits at the first two commas. In "1200,57,P" they are at 4 and 7, giving 1200, 57 and the
    // rest as the player; a further comma would land in the player id and is left to IsPlayerId to
    // judge.
    const auto a = s.find(','), b = a == std::string_view::npos ? a : s.find(',', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    BoardKey key;
    key.playerId = std::string(s.substr(b + 1));
    if (!ParseWhole(s.substr(0, a), key.value) || !ParseWhole(s.substr(a + 1, b - a - 1), key.reached) ||
        key.reached < 0 || !IsPlayerId(key.playerId))
        return std::nullopt;
    return key;
}

// A page's entries, and the key to ask for the next one while it may have more.
json PageJson(const std::string& statistic, const std::vector<RankedEntry>& page, std::int64_t asked) {
    json entries = json::array();
    for (const RankedEntry& e : page) entries.push_back(EntryJson(e));
    json out{{"statistic", statistic}, {"entries", std::move(entries)}};
    // A full page may have more after it, a short one has not: of 10 asked, 10 entries give a key
    // and 7 give null. When the board ends exactly with a full page, the client gets a key and
    // then an empty page with null.
    out["next"] = !page.empty() && static_cast<std::int64_t>(page.size()) == asked ? json(KeyOf(page.back())) : json(nullptr);
    return out;
}

}  // namespace

// The ticket limit is set per hour but FloodLimit is given a rate per second: 60 an hour becomes
// 1/60. An empty clock falls back to the system's seconds.
LeaderboardService::LeaderboardService(LeaderboardStore& store, TokenSigner signer, ServiceOptions options, Clock clock)
    : store_(store), signer_(std::move(signer)), options_(std::move(options)), clock_(clock ? std::move(clock) : SystemNow),
      tickets_(std::make_unique<FloodLimit>(options_.ticketsPerHour / 3600.0, options_.ticketBurst, &store_)) {}

// Defined here, where FloodLimit is a complete type, as the unique_ptr needs to delete it.
LeaderboardService::~LeaderboardService() = default;

ServiceReply LeaderboardService::Error(int status, std::string code, std::string message) {
    return {status, json{{"error", std::move(code)}, {"message", std::move(message)}}};
}

bool LeaderboardService::KnownStatistic(const std::string& name) const {
    return std::find(options_.statistics.begin(), options_.statistics.end(), name) != options_.statistics.end();
}

ServiceReply LeaderboardService::Handle(const ServiceRequest& r) {
    try {
        const bool post = r.method == "POST", get = r.method == "GET";
        // Answered before the token is looked at, so a probe needs no session.
        if (r.path == "/v1/health") {
            if (!get) return Error(405, "method_not_allowed", "Use GET for /v1/health.");
            return Health();
        }
        constexpr std::string_view kProofs = "/v1/proofs/";
        // True for a path that begins with the prefix; what follows it is parsed as the id in
        // ProofOutcome.
        const bool proofOutcome = r.path.compare(0, kProofs.size(), kProofs) == 0;
        const bool read = r.path == "/v1/leaderboard" || r.path == "/v1/leaderboard/around-me" || proofOutcome;
        const bool known = read || r.path == "/v1/login" || r.path == "/v1/display-name" || r.path == "/v1/statistics" ||
                           r.path == "/v1/ticket";
        if (!known) return Error(404, "not_found", "There is no such operation.");
        if ((read && !get) || (!read && !post))
            return Error(405, "method_not_allowed", std::string("Use ") + (post ? "GET" : "POST") + " for " + r.path + ".");

        ServiceReply refusal;
        if (r.path == "/v1/login") {
            auto body = ParseObject(r.body, options_.maxBodyBytes, refusal);
            return body ? LogIn(*body) : refusal;
        }
        // Everything else speaks for the token's player.
        constexpr std::string_view kBearer = "Bearer ";
        // The scheme must match to the letter, with its one space. An absent header is an empty
        // text and fails here too.
        if (r.authorization.compare(0, kBearer.size(), kBearer) != 0) return Unauthorized();
        // The player comes from the token and from nowhere in the request, so a client cannot act
        // for another by naming him.
        auto player = signer_.Verify(std::string_view(r.authorization).substr(kBearer.size()), clock_());
        if (!player) return Unauthorized();
        if (r.path == "/v1/leaderboard") return Leaderboard(r);
        if (r.path == "/v1/leaderboard/around-me") return AroundMe(*player, r);
        if (r.path == "/v1/ticket") return Ticket(*player);
        if (proofOutcome) return ProofOutcome(*player, std::string_view(r.path).substr(kProofs.size()));
        // The larger body limit is for score uploads with proofs on, since these carry a whole
        // recording; other bodies keep the small one.
        const bool proved = r.path == "/v1/statistics" && options_.proofs;
        auto body = ParseObject(r.body, proved ? options_.maxProofBytes : options_.maxBodyBytes, refusal);
        if (!body) return refusal;
        return r.path == "/v1/display-name" ? DisplayName(*player, *body) : Statistics(*player, *body);
    } catch (const StoreError&) {
        return Error(500, "store_failed", "The leaderboard could not store or read that; try again later.");
    } catch (const std::exception&) {
        return Error(500, "internal", "The leaderboard failed on that request; try again later.");
    }
}

ServiceReply LeaderboardService::LogIn(const json& body) {
    const auto id = body.find("customId");
    if (id == body.end() || !id->is_string() || !IsCustomId(id->get_ref<const std::string&>()))
        return Error(400, "bad_request", "customId must be a text of 16 to 100 letters, digits, '-' or '_'.");
    bool create = false, profile = false;
    // Both flags are optional and stay false when missing. One that is present with another type
    // is refused rather than read as false.
    for (auto [key, out] : {std::pair{"createAccount", &create}, std::pair{"getPlayerProfile", &profile}}) {
        auto it = body.find(key);
        if (it == body.end()) continue;
        if (!it->is_boolean()) return Error(400, "bad_request", std::string(key) + " must be true or false.");
        *out = it->get<bool>();
    }
    // The store is given the SHA-256 of the identifier, not the identifier. Changing the hash
    // would cut the existing accounts off from their players.
    auto player = store_.LogIn(crypto::Sha256Hex(id->get_ref<const std::string&>()), create);
    if (!player) return Error(404, "account_not_found", "No account has this identifier; log in with createAccount.");
    const std::int64_t expires = clock_() + options_.tokenLifetimeSeconds;
    json out{{"sessionToken", signer_.Issue(player->playerId, expires)},
             {"expiresAt", expires},
             {"playerId", player->playerId},
             {"newlyCreated", player->newlyCreated}};
    if (profile) out["profile"] = PlayerJson(*player);
    return Ok(std::move(out));
}

ServiceReply LeaderboardService::DisplayName(const std::string& player, const json& body) {
    const auto name = body.find("displayName");
    if (name == body.end() || !name->is_string()) return Error(400, "bad_request", "displayName must be a text.");
    std::string reason;
    auto clean = CleanDisplayName(name->get_ref<const std::string&>(), reason);
    // The cleaned name is what is stored and sent back, so it may differ from the one the client
    // typed.
    if (!clean) return Error(400, "invalid_display_name", reason);
    // The token was good but the store does not know its player, so the client is told to log in
    // again.
    if (!store_.SetDisplayName(player, *clean)) return Unauthorized();
    return Ok({{"displayName", *clean}});
}

ServiceReply LeaderboardService::Statistics(const std::string& player, const json& body) {
    const auto list = body.find("statistics");
    // No name may repeat and each must be known, so a longer list than the service's own could not
    // be valid.
    if (list == body.end() || !list->is_array() || list->empty() || list->size() > options_.statistics.size())
        return Error(400, "bad_request", "statistics must be a list of 1 to " +
                                             std::to_string(options_.statistics.size()) + " {name, value} objects.");
    std::vector<std::pair<std::string, std::int32_t>> updates;
    // The whole list is checked before anything is stored: a bad third entry leaves the first two
    // unstored as well.
    for (const json& s : *list) {
        if (!s.is_object()) return Error(400, "bad_request", "Each statistic must be a {name, value} object.");
        auto name = s.find("name");
        auto value = s.find("value");
        if (name == s.end() || !name->is_string() || !KnownStatistic(name->get<std::string>()))
            return Error(400, "unknown_statistic", "There is no statistic by that name.");
        if (value == s.end() || !IsInt32(*value))
            return Error(400, "bad_request", "A statistic's value must be a whole number of 32 bits.");
        for (auto& u : updates)
            if (u.first == name->get<std::string>()) return Error(400, "bad_request", "A statistic is named twice.");
        updates.emplace_back(name->get<std::string>(), static_cast<std::int32_t>(value->get<std::int64_t>()));
    }
    // With proofs on, nothing is written to the board here; a score gets there after its replay.
    if (options_.proofs) return Prove(player, body, updates);
    json stored = json::array();
    std::string kept;  // the values that stay higher than the ones sent
    for (auto& [name, value] : updates) {
        KeptStatistic held;
        if (!store_.SetStatistic(player, name, value, false, &held)) return Unauthorized();
        // Taken means the store now holds this value as an unverified one. With 1200 (verified)
        // held and 900 sent, the reply carries 1200, verified, taken false, and the message
        // explains it.
        const bool taken = held.value == value && !held.verified;
        stored.push_back({{"name", name}, {"value", held.value}, {"verified", held.verified}, {"taken", taken}});
        if (!taken)
            kept += fmt::format("{}{} stays at {}{}, not {}", kept.empty() ? "" : "; ", name, held.value,
                                held.verified ? " (verified)" : "", value);
    }
    json out{{"statistics", std::move(stored)}};
    if (!kept.empty()) out["message"] = "The leaderboard keeps the best: " + kept + ".";
    return Ok(std::move(out));
}

ServiceReply LeaderboardService::Ticket(const std::string& player) {
    // Zero lets the request through; another number is the seconds to wait, sent in the message
    // and as retryAfter. The request counts before the player is looked up.
    if (const int wait = tickets_->Admit("ticket " + player)) {
        ServiceReply r = Error(429, "too_many_tickets",
                               fmt::format("This player has asked for many run tickets lately; try again in {} s.", wait));
        r.retryAfter = wait;
        return r;
    }
    if (!store_.FindPlayer(player)) return Unauthorized();
    RunTicket t;
    t.playerId = player;
    // RunTicket::Read refuses seeds from 2^53 up, so the number is reduced first. The limit is a
    // power of two, so the modulo just keeps the low 53 bits.
    t.seed = std::stoull(crypto::RandomHex(8), nullptr, 16) % RunTicket::kSeedLimit;
    t.issuedAt = clock_();
    t.expiresAt = t.issuedAt + options_.ticketLifetimeSeconds;
    return Ok({{"ticket", t.Sign(signer_)},
               {"seed", t.seed},
               {"issuedAt", t.issuedAt},
               {"expiresAt", t.expiresAt},
               {"playerId", player}});
}

ServiceReply LeaderboardService::Prove(const std::string& player, const json& body,
                                      const std::vector<std::pair<std::string, std::int32_t>>& updates) {
    // Adds this service's game version to each refusal, so a client can see which version is
    // verified here.
    auto refuse = [this](int status, std::string code, std::string message) {
        ServiceReply r = Error(status, std::move(code), std::move(message));
        r.body["version"] = options_.gameVersion;
        return r;
    };
    const auto proof = body.find("proof");
    if (proof == body.end() || !proof->is_object())
        return refuse(400, "proof_required", "A score needs its proof: the recording of the run that set it.");
    // The queue's job has room for one statistic and one value, so a list that Statistics accepted
    // is narrowed here.
    if (updates.size() != 1)
        return refuse(400, "bad_request", "A proof proves one score: send one statistic with it.");
    const auto version = proof->find("version");
    const auto recording = proof->find("recording");
    if (version == proof->end() || !version->is_string() || recording == proof->end() || !recording->is_string())
        return refuse(400, "bad_request", "proof must hold the game's version and the recording, both texts.");
    const std::string& sent = version->get_ref<const std::string&>();
    const std::string& text = recording->get_ref<const std::string&>();
    // Read as --replay reads it, before anything runs.
    std::istringstream in(text);
    std::string error;
    auto rec = engine::InputRecording::Read(in, error);
    if (!rec) return refuse(400, "bad_recording", "The proof is not a recording of a run, or it is damaged (" + error + ").");
    // The version sent must be the one in the recording; after this, comparing the sent one with
    // the service's settles both.
    if (!rec->hasStored || rec->version != sent)
        return refuse(400, "bad_recording", "The recording does not say which version of the game played it, "
                                            "or says another than the one sent.");
    if (sent != options_.gameVersion)
        return refuse(409, "other_version",
                      fmt::format("The recording is of version {} of the game; this leaderboard verifies version {}.",
                                  sent, options_.gameVersion));
    if (!rec->complete) return refuse(400, "bad_recording", "The recording has no end line: it was cut short.");
    // The fraction is dropped, so a run less than a second over the limit still passes.
    const auto seconds = static_cast<std::int64_t>(rec->SecondsAfter(0));
    if (seconds > options_.longestRunSeconds)
        return refuse(413, "replay_too_long",
                      fmt::format("The recording lasts {} s, longer than a run can be ({} s at most).", seconds,
                                  options_.longestRunSeconds));
    // Ahead of the store and the queue, so an upload without a good ticket costs neither.
    // CheckTicket builds its replies with plain Error, so the version is added here.
    if (auto refusal = options_.requireTicket ? CheckTicket(player, *proof, *rec) : std::nullopt) {
        refusal->body["version"] = options_.gameVersion;
        return *refusal;
    }
    // Its frames, whatever rate it declares: replay time goes by frames.
    const std::int64_t mostFrames = options_.longestRunSeconds * ServiceOptions::kHighestFps;
    // The seconds tested above shrink as the declared rate grows: 1,000,000 frames declared at
    // 1000 a second claim to last 1000 s, yet all of them must be replayed.
    if (rec->frames > mostFrames)
        return refuse(413, "replay_too_long",
                      fmt::format("The recording holds {} frames, more than a run can ({} at most: {} s at {} frames a second).",
                                  rec->frames, mostFrames, options_.longestRunSeconds, ServiceOptions::kHighestFps));

    const auto& [statistic, value] = updates.front();
    // A score that would not enter the top ten may wait behind those that would, for a while.
    const auto tenth = store_.Top(statistic, 9, 1);
    // Places count from 0, so offset 9 is the tenth. No entry there means fewer than ten scores,
    // and any value gets in. With a tenth of 500, 501 counts as top ten while 500 may wait.
    const bool intoTopTen = tenth.empty() || value > tenth.front().value;
    const std::int64_t now = NowMs();
    // The zeros stand for an id not yet given and no tries; the real id comes back through the
    // last argument of Enqueue.
    ProofJob job{0, player, statistic, value, text, 0, ""};
    std::int64_t id = 0;
    switch (options_.proofs->Enqueue(job, now + (intoTopTen ? 0 : options_.outsideTopWaitMs), now, options_.proofLimits, id)) {
        // 429 is about this player's own waiting scores, 503 about the queue as a whole; a client
        // can wait for his own checks in the first case.
        case ProofQueue::Enqueued::PlayerFull:
            return refuse(429, "too_many_pending",
                          fmt::format("You have {} scores waiting for their check; send this one once they are done.",
                                      options_.proofLimits.perPlayer));
        case ProofQueue::Enqueued::QueueFull:
            return refuse(503, "verifier_busy",
                          "The leaderboard is checking many scores at once; send yours again in a moment.");
        case ProofQueue::Enqueued::Ok: break;
    }
    // Called after the job is queued, never for a refused one, so whoever it wakes can find the
    // job.
    if (options_.proofQueued) options_.proofQueued();
    // 202, with verified false: the score is accepted for checking and is not on the board yet.
    // The client asks for /v1/proofs/ followed by this id to learn the verdict.
    return {202, json{{"status", "pending"},
                      {"proofId", id},
                      {"statistics", json::array({{{"name", statistic}, {"value", value}, {"verified", false}}})},
                      {"version", options_.gameVersion}}};
}

ServiceReply LeaderboardService::ProofOutcome(const std::string& player, std::string_view idText) {
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // One reply for a malformed id, a service without proofs and an id with no outcome for this
    // player, so it does not tell whether another player has such a proof.
    const auto missing = [] { return Error(404, "proof_not_found", "There is no such score waiting or checked of yours."); };
    if (ec != std::errc() || end != idText.data() + idText.size() || !options_.proofs) return missing();
    auto o = options_.proofs->Outcome(id, player);
    if (!o) return missing();
    const bool verified = o->state == ProofState::Verified;
    json out{{"proofId", id},
             {"status", verified ? "verified" : o->state == ProofState::Refused ? "refused" : "pending"},
             {"statistics", json::array({{{"name", o->statistic}, {"value", o->value}, {"verified", verified}}})},
             {"version", options_.gameVersion}};
    // The reply itself stays 200, as the question was answered; the refusal's own status, 422 for
    // a replay that did not match, travels in httpStatus.
    if (o->state == ProofState::Refused) {
        out["httpStatus"] = o->status;
        out["error"] = o->code;
        out["message"] = o->message;
    } else if (verified) {
        // Proved, yet the player holds a better proved value: that one stays, and he is told so.
        out["statistics"][0]["taken"] = o->message.empty();
        if (!o->message.empty()) out["message"] = o->message;
    }
    return Ok(std::move(out));
}

// At the upload's arrival, before anything is replayed: whose session the
// run was played in, when it could have begun, and with which seed.
std::optional<ServiceReply> LeaderboardService::CheckTicket(const std::string& player, const json& proof,
                                                            const engine::InputRecording& rec) const {
    const auto text = proof.find("ticket");
    if (text == proof.end() || !text->is_string())
        return Error(403, "ticket_required",
                     "A best needs the run ticket of the session that played it; this session had none, so it was "
                     "played offline and its scores stay on its device.");
    // Read vouches for the signature and the form, not for the time or the owner, which the next
    // tests settle.
    const auto ticket = RunTicket::Read(text->get_ref<const std::string&>(), signer_);
    if (!ticket)
        return Error(403, "bad_ticket", "The run ticket is forged, damaged or from another leaderboard.");
    if (ticket->playerId != player) return Error(403, "other_player", "The run ticket is another player's.");
    const std::int64_t now = clock_();
    // expiresAt itself is already too late: a ticket good until 1000 is refused at 1000 and
    // accepted at 999.
    if (now >= ticket->expiresAt)
        return Error(403, "ticket_expired", "The run ticket has expired: its session's scores stay on its device.");
    // Tested before the value is used below, since a recording made without a ticket holds no seed
    // at all.
    if (!rec.ticketSeed)
        return Error(422, "seed_mismatch",
                     fmt::format("The recording was not played under a ticket, so not with its ticket's seed {}.",
                                 ticket->seed));
    if (*rec.ticketSeed != ticket->seed)
        return Error(422, "seed_mismatch", fmt::format("The recording was played with seed {}, not its ticket's {}.",
                                                       *rec.ticketSeed, ticket->seed));
    // Counted from the frame where the ticket began, so play recorded before it does not count
    // against the ticket's age. Issued 100 s ago with 5 s of grace, a recording of 104 s passes
    // and one of 106 s is refused.
    const double lasts = rec.SecondsAfter(rec.ticketFrame);
    const std::int64_t since = now - ticket->issuedAt;
    if (static_cast<double>(since + options_.clockGraceSeconds) < lasts)
        return Error(422, "sent_too_soon",
                     fmt::format("The recording lasts {:.0f} s under its ticket, but the ticket was issued only {} s "
                                 "ago: a run cannot arrive before it could have been played.",
                                 lasts, since));
    return std::nullopt;
}

ServiceReply LeaderboardService::Leaderboard(const ServiceRequest& r) {
    auto stat = r.query.find("statistic");
    if (stat == r.query.end() || !KnownStatistic(stat->second))
        return Error(400, "unknown_statistic", "There is no statistic by that name.");
    auto start = QueryInt(r, "start", 0, 0, std::numeric_limits<std::int32_t>::max());
    auto max = QueryInt(r, "max", 10, 1, options_.maxResults);
    // Either value may be missing from the query and take its default; this catches one that is
    // there but unreadable or out of range.
    if (!start || !max)
        return Error(400, "bad_request",
                     "start must be a whole number from 0, and max one from 1 to " + std::to_string(options_.maxResults) + ".");
    if (auto after = r.query.find("after"); after != r.query.end()) {
        // Looks at the query itself, because the parsed start holds 0 even when the client sent
        // none.
        if (r.query.count("start"))
            return Error(400, "bad_request", "Ask for a page by start or by after, not both.");
        auto key = ParseKey(after->second);
        if (!key)
            return Error(400, "bad_request",
                         "after must be VALUE,REACHED,PLAYER as a page's next gives it: a whole number of 32 bits, "
                         "one from 0, and a player id.");
        // The key names the last entry seen rather than a place, so scores that enter above it do
        // not shift the next page.
        return Ok(PageJson(stat->second, store_.After(stat->second, *key, static_cast<int>(*max)), *max));
    }
    return Ok(PageJson(stat->second, store_.Top(stat->second, *start, static_cast<int>(*max)), *max));
}

// Each part is asked now; a load balancer takes a server that says failing out of its turn.
ServiceReply LeaderboardService::Health() {
    json out{{"status", "ok"}, {"store", "ok"}};
    std::vector<std::string> failing;
    try {
        // A StoreError is caught here, so the reply can still name the failing part instead of
        // becoming Handle's general 500.
        store_.Ping();
    } catch (const StoreError&) {
        out["store"] = "failing";
        failing.push_back("the store does not answer");
    }
    // Optional: without this function the reply has no "queue" field and health rests on the
    // store.
    if (options_.queueAnswers) {
        std::string why;
        const bool ok = options_.queueAnswers(why);
        out["queue"] = ok ? "ok" : "failing";
        if (!ok) failing.push_back("the proof queue does not answer" + (why.empty() ? "" : " (" + why + ")"));
    }
    if (failing.empty()) return Ok(std::move(out));
    out["status"] = "failing";
    out["error"] = "unhealthy";
    std::string message;
    for (const std::string& f : failing) message += (message.empty() ? "" : "; ") + f;
    out["message"] = message + ".";
    // 503 with both parts reported, since the queue is asked even after the store has failed.
    return {503, std::move(out)};
}

ServiceReply LeaderboardService::AroundMe(const std::string& player, const ServiceRequest& r) {
    auto stat = r.query.find("statistic");
    if (stat == r.query.end() || !KnownStatistic(stat->second))
        return Error(400, "unknown_statistic", "There is no statistic by that name.");
    auto n = QueryInt(r, "neighbours", 2, 0, options_.maxNeighbours);
    if (!n)
        return Error(400, "bad_request",
                     "neighbours must be a whole number from 0 to " + std::to_string(options_.maxNeighbours) + ".");
    const Neighbourhood around = store_.Around(stat->second, player, static_cast<int>(*n));
    json entries = json::array();
    for (const RankedEntry& e : around.entries) entries.push_back(EntryJson(e));
    json out{{"statistic", stat->second}, {"entries", std::move(entries)}};
    // Null when the player has no entry on this board; the list is then sent as the store gives
    // it.
    out["me"] = around.me ? EntryJson(*around.me) : json(nullptr);
    // Paging on down the board from the last neighbour shown.
    const bool more = around.me && around.entries.back().position - around.me->position == *n;
    // A key is sent when all the neighbours asked for below the player were there: with 2 asked
    // and the player at 5, a last entry at 7 gives its key, and one at 6 means the board has
    // ended. With 0 asked the player's own entry is the last, so paging starts right after him.
    out["next"] = more ? json(KeyOf(around.entries.back())) : json(nullptr);
    return Ok(std::move(out));
}

}  // namespace leaderboard
