#pragma once
#include "tools/MainPageCompose.h"

#include <QString>

class GraphicDB;

// The main page background tool on one database: which layout it has, the
// page's geometry and the page as it is now.
class MainPageTool {
  public:
    explicit MainPageTool(const GraphicDB& db);

    const MainPageVariant& variant() const { return m_variant; }
    const MainPageGeometry& geometry() const { return m_geometry; }
    // The current page assembled from its pieces (the tool's first source picture).
    const QImage& currentPage() const { return m_page; }
    // Pieces the layout needs that the database lacks; with a missing top
    // strip, left or right piece the page has no geometry and nothing is written.
    const QList<int>& missing() const { return m_missing; }
    bool usable() const { return m_geometry.valid(); }
    // Why the page cannot be composed (empty when it can): pieces missing,
    // or pieces whose sizes leave no room for the right piece.
    const QString& refusal() const { return m_refusal; }

    // The pieces of `composed` to write; the missing second left piece is left out.
    ImageWrites Writes(const QImage& composed) const;

  private:
    MainPageVariant m_variant;
    MainPageGeometry m_geometry;
    QImage m_page;
    QList<int> m_missing;
    QString m_refusal;
};
