#pragma once
#include <QByteArray>
#include <QList>

// What every section generator of the sample database may rely on.
struct SampleContext {
    bool large = false;   // the benchmark-sized database
    int textureCount = 0; // elements of the TXUR section
    int imageCount = 0;   // elements of the IMAG section (image references point below this)
    int textCount = 0;    // elements of the TEXT section
};

// Element lists of each section of the sample. Each family lives in its own
// file so that the code that gives a section type its real records also
// builds that section's sample elements. An empty QByteArray is an empty slot.
QList<QByteArray> SampleTextures(const SampleContext& ctx);      // TXUR
QList<QByteArray> SampleLargeTextures(const SampleContext& ctx); // TXUR of the large sample
// IMAG: the images, and the textures their artwork needs, which go after
// `textures` in the TXUR section (the images name them by that position).
struct SampleImageSection {
    QList<QByteArray> images;
    QList<QByteArray> textures;
};
SampleImageSection SampleImages(const SampleContext& ctx, const QList<QByteArray>& textures);
// Wide sheets SampleTextures puts after the usual textures (part of textureCount).
int SampleWideTextureCount();
QList<QByteArray> SampleBaseFonts(const SampleContext& ctx);                        // BFNT
QList<QByteArray> SampleFonts(const QByteArray& version, const SampleContext& ctx); // FONT
QList<QByteArray> SampleTexts(const SampleContext& ctx);                            // TEXT
QList<QByteArray> SampleTextColours(const SampleContext& ctx);                      // TXCO
QList<QByteArray> SampleRawData(const SampleContext& ctx);                          // RAWD
// Widget records of the given type code ("ACLK" ...) and version ("2000" ...).
QList<QByteArray> SampleWidgets(const QByteArray& code, const QByteArray& version, const SampleContext& ctx);
