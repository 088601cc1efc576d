#pragma once
#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of the version list and the archives: a file
// FILE comes with FILE.sig, the 64 raw signature bytes, made with the
// maker's private key (scripts/make-update).
class UpdateSignature {
  public:
    static constexpr int KeySize = 32;
    static constexpr int SignatureSize = 64;

    // True only when `signature` is a valid signature of `data` by `publicKey`.
    static bool Verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
    // A public key written in base64; false with `error` when it is not 32 bytes.
    static bool DecodeKey(const QString& base64, QByteArray& key, QString& error);
};
