/*
 * Checks detached Ed25519 signatures with libsodium and turns a base64 public key into its raw
 * bytes. Verify refuses inputs of the wrong size before it calls the library, so libsodium only
 * ever reads a 64-byte signature and a 32-byte key. DecodeKey produces a key of exactly the size
 * Verify accepts.
 */
#include "selfupdate/UpdateSignature.h"

#include <sodium.h>

bool UpdateSignature::Verify(const QByteArray& data, const QByteArray& signature,
                             const QByteArray& publicKey) {
    // Ties the header's sizes to libsodium's, so the size checks below also bound the raw buffers
    // the library reads.
    static_assert(KeySize == crypto_sign_PUBLICKEYBYTES && SignatureSize == crypto_sign_BYTES);
    if (signature.size() != SignatureSize || publicKey.size() != KeySize)
        return false;
    // A negative result means the library cannot be used, and that counts as a failed
    // verification.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

bool UpdateSignature::DecodeKey(const QString& base64, QByteArray& key, QString& error) {
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes any stray character fail the decode instead of being
    // skipped, and the decoded length must then be exactly 32 bytes.
    if (!decoded || decoded.decoded.size() != KeySize) {
        error = QStringLiteral("The update key must be %1 bytes written in base64").arg(KeySize);
        return false;
    }
    key = decoded.decoded;
    return true;
}
