// The three social flag sets of the units, loaded once when the manager is
// made: relationships (0), interests (1) and reputations (2). A set whose
// file does not load stays empty.
#pragma once

#include "Units/Core/AUnitFlagSet.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AUnitFlagSetsManager : public Vorlen::TObject, public Vorlen::TSingleton<AUnitFlagSetsManager>
{
  TDECLARE_CLASS(AUnitFlagSetsManager, Vorlen::TObject)

public:
  enum FlagSet : Vorlen::TINT32
  {
    FLAGSET_RELATIONSHIPS = 0,
    FLAGSET_INTERESTS = 1,
    FLAGSET_REPUTATIONS = 2,
    FLAGSET_NUMOF = 3,
  };

  static constexpr const char* RELATIONSHIPS_FILE = "Data/SocialGroups/Relationships.kvz";
  static constexpr const char* INTERESTS_FILE = "Data/SocialGroups/Interests.kvz";
  static constexpr const char* REPUTATIONS_FILE = "Data/SocialGroups/Reputations.kvz";

  AUnitFlagSetsManager();
  ~AUnitFlagSetsManager() override = default;

  // The set of the index; null (reported) for another index.
  AUnitFlagSet* GetFlagSet(Vorlen::TINT32 a_iIndex);

private:
  AUnitFlagSet m_aFlagSets[FLAGSET_NUMOF];
};
