// Framework object model: a runtime-class record per class, for kind tests and creation by name.
#pragma once

#include <memory>

namespace platform {

class CObject;

// One record per class. Creatable classes carry a factory; the base link makes IsKindOf work.
struct CRuntimeClass {
    const char* className;
    const CRuntimeClass* baseClass;
    CObject* (*createObject)();  // null when the class is not dynamically creatable

    [[nodiscard]] bool IsDerivedFrom(const CRuntimeClass* base) const;
    // Creates an object of a registered creatable class by name; null when unknown.
    [[nodiscard]] static CObject* CreateObject(const char* name);
    // Registers a class for CreateObject; returns the record for static initialisation.
    static const CRuntimeClass* Register(const CRuntimeClass* record);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    [[nodiscard]] bool IsKindOf(const CRuntimeClass* cls) const {
        return GetRuntimeClass()->IsDerivedFrom(cls);
    }
    static const CRuntimeClass runtimeClass;
};

}  // namespace platform

// Declares the runtime class of a dynamically creatable class.
#define PFX_DECLARE_DYNCREATE(ClassName)                 \
public:                                                  \
    static const ::platform::CRuntimeClass runtimeClass; \
    static ::platform::CObject* CreateObject();          \
    const ::platform::CRuntimeClass* GetRuntimeClass() const override;

#define PFX_IMPLEMENT_DYNCREATE(ClassName, BaseName)                      \
    ::platform::CObject* ClassName::CreateObject() {                      \
        return new ClassName;                                             \
    }                                                                     \
    const ::platform::CRuntimeClass ClassName::runtimeClass = {           \
        #ClassName, &BaseName::runtimeClass, &ClassName::CreateObject};   \
    static const ::platform::CRuntimeClass* const registered##ClassName = \
        ::platform::CRuntimeClass::Register(&ClassName::runtimeClass);    \
    const ::platform::CRuntimeClass* ClassName::GetRuntimeClass() const { \
        return &runtimeClass;                                             \
    }

// Declares the runtime class of a class that is not created by name.
#define PFX_DECLARE_DYNAMIC(ClassName)                   \
public:                                                  \
    static const ::platform::CRuntimeClass runtimeClass; \
    const ::platform::CRuntimeClass* GetRuntimeClass() const override;

#define PFX_IMPLEMENT_DYNAMIC(ClassName, BaseName)                                                \
    const ::platform::CRuntimeClass ClassName::runtimeClass = {#ClassName,                        \
                                                               &BaseName::runtimeClass, nullptr}; \
    const ::platform::CRuntimeClass* ClassName::GetRuntimeClass() const {                         \
        return &runtimeClass;                                                                     \
    }

#define PFX_RUNTIME_CLASS(ClassName) (&ClassName::runtimeClass)
