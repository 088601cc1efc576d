#pragma once
#include <QString>

class QFile;
class RawDataRecord;

// Exchanges one archive entry with its file under a chosen folder. Each call
// either does the whole job or leaves everything as it was and says why in
// `error`; the caller decides whether to go on with the next entry.
class RawDataTransfer {
  public:
    // Writes the entry's bytes to its file, creating its subfolders inside
    // the folder first. The file is replaced atomically.
    // `repeats` tells a failure every further entry would meet as well (no space, no permission).
    static bool Export(const RawDataRecord& record, int entry, const QString& folder, QString& error,
                       bool* repeats = nullptr);
    // Reads the entry's file into the record; the file must be a regular file
    // of exactly the entry's size.
    static bool Import(RawDataRecord& record, int entry, const QString& folder, QString& error);

    // The question shown when an entry fails: the editor's message for the
    // entry name, then the reason.
    static QString ExportFailure(const QString& name, const QString& reason);
    static QString ImportFailure(const QString& name, const QString& reason);

  private:
    // Opens `file` for reading when it is a regular file; else says why.
    static bool OpenRegularFile(QFile& file, QString& error);
    static QString EntryPath(const RawDataRecord& record, int entry, const QString& folder, QString& error);
};
