// The flags of a scripted sequence: a set of numbered bits, flag n being
// bit (n mod 32) of word (n / 32). Numbers outside the set are refused.
#pragma once

#include "Vorlen/TObject.h"

class ASSeqFlag : public Vorlen::TObject
{
  TDECLARE_CLASS(ASSeqFlag, Vorlen::TObject)

public:
  // Every flag clear.
  explicit ASSeqFlag(Vorlen::TINT32 a_iNumFlags = 256);
  ~ASSeqFlag() override;

  ASSeqFlag(const ASSeqFlag&) = delete;
  ASSeqFlag& operator=(const ASSeqFlag&) = delete;

  void Set(Vorlen::TINT32 a_iFlag);
  Vorlen::TBOOL IsSet(Vorlen::TINT32 a_iFlag) const;
  void Clear();
  Vorlen::TINT32 GetNumFlags() const { return m_iNumFlags; }

private:
  Vorlen::TBOOL IsValid(Vorlen::TINT32 a_iFlag) const { return a_iFlag >= 0 && a_iFlag < m_iNumFlags; }
  Vorlen::TINT32 GetNumWords() const { return m_iNumFlags / 32 + 1; }

  Vorlen::TINT32 m_iNumFlags;
  Vorlen::TUINT32* m_puiBits;
};
