#pragma once
#include "catalog/ViewParameter.h"

#include <QList>

// The registry of section types, fixed for the whole run: every question
// about a type code (its description, its view, its layouts) is answered
// here, from the one table of FieldTables.
class SectionTypes {
  public:
    // The types with record layouts, in registration order with the
    // fallback "_UNKNOWN" last.
    static const QList<ViewParameter*>& All();
    // The type with layouts registered under exactly this code; null when none is.
    static ViewParameter* Find(const QByteArray& code);
    static ViewParameter& Unknown();
    // The type with layouts whose code starts the section name, else "_UNKNOWN".
    static ViewParameter& ForSection(const QByteArray& sectionName);
    // The registered code that starts the section name, empty when none does.
    static QByteArray CodeOf(const QByteArray& sectionName);
    // The view that shows the section: a field list for every name whose
    // code has no view of its own, unknown codes included.
    static SectionViewKind ViewOf(const QByteArray& sectionName);
};
