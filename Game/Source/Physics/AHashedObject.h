// What an object needs to live in the object hash: the chain of the cell
// entries it holds and the stamp of the last query that visited it, with its
// circle (centre and radius over x and z) given by the object.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AObjectHash;
struct AObjectHashCellObject;

class AHashedObject
{
public:
  AHashedObject() : m_pHashHead(TNULL), m_uiQueryStamp(0) {}
  virtual ~AHashedObject() = default;
  AHashedObject(const AHashedObject&) = delete;
  AHashedObject& operator=(const AHashedObject&) = delete;

  virtual Vorlen::TFLOAT GetHashRadius() = 0;
  virtual const Vorlen::TVector4* GetHashPosition() = 0;
  // An object that answers true is passed over by every query.
  virtual Vorlen::TBOOL IsHashIgnored() { return TFALSE; }
  virtual void SetQueryStamp(Vorlen::TUINT32 a_uiStamp) { m_uiQueryStamp = a_uiStamp; }
  virtual Vorlen::TUINT32 GetQueryStamp() { return m_uiQueryStamp; }

  // The first entry of the object's chain; null while it is in no cell.
  AObjectHashCellObject* GetHashHead() const { return m_pHashHead; }

private:
  friend class AObjectHash;

  AObjectHashCellObject* m_pHashHead;
  Vorlen::TUINT32 m_uiQueryStamp;
};

// A hashed object that leaves the world's hash by itself when it goes.
class AHashedObjectAuto : public AHashedObject
{
public:
  AHashedObjectAuto() = default;
  ~AHashedObjectAuto() override;

  // Leaves the main hash, when there is one.
  virtual void RemoveFromHash();
};
