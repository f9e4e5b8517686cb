// The "self" of a script call: an object and a tag telling what it is. An
// empty context is tag 0 with a null object.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TObject;
}

struct ATaggedObjectRef
{
  enum Tag : Vorlen::TINT32
  {
    Tag_Object = 0,
    Tag_Unit = 1,
    Tag_UnitComponent = 2,
  };

  ATaggedObjectRef() : m_eTag(Tag_Object), m_pObject(TNULL) {}
  ATaggedObjectRef(Tag a_eTag, Vorlen::TObject* a_pObject) : m_eTag(a_eTag), m_pObject(a_pObject) {}

  // The unit of a unit reference; null for any other tag.
  Vorlen::TObject* GetObject() const { return m_eTag == Tag_Unit ? m_pObject : TNULL; }

  Tag m_eTag;
  Vorlen::TObject* m_pObject;
};
