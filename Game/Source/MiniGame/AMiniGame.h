// A registered mini-game as the game's screens name it: its title (a locale
// text id), the texture section of its icon and picture, and what the party
// screens read of it (description, state class, player counts, variants).
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AMiniGame
{
public:
  static constexpr Vorlen::TINT32 MAX_VARIANTS = 12;

  // What the selection screens read besides the title and the picture.
  struct Details
  {
    const char* m_szName = "";            // the mini-game's name
    const char* m_szStateClass = TNULL;   // null: no game-state class yet
    Vorlen::TINT32 m_iDescriptionId = -1;
    Vorlen::TINT32 m_iMinPlayers = 1;
    Vorlen::TINT32 m_iMaxPlayers = 1;
    Vorlen::TINT32 m_iPartyVariant = -1;  // -1: not in the party list
    Vorlen::TINT32 m_iNumVariants = 1;
    // The name text of each variant (level), -1 for none.
    Vorlen::TINT32 m_aiVariantNameIds[MAX_VARIANTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  };

  AMiniGame(Vorlen::TINT32 a_iTitleId, const char* a_szIconName) : m_iTitleId(a_iTitleId), m_szIconName(a_szIconName) {}
  AMiniGame(Vorlen::TINT32 a_iTitleId, const char* a_szIconName, const Details& a_rDetails)
      : m_iTitleId(a_iTitleId), m_szIconName(a_szIconName), m_oDetails(a_rDetails)
  {
  }
  virtual ~AMiniGame() = default;

  Vorlen::TINT32 GetTitleId() const { return m_iTitleId; }
  const char* GetIconName() const { return m_szIconName; }

  Vorlen::TINT32 GetNameTextId() const { return m_iTitleId; }
  Vorlen::TINT32 GetDescriptionTextId() const { return m_oDetails.m_iDescriptionId; }
  const char* GetPictureName() const { return m_szIconName; }
  const char* GetName() const { return m_oDetails.m_szName ? m_oDetails.m_szName : ""; }
  const char* GetStateClassName() const { return m_oDetails.m_szStateClass; }
  Vorlen::TBOOL HasStateClass() const { return m_oDetails.m_szStateClass && m_oDetails.m_szStateClass[0]; }
  Vorlen::TINT32 GetMinPlayers() const { return m_oDetails.m_iMinPlayers; }
  Vorlen::TINT32 GetMaxPlayers() const { return m_oDetails.m_iMaxPlayers; }
  Vorlen::TINT32 GetPartyVariant() const { return m_oDetails.m_iPartyVariant; }
  Vorlen::TINT32 GetNumVariants() const { return m_oDetails.m_iNumVariants; }
  // -1 for a variant without a name or outside them.
  Vorlen::TINT32 GetVariantNameId(Vorlen::TINT32 a_iVariant) const
  {
    return a_iVariant >= 0 && a_iVariant < MAX_VARIANTS ? m_oDetails.m_aiVariantNameIds[a_iVariant] : -1;
  }

private:
  Vorlen::TINT32 m_iTitleId;
  const char* m_szIconName;
  Details m_oDetails;
};
