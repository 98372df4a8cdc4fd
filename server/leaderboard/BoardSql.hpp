#pragma once
#include <string>

// The board's reads by key, one text for both stores (SQLite takes "$1" as "?1").
//
// The order is value down, then `reached` up (who got there first), then the
// player id; the index statistics_rank (name, value DESC, reached, player_id)
// holds it, so a page behind a key is a seek and a walk of the page's length.
// A key splits the board in two arms, the ties at the key's value and the
// values past it, each walked from the key and cut at the page's length.
//
// A place is counted, not walked to. rank_counts keeps, per statistic, how many
// players hold each value (level 0), each range of 4,096 values (level 1, the
// value >> 12), and each value's players by when they reached it, 65,536 steps
// of `reached` at a time (level 2, (value << 32) | (reached >> 16)); triggers on
// statistics keep them in the transaction that stores a value. The entries ahead
// of (V, R, P) are the players of the ranges above V's range, of the values
// above V inside its range, of V's reaching windows before R's, and those at V
// in R's own window who reached it before R: sums over at most 524,288 ranges
// for every 32-bit value there is (as many as are occupied: a few hundred for
// this game's scores), 4,095 values and one row per 65,536 values reached, then
// a walk of the ties that reached V in those 65,536 steps (a few, even on a
// score ten thousand players share).
namespace leaderboard::board_sql {

constexpr int kRangeBits = 12;

// $1 name, $2 value, $3 reached, $4 player id: how many entries are ahead.
inline const char* const kAhead =
    "SELECT (SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM rank_counts "
    "        WHERE name = $1 AND level = 1 AND bucket > (CAST($2 AS INTEGER) >> 12)) "
    "     + (SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM rank_counts "
    "        WHERE name = $1 AND level = 0 AND bucket > CAST($2 AS INTEGER) AND bucket <= (CAST($2 AS INTEGER) | 4095)) "
    "     + (SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM rank_counts "
    "        WHERE name = $1 AND level = 2 AND bucket >= (CAST($2 AS BIGINT) << 32) "
    "          AND bucket < ((CAST($2 AS BIGINT) << 32) | (CAST($3 AS BIGINT) >> 16))) "
    "     + (SELECT count(*) FROM statistics "
    "        WHERE name = $1 AND value = CAST($2 AS INTEGER) AND reached >= ((CAST($3 AS BIGINT) >> 16) << 16) "
    "          AND (reached, player_id) < (CAST($3 AS BIGINT), $4))";

#define LB_ENTRY_COLUMNS "s.player_id, COALESCE(p.display_name, ''), s.value, s.verified, s.reached"
#define LB_ENTRY_FROM " FROM statistics s JOIN players p ON p.player_id = s.player_id "

// $1 name, $2 value, $3 reached, $4 player id, $5 max: the entries behind the key, in order.
inline const char* const kAfter =
    "SELECT * FROM (SELECT " LB_ENTRY_COLUMNS LB_ENTRY_FROM
    "  WHERE s.name = $1 AND s.value = CAST($2 AS INTEGER) AND (s.reached, s.player_id) > (CAST($3 AS BIGINT), $4) "
    "  ORDER BY s.reached, s.player_id LIMIT $5) AS tied "
    "UNION ALL "
    "SELECT * FROM (SELECT " LB_ENTRY_COLUMNS LB_ENTRY_FROM
    "  WHERE s.name = $1 AND s.value < CAST($2 AS INTEGER) "
    "  ORDER BY s.value DESC, s.reached, s.player_id LIMIT $5) AS past "
    "LIMIT $5";

// The same arguments: the entries ahead of the key, the nearest first.
inline const char* const kBefore =
    "SELECT * FROM (SELECT " LB_ENTRY_COLUMNS LB_ENTRY_FROM
    "  WHERE s.name = $1 AND s.value = CAST($2 AS INTEGER) AND (s.reached, s.player_id) < (CAST($3 AS BIGINT), $4) "
    "  ORDER BY s.reached DESC, s.player_id DESC LIMIT $5) AS tied "
    "UNION ALL "
    "SELECT * FROM (SELECT " LB_ENTRY_COLUMNS LB_ENTRY_FROM
    "  WHERE s.name = $1 AND s.value > CAST($2 AS INTEGER) "
    "  ORDER BY s.value, s.reached DESC, s.player_id DESC LIMIT $5) AS past "
    "LIMIT $5";

// $1 name, $2 player id: the player's own entry.
inline const char* const kOwn = "SELECT " LB_ENTRY_COLUMNS LB_ENTRY_FROM "WHERE s.player_id = $2 AND s.name = $1";

#undef LB_ENTRY_COLUMNS
#undef LB_ENTRY_FROM

// The counts as the triggers keep them, and the triggers: the same statements
// in both stores' migrations, apart from the trigger syntax around them.
inline const char* const kCountsTable = R"sql(
CREATE TABLE rank_counts (
    name     TEXT NOT NULL,
    level    INTEGER NOT NULL,     -- 0: one value; 1: a range of 4,096 values (value >> 12); 2 from version 4
    bucket   BIGINT NOT NULL,
    players  BIGINT NOT NULL,
    PRIMARY KEY (name, level, bucket)
);
INSERT INTO rank_counts(name, level, bucket, players) SELECT name, 0, value, count(*) FROM statistics GROUP BY name, value;
INSERT INTO rank_counts(name, level, bucket, players) SELECT name, 1, value >> 12, count(*) FROM statistics GROUP BY name, value >> 12;
DROP INDEX statistics_rank;
CREATE INDEX statistics_rank ON statistics(name, value DESC, reached ASC, player_id ASC);
)sql";

