#pragma once
#include <QString>

// What the head unit uses each text colour for, by element index.
class TextColourRole {
  public:
    static QString Description(int index);
};
