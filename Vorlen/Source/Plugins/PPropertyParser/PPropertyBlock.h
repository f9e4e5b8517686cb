// The base of the named top-level sections of a property file ("[Name]"):
// the reader hands each section to the block registered under its name, and
// the writer asks each block to write itself. Reference counted.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class PPropertyReader;
class PPropertyWriter;

class PPropertyBlock : public Vorlen::TObject, public Vorlen::TRefCounted
{
  TDECLARE_CLASS(PPropertyBlock, Vorlen::TObject)

public:
  // a_rName is the section name without brackets; a_iNumber belongs to the
  // concrete block and is not read here.
  PPropertyBlock(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iNumber) : m_oName(a_rName), m_iNumber(a_iNumber) {}
  ~PPropertyBlock() override = default;

  const Vorlen::TPString8& GetName() const { return m_oName; }
  Vorlen::TINT32 GetNumber() const { return m_iNumber; }

  // Reads the section body from the reader (its result is not used by the
  // reader); writes the section with the writer.
  virtual Vorlen::TBOOL Read(PPropertyReader* a_pReader) = 0;
  virtual Vorlen::TBOOL Write(PPropertyWriter* a_pWriter) = 0;

private:
  Vorlen::TPString8 m_oName;
  Vorlen::TINT32 m_iNumber;
};
