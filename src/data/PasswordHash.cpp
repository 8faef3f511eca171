/*
 * Hashes and checks employee passwords in libsodium's argon2id string format. Both hash and verify
 * first make sure libsodium is initialised through sodiumReady. verify also rejects any stored
 * value that isHash does not accept, so such a value never reaches libsodium.
 */
#include "data/PasswordHash.h"

#include <sodium.h>

namespace {
// argon2id with two passes over 19 MiB: about 40 ms on a station.
constexpr unsigned long long kOps = 2;
constexpr size_t kMemory = 19u * 1024u * 1024u;

bool sodiumReady()
{
    // A function-local static, so sodium_init runs on the first call only and every later call
    // reuses its result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
}  // namespace

namespace PasswordHash {

std::optional<QString> hash(const QString& password)
{
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The output string carries the algorithm, cost settings and salt, so verify needs nothing
    // stored beside it.
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), kOps, kMemory,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password)
{
    if (!isHash(storedHash) || !sodiumReady())
        return false;
    const QByteArray h = storedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
           == 0;
}

bool isHash(const QString& stored)
{
    // The length test keeps a value that could not fit libsodium's string buffer, terminator
    // included, from counting as a hash.
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

}  // namespace PasswordHash
