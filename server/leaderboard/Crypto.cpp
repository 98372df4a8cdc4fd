/*
 * Wraps OpenSSL's digest, keyed hash and random generator so that callers get printable text
 * instead of raw bytes. Each of these throws std::runtime_error when OpenSSL reports a failure, so
 * no partial result is returned.
 */
#include "leaderboard/Crypto.hpp"

#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace leaderboard::crypto {

namespace {

// Writes the high half of each byte first: 0x5a gives '5', then 'a'.
std::string Hex(const unsigned char* p, std::size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[p[i] >> 4];
        out += kDigits[p[i] & 15];
    }
    return out;
}

std::string Base64Url(const unsigned char* p, std::size_t n) {
    // EVP_EncodeBlock writes 4 characters for every 3 bytes begun, and a terminating zero that
    // needs the extra place. A 32-byte hash takes 4 * 11 + 1 = 45; the length returned is 44, and
    // dropping one '=' leaves 43.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), p, static_cast<int>(n));
    out.resize(static_cast<std::size_t>(len));
    while (!out.empty() && out.back() == '=') out.pop_back();
    for (char& c : out) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return out;
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(md, len);
}

std::string HmacSha256Url(std::string_view key, std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), md, &len))
        throw std::runtime_error("HMAC-SHA256 failed");
    return Base64Url(md, len);
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) throw std::runtime_error("no random bytes");
    return Hex(buf.data(), buf.size());
}

bool SameText(std::string_view a, std::string_view b) {
    // Lengths are compared first because CRYPTO_memcmp reads a.size() bytes from both texts.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace leaderboard::crypto
