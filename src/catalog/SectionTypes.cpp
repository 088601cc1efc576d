#include "catalog/SectionTypes.h"

#include <memory>
#include <vector>

namespace {
struct Registration {
    const char* code;
    const char* description;
    bool hexDump;
};

constexpr Registration kRegistrations[] = {
    {"ACLK", "Analog clock parameters", true},
    {"BKGD", "Background parameters", true},
    {"BFNT", "Base font parameters", false},
    {"CBTN", "Check button parameters", true},
    {"CRZO", "Crossroad parameters", true},
    {"DBTN", "Dynamic Button parameters", true},
    {"DCBT", "Dynamic Check Button parameters", true},
    {"DTXT", "Dynamic Text parameters", true},
    {"DYPI", "Dynamic Picture parameters", true},
    {"EDTB", "Edition Table parameters", true},
    {"EDTX", "Edited Text parameters", true},
    {"FBAR", "Fixed Bar parameters", true},
    {"FBTN", "Fixed Button parameters", true},
    {"FONT", "Font parameters", true},
    {"FXPI", "Fixed Picture parameters", true},
    {"FXTX", "Fixed Text parameters", true},
    {"ICBT", "Indexed Check Button parameters", true},
    {"IMEN", "Indexed Menu parameters", true},
    {"ITXT", "Indexed Text parameters", true},
    {"LIST", "List parameters", true},
    {"MCTX", "Multiple Choice Text parameters", true},
    {"MENU", "Menu parameters", true},
    {"SEBR", "Selectable Bar parameters", true},
    {"TXIN", "Text Indexes parameters", true},
    {"VRPI", "Variable Picture parameters", true},
    {"VWTX", "View Text parameters", true},
    {"_UNKNOWN", "Not yet supported in this version", true},
};

struct Registry {
    std::vector<std::unique_ptr<ViewParameter>> owned;
    QList<ViewParameter*> all;

    Registry() {
        for (const Registration& r : kRegistrations) {
            owned.push_back(std::make_unique<ViewParameter>(r.code, QString::fromLatin1(r.description), r.hexDump));
            all.append(owned.back().get());
        }
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}
}  // namespace

const QList<ViewParameter*>& SectionTypes::All() { return registry().all; }

ViewParameter* SectionTypes::Find(const QByteArray& code) {
    for (ViewParameter* type : All())
        if (type->code() == code)
            return type;
    return nullptr;
}

ViewParameter& SectionTypes::Unknown() { return *All().back(); }

ViewParameter& SectionTypes::ForSection(const QByteArray& sectionName) {
    ViewParameter* type = sectionName.size() >= 4 ? Find(sectionName.left(4)) : nullptr;
    if (!type || type == &Unknown())
        return Unknown();
    type->ApplyVersion(sectionName);
    return *type;
}
