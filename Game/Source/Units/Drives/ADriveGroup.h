// An ordered list of drives. The group offers its best drive (ties go to
// the earlier one) to the unit's running choice, weighted by its subsume
// factor.
#pragma once

#include "Units/Drives/ADrive.h"

class ADriveGroup : public Vorlen::TObject
{
  TDECLARE_CLASS(ADriveGroup, Vorlen::TObject)

public:
  ADriveGroup() : m_iNumDrives(0), m_pDrives(TNULL), m_fSubsumeFactor(1.0f) {}
  // The drives go with it.
  ~ADriveGroup() override;

  ADriveGroup(const ADriveGroup&) = delete;
  ADriveGroup& operator=(const ADriveGroup&) = delete;

  // "subsumefactor" and one drive per "drive" block, in order. True.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize);
  void InitState(AUnit* a_pUnit, Vorlen::TUINT8* a_pState);
  // The group's best drive replaces a_rChoice when its value times the
  // subsume factor is at least the choice's value (the stored value stays
  // unweighted).
  void Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState, ADriveChoice& a_rChoice);
  // The first drive of the name, or null.
  ADrive* FindDrive(const Vorlen::TPString8& a_rName) const;

  Vorlen::TINT32 GetNumDrives() const { return m_iNumDrives; }
  ADrive* GetDrive(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumDrives ? &m_pDrives[a_iIndex] : TNULL; }
  Vorlen::TFLOAT GetSubsumeFactor() const { return m_fSubsumeFactor; }

private:
  Vorlen::TINT32 m_iNumDrives;
  ADrive* m_pDrives;
  Vorlen::TFLOAT m_fSubsumeFactor;
};