// Version 4: the third level, each value's players by when they reached it.
inline const char* const kReachedCounts = R"sql(
INSERT INTO rank_counts(name, level, bucket, players)
SELECT name, 2, (CAST(value AS BIGINT) << 32) | (reached >> 16), count(*) FROM statistics
GROUP BY name, (CAST(value AS BIGINT) << 32) | (reached >> 16);
)sql";

// A text above with its key (V, R, P) read from the first row of the query
// named `from` instead of $2, $3 and $4, and its $5 as `max`.
inline std::string KeyFrom(std::string sql, const std::string& from, const std::string& max) {
    auto swap = [&sql](const std::string& a, const std::string& b) {
        for (auto at = sql.find(a); at != std::string::npos; at = sql.find(a, at + b.size())) sql.replace(at, a.size(), b);
    };
    swap("CAST($2 AS", "CAST((SELECT value FROM " + from + ") AS");
    swap("CAST($3 AS", "CAST((SELECT reached FROM " + from + ") AS");
    swap("$4", "(SELECT player_id FROM " + from + ")");
    swap("$5", max);
    return sql;
}

// For a server a round trip away, each answer in one statement (one snapshot,
// no transaction around it). $1 name, $2 player id, $3 n: the player's own row
// (side 0, with the count ahead of it), then up to n ahead (side -1) and behind (1).
inline std::string AroundInOne() {
    return std::string("WITH me AS MATERIALIZED (") + kOwn + ") "
           "SELECT 0 AS side, m.*, (" + KeyFrom(kAhead, "me", "") + ") AS ahead FROM me m "
           "UNION ALL SELECT -1, b.*, 0 FROM (" + KeyFrom(kBefore, "me", "$3") + ") AS b "
           "UNION ALL SELECT 1, a.*, 0 FROM (" + KeyFrom(kAfter, "me", "$3") + ") AS a";
}

// $1 name, $2 value, $3 reached, $4 player id, $5 max: the page behind the key,
// each row with the count ahead of the page's first.
inline std::string PageInOne() {
    return std::string("WITH page AS MATERIALIZED (") + kAfter + "), "
           "first AS MATERIALIZED (SELECT value, reached, player_id FROM page ORDER BY value DESC, reached, player_id LIMIT 1) "
           "SELECT page.*, (" + KeyFrom(kAhead, "first", "") + ") AS ahead FROM page";
}

// SQLite's placeholders for a text written with PostgreSQL's.
inline std::string ForSqlite(std::string sql) {
    for (char& c : sql)
        if (c == '$') c = '?';
    return sql;
}

}  // namespace leaderboard::board_sql
