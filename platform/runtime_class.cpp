// Runtime-class records and the registry of classes creatable by name.
#include "platform/runtime_class.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {
// A function-local static, so Register calls made while other files' statics initialise find the
// vector already constructed.
std::vector<const CRuntimeClass*>& Registry() {
    static std::vector<const CRuntimeClass*> registry;
    return registry;
}
}  // namespace

const CRuntimeClass CObject::runtimeClass = {"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &runtimeClass;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Follows the base links starting at this record, so a class counts as derived from itself; a
    // null base never matches.
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->baseClass) {
        if (cls == base) return true;
    }
    return false;
}

CObject* CRuntimeClass::CreateObject(const char* name) {
    for (const CRuntimeClass* cls : Registry()) {
        // The first registered record with this name and a factory wins.
        if (std::strcmp(cls->className, name) == 0 && cls->createObject != nullptr) {
            return cls->createObject();
        }
    }
    return nullptr;
}

const CRuntimeClass* CRuntimeClass::Register(const CRuntimeClass* record) {
    // Appends without checking for duplicates.
    Registry().push_back(record);
    return record;
}

}  // namespace platform
