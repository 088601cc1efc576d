#pragma once
#include "catalog/FieldDesc.h"

#include <QByteArray>

class CheckReport;
class ViewParameter;

// The integrity check of widget records: fields that lie outside their
// element and image references that name no image element.
class WidgetCheck {
  public:
    static void Check(CheckReport& report);

  private:
    static void CheckElement(CheckReport& report, int section, int element, FieldTable fields,
                             const QByteArray& bytes);
};
