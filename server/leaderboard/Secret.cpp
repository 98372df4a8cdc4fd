/*
 * Reads the token secret from one source, strips line breaks from a file's end, and checks the
 * length last.
 */
#include "leaderboard/Secret.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "leaderboard/TokenSigner.hpp"

namespace leaderboard {

std::optional<std::string> LoadSecret(const std::string& file, std::string& error) {
    std::string secret;
    // A named file that cannot be read is an error; the environment is not tried instead.
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot read the secret file " + file;
            return std::nullopt;
        }
        std::ostringstream all;
        all << in.rdbuf();
        secret = all.str();
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    } else if (const char* env = std::getenv(kSecretVariable)) {
        secret = env;
    } else {
        error = std::string("no token secret: give --secret-file FILE or set ") + kSecretVariable;
        return std::nullopt;
    }
    // Checked after stripping, so 31 characters and a line break are too short.
    if (secret.size() < TokenSigner::kMinSecretBytes) {
        error = "the token secret must have at least 32 bytes (try: openssl rand -hex 32)";
        return std::nullopt;
    }
    return secret;
}

}  // namespace leaderboard
