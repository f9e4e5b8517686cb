// A small registry of fake mini-games for the screens' tests, registered with
// the mini-game manager in place of its own (the one in place, or one made
// for the registry's lifetime).
//
//   testsupport::TMiniGameRegistry oGames;              // the default five
//   oGames->GetNumAnticsMiniGames();                     // the manager
#pragma once

#include <memory>
#include <vector>

#include "MiniGame/AMiniGameManager.h"

namespace testsupport {

class TMiniGameRegistry
{
public:
  struct Entry
  {
    const char* m_szName;
    const char* m_szStateClass;  // null: no state class yet
    Vorlen::TINT32 m_iPartyVariant;
    Vorlen::TINT32 m_iNumVariants;
    Vorlen::TINT32 m_iMinPlayers;
    Vorlen::TINT32 m_iMaxPlayers;
  };
  // Title ids 700 + i, description ids 800 + i, variant names 900 + 10 i + v,
  // the picture "Icon_MiniGame".
  static constexpr Vorlen::TINT32 FIRST_TITLE = 700;
  static constexpr Vorlen::TINT32 FIRST_DESCRIPTION = 800;
  static constexpr Vorlen::TINT32 FIRST_VARIANT_NAME = 900;

  // Darts (party, 2 to 4 players), pool (3 variants, not in the party
  // list), gate crash (party, 1 to 4), an unfinished game without a state
  // class (party) and cow tipping (party variant 2).
  static std::vector<Entry> DefaultEntries()
  {
    return {{"ADartsMiniGameState", "ADartsMiniGameState", 0, 1, 2, 4},
            {"APastRelPoolMiniGameState", "APastRelPoolMiniGameState", -1, 3, 1, 2},
            {"AGateCrashMiniGameState", "AGateCrashMiniGameState", 1, 1, 1, 4},
            {"AUnfinishedMiniGameState", nullptr, 0, 1, 1, 1},
            {"ACowTippingMiniGameState", "ACowTippingMiniGameState", 2, 3, 1, 1}};
  }

  // The manager's own games make way for the registry's (and come back when
  // the registry goes, for a manager it did not make).
  explicit TMiniGameRegistry(const std::vector<Entry>& a_rEntries = DefaultEntries())
  {
    if (!AMiniGameManager::GetSingleton()) m_pOwnManager = std::make_unique<AMiniGameManager>();
    Manager().RemoveAllMiniGames();
    m_aMiniGames.reserve(a_rEntries.size());
    for (size_t i = 0; i < a_rEntries.size(); i++)
    {
      const Entry& rEntry = a_rEntries[i];
      auto pMiniGame = std::make_unique<AMiniGame>();
      pMiniGame->m_szName = rEntry.m_szName;
      pMiniGame->m_szStateClass = rEntry.m_szStateClass;
      pMiniGame->m_iTitleId = FIRST_TITLE + Vorlen::TINT32(i);
      pMiniGame->m_iDescriptionId = FIRST_DESCRIPTION + Vorlen::TINT32(i);
      pMiniGame->m_szIconName = "Icon_MiniGame";
      pMiniGame->m_szInstructionPicture = "Place_Holder";
      pMiniGame->m_iMinPlayers = rEntry.m_iMinPlayers;
      pMiniGame->m_iMaxPlayers = rEntry.m_iMaxPlayers;
      pMiniGame->m_iFillCount = rEntry.m_iMinPlayers;
      pMiniGame->m_iNumPlayers = rEntry.m_iMaxPlayers;
      pMiniGame->m_iPartyVariant = rEntry.m_iPartyVariant;
      pMiniGame->m_iNumVariants = rEntry.m_iNumVariants;
      for (Vorlen::TINT32 v = 0; v < AMiniGame::MAX_VARIANTS; v++) pMiniGame->m_aiVariantNameIds[v] = FIRST_VARIANT_NAME + 10 * Vorlen::TINT32(i) + v;
      Manager().AddMiniGame(pMiniGame.get());
      m_aMiniGames.push_back(std::move(pMiniGame));
    }
  }
  ~TMiniGameRegistry()
  {
    if (m_pOwnManager || !AMiniGameManager::GetSingleton()) return;
    Manager().RemoveAllMiniGames();
    Manager().RegisterMiniGames();
  }

  AMiniGameManager& Manager() { return *AMiniGameManager::GetSingleton(); }
  AMiniGameManager* operator->() { return AMiniGameManager::GetSingleton(); }
  AMiniGame& Get(Vorlen::TINT32 a_iIndex) { return *m_aMiniGames[size_t(a_iIndex)]; }
  // A game of the test's own, registered after the others: its index.
  Vorlen::TINT32 Add(const AMiniGame& a_rMiniGame)
  {
    m_aMiniGames.push_back(std::make_unique<AMiniGame>(a_rMiniGame));
    return Manager().AddMiniGame(m_aMiniGames.back().get());
  }

private:
  std::unique_ptr<AMiniGameManager> m_pOwnManager;
  std::vector<std::unique_ptr<AMiniGame>> m_aMiniGames;
};

}  // namespace testsupport
