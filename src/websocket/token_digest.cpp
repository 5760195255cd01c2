/*
 * Hashes the token's bytes, embedded nulls included, in one OpenSSL call and leaves the spelling
 * to LowerHex.
 */
#include "websocket/token_digest.h"

#include <openssl/sha.h>

#include "net/room_code.h"

namespace quadrake {

std::string TokenSha256(std::string_view token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return LowerHex(digest, sizeof digest);
}

}  // namespace quadrake
