#pragma once
#include "tools/RecolourScope.h"
#include "tools/RecolourSettings.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>
#include <functional>

class DbStore;
class GraphicDB;
class RecolourTransform;

// A whole recolour: reads every element in scope once, works the textures
// on every core, and hands back the new elements without touching the
// database, so a cancelled or failed run leaves it as it was. Apply then
// stores them as one undo step. Elements the change leaves as they are do
// not appear at all: a recolour that changes nothing changes no byte.
class RecolourBatch {
  public:
    struct Change {
        int section = -1;
        int element = -1;
        QByteArray bytes;
    };
    struct Result {
        QList<Change> changes;
        int textures = 0;          // textures recoloured
        int texturesUnchanged = 0; // in scope, but no pixel changed
        QList<int> photos;         // left out as photographs
        QList<int> failed;         // could not be decoded or encoded
        int textColours = 0;       // TXCO elements changed
        int widgetFields = 0;      // colour fields changed
        int widgetElements = 0;    // widget records they are in
        bool cancelled = false;
    };
    // One colour as the preview shows it: where it is, before and after.
    struct ColourChange {
        QString name; // "TXCO_0001", "ACLK_0000 BigHandInternalColor"
        QRgb before = 0;
        QRgb after = 0;
    };
    // Called on the calling thread while the textures are worked; returning
    // false cancels the run.
    using Progress = std::function<bool(int done, int total)>;
    // Offered each recoloured texture on the calling thread as soon as it is
    // done; true when it took the change, which then stays out of the result.
    // The workers still read other textures meanwhile: it may write over the
    // bytes of the texture it is given, nothing else.
    using Store = std::function<bool(const Change& change)>;

    // `threads` <= 0 uses every core.
    static Result Run(const DbStore& db, const RecolourSettings& settings, const RecolourScope& scope,
                      const Progress& progress = {}, int threads = 0, const Store& store = {});
    // Every change stored, as one undo step named `action`. False when a
    // store failed (what was stored stays, in the same step).
    static bool Apply(GraphicDB& db, const Result& result, const QString& action);

    // The TXCO elements whose colour the change alters (alpha kept, no colour
    // left alone).
    static QList<Change> TextColours(const DbStore& db, const RecolourTransform& transform,
                                     QList<ColourChange>* seen = nullptr);
    // Widget records with colour fields the change alters; `fields` counts them.
    static QList<Change> WidgetColours(const DbStore& db, const RecolourTransform& transform, int* fields,
                                       QList<ColourChange>* seen = nullptr);

    // "12 textures recoloured (3 unchanged), ..." for the user.
    static QStringList Summary(const Result& result);
    // "TXUR0003, TXUR0010"
    static QString TextureNames(const QList<int>& textures);

  private:
    static void RunTextures(const DbStore& db, const RecolourTransform& transform, const RecolourScope& scope,
                            const Progress& progress, int threads, const Store& store, Result& result);
};
