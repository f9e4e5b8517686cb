// The base of the player profiles: the player's gender (2 until chosen,
// 1 female, 0 male) and the operations a profile answers each frame and in
// the quick save.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"

class APlayerProfile : public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(APlayerProfile, Vorlen::TObject)

public:
  enum Gender : Vorlen::TINT32
  {
    GENDER_MALE = 0,
    GENDER_FEMALE = 1,
    GENDER_NOT_CHOSEN = 2,
  };

  APlayerProfile() : m_iGender(GENDER_NOT_CHOSEN) {}
  ~APlayerProfile() override = default;

  virtual void Reset() {}
  virtual Vorlen::TBOOL Update(Vorlen::TFLOAT) { return TFALSE; }
  // Writes nothing; true.
  virtual Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  // Reads nothing; true.
  virtual Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }

  Vorlen::TINT32 GetGender() const { return m_iGender; }
  void SetGender(Vorlen::TINT32 a_iGender) { m_iGender = a_iGender; }

private:
  Vorlen::TINT32 m_iGender;
};
