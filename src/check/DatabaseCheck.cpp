/*
 * Runs every layer's record checks against one shared CheckReport and returns the problems they
 * gathered. ToJson turns such a list into the indented JSON the CLI prints.
 */
#include "check/DatabaseCheck.h"

#include "catalog/WidgetCheck.h"
#include "font/FontCheck.h"
#include "text/TextCheck.h"
#include "texture/ImageCheck.h"
#include "texture/TextureCheck.h"
#include "descriptor/DescriptorCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QList<CheckReport::Problem> DatabaseCheck::Run(const GraphicDB& db, const QString& path) {
    CheckReport report(db);
    TextureCheck::Check(report);
    ImageCheck::Check(report);
    FontCheck::Check(report);
    TextCheck::Check(report);
    WidgetCheck::Check(report);
    DescriptorCheck::Check(report, path);
    return report.problems();
}

QByteArray DatabaseCheck::ToJson(const QList<CheckReport::Problem>& problems) {
    QJsonArray list;
    for (const CheckReport::Problem& p : problems)
        list.append(QJsonObject{
            {"section", QString::fromLatin1(p.sectionName)}, {"element", p.element}, {"what", p.what}});
    return QJsonDocument(QJsonObject{{"problems", list}}).toJson(QJsonDocument::Indented);
}
