/*
 * Answers questions about section types from FieldTables. The registry is built on the first call
 * and lasts for the run. It holds one ViewParameter for each table entry that lists versions,
 * keeps them in table order and hands out pointers to them. Name lookups match a code at the start
 * of the section name.
 */
#include "catalog/SectionTypes.h"

#include <memory>
#include <vector>

namespace {
struct Registry {
    std::vector<std::unique_ptr<ViewParameter>> owned;
    QList<ViewParameter*> all;

    Registry() {
        for (const SectionTypeEntry& entry : FieldTables::All()) {
            // Entries without versions get no ViewParameter, so Find and ForSection never return
            // them, but CodeOf and ViewOf still match them.
            if (entry.versions.empty())
                continue;
            owned.push_back(std::make_unique<ViewParameter>(entry));
            all.append(owned.back().get());
        }
    }
};

Registry& registry() {
    // Built once on first use, so the pointers in `all` stay valid for the whole run.
    static Registry instance;
    return instance;
}

const SectionTypeEntry* entryOf(const QByteArray& sectionName) {
    for (const SectionTypeEntry& entry : FieldTables::All())
        if (entry.code[0] != '_' && sectionName.startsWith(entry.code))
            return &entry;
    return nullptr;
}
} // namespace

const QList<ViewParameter*>& SectionTypes::All() {
    return registry().all;
}

ViewParameter* SectionTypes::Find(const QByteArray& code) {
    for (ViewParameter* type : All())
        if (type->code() == code)
            return type;
    return nullptr;
}

ViewParameter& SectionTypes::Unknown() {
    // This is the last registered type, whatever its code.
    return *All().back();
}

ViewParameter& SectionTypes::ForSection(const QByteArray& sectionName) {
    // Names shorter than four characters, or whose first four match no registered code exactly,
    // get the fallback type.
    ViewParameter* type = sectionName.size() >= 4 ? Find(sectionName.left(4)) : nullptr;
    return type ? *type : Unknown();
}

QByteArray SectionTypes::CodeOf(const QByteArray& sectionName) {
    const SectionTypeEntry* entry = entryOf(sectionName);
    return entry ? QByteArray(entry->code) : QByteArray();
}

SectionViewKind SectionTypes::ViewOf(const QByteArray& sectionName) {
    const SectionTypeEntry* entry = entryOf(sectionName);
    return entry ? entry->view : SectionViewKind::Fields;
}
