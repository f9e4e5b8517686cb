// A tagged value handed to scripts: empty, or an object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

namespace Vorlen {

class TScriptValue
{
public:
  enum Type : TUINT32
  {
    TYPE_EMPTY = 0,
    TYPE_OBJECT = 1,
  };

  TScriptValue() : m_eType(TYPE_EMPTY), m_pObject(TNULL) {}
  explicit TScriptValue(TObject* a_pObject) : m_eType(TYPE_OBJECT), m_pObject(a_pObject) {}

  Type GetType() const { return m_eType; }
  TObject* GetObject() const { return m_eType == TYPE_OBJECT ? m_pObject : TNULL; }

private:
  Type m_eType;
  TObject* m_pObject;
};

}  // namespace Vorlen
