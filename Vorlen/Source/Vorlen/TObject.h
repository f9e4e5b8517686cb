// The base of every class known to the run-time class system, and the
// macros that give a class its record.
#pragma once

#include <new>

#include "Vorlen/TClass.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class TObject
{
public:
  static TClass ms_oClass;

  TObject() = default;
  TObject(const TObject&) {}
  TObject& operator=(const TObject&) { return *this; }

  virtual TClass* GetClass() const { return &ms_oClass; }
  virtual void Delete() { delete this; }
  virtual ~TObject() = default;

  static TClass* GetClassStatic() { return &ms_oClass; }
  static TObject* CreateTObject();
  static TObject* CreateTObjectInPlace(void* a_pMem);
  static void InitialiseClass() {}
  static void DeinitialiseClass() {}

  TBOOL IsA(const TClass* a_pClass) const { return GetClass()->IsA(a_pClass); }
  TBOOL IsExactly(const TClass* a_pClass) const { return GetClass() == a_pClass; }
};

// The memory of one object made by its class: from the class's own
// operator new when it has one (a free list), as a new-expression would
// take it, so that the matching operator delete gets it back; else from the
// global one.
template <class T>
void* TClassAllocate()
{
  if constexpr (requires { T::operator new(sizeof(T)); })
    return T::operator new(sizeof(T));
  else
    return ::operator new(sizeof(T));
}

}  // namespace Vorlen

// In the class body, first thing: class TTask : public TObject { TDECLARE_CLASS(TTask, TObject) public: ...
#define TDECLARE_CLASS(CLASS, PARENT)                               \
public:                                                            \
  static ::Vorlen::TClass ms_oClass;                               \
  static ::Vorlen::TClass* GetClassStatic() { return &ms_oClass; } \
  ::Vorlen::TClass* GetClass() const override { return &ms_oClass; } \
  static ::Vorlen::TObject* CreateTObject();                       \
  static ::Vorlen::TObject* CreateTObjectInPlace(void* a_pMem);    \
  static void InitialiseClass();                                   \
  static void DeinitialiseClass();                                 \
                                                                   \
private:

// The record itself, registered under the parent's.
#define TDEFINE_CLASS_RECORD(CLASS, PARENT, VERSION_MAJOR, VERSION_MINOR)                                        \
  ::Vorlen::TClass CLASS::ms_oClass(#CLASS, &TGetClass(PARENT), &CLASS::CreateTObject, &CLASS::CreateTObjectInPlace, \
                                    &CLASS::InitialiseClass, &CLASS::DeinitialiseClass, VERSION_MAJOR, VERSION_MINOR, \
                                    sizeof(CLASS), alignof(CLASS));

// Creation on the heap (with the class's own operator new when it has
// one), or in caller memory.
#define TDEFINE_CLASS_CREATE(CLASS)                                     \
  ::Vorlen::TObject* CLASS::CreateTObject()                             \
  {                                                                     \
    void* pMem = ::Vorlen::TClassAllocate<CLASS>();                     \
    return pMem ? new (pMem) CLASS() : TNULL;                           \
  }                                                                     \
  ::Vorlen::TObject* CLASS::CreateTObjectInPlace(void* a_pMem) { return new (a_pMem) CLASS(); }

// A class that must not be created by class.
#define TDEFINE_CLASS_NOCREATE(CLASS)                                   \
  ::Vorlen::TObject* CLASS::CreateTObject()                             \
  {                                                                     \
    TASSERT_MSG(TFALSE, "This class cannot be created at runtime!");    \
    return TNULL;                                                       \
  }                                                                     \
  ::Vorlen::TObject* CLASS::CreateTObjectInPlace(void*)                 \
  {                                                                     \
    TASSERT_MSG(TFALSE, "This class cannot be created at runtime!");    \
    return TNULL;                                                       \
  }

// Empty class-wide set-up and tear-down.
#define TDEFINE_CLASS_NOINIT(CLASS)   \
  void CLASS::InitialiseClass() {}    \
  void CLASS::DeinitialiseClass() {}

#define TDEFINE_CLASS(CLASS, PARENT, VERSION_MAJOR, VERSION_MINOR)   \
  TDEFINE_CLASS_CREATE(CLASS)                                        \
  TDEFINE_CLASS_NOINIT(CLASS)                                        \
  TDEFINE_CLASS_RECORD(CLASS, PARENT, VERSION_MAJOR, VERSION_MINOR)

#define TDEFINE_CLASS_NORUNTIME(CLASS, PARENT, VERSION_MAJOR, VERSION_MINOR) \
  TDEFINE_CLASS_NOCREATE(CLASS)                                              \
  TDEFINE_CLASS_NOINIT(CLASS)                                                \
  TDEFINE_CLASS_RECORD(CLASS, PARENT, VERSION_MAJOR, VERSION_MINOR)
