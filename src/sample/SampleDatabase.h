#pragma once
#include <QByteArray>

// A database of every section type the editor knows, with records like a head
// unit's, so the editor, the tests and the benchmarks work on something real.
// The large one holds thousands of textures (about 40 MB) for benchmarks.
class SampleDatabase {
  public:
    static QByteArray Build(bool large);
};
