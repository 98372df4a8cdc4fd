/*
 * Chooses the proof queue's backend by the database string: a PostgreSQL URL gives
 * PostgresProofQueue, any other string SqliteProofQueue.
 */
#include "leaderboard/OpenStore.hpp"
#include "leaderboard/PostgresProofQueue.hpp"
#include "leaderboard/ProofQueue.hpp"
#include "leaderboard/SqliteProofQueue.hpp"

namespace leaderboard {

std::unique_ptr<ProofQueue> OpenProofQueue(const std::string& database) {
    if (IsPostgresUrl(database)) return std::make_unique<PostgresProofQueue>(database);
    return std::make_unique<SqliteProofQueue>(database);
}

}  // namespace leaderboard
