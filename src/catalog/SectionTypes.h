#pragma once
#include "catalog/ViewParameter.h"

#include <QList>

// The registered section types, fixed for the whole run, in registration
// order with the fallback "_UNKNOWN" last.
class SectionTypes {
public:
    static const QList<ViewParameter*>& All();
    // The type registered under exactly this code; null when none is.
    static ViewParameter* Find(const QByteArray& code);
    static ViewParameter& Unknown();
    // The type whose code starts the section name, else "_UNKNOWN"; the
    // version rule has been applied to the returned type.
    static ViewParameter& ForSection(const QByteArray& sectionName);
};
