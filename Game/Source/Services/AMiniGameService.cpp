/*
 * Answers mini-game queries while no service is registered, as an empty table with nothing
 * current. Counts are 0, so loops over the games do not run, and lookups give null or -1. Setters
 * and requests are dropped, so a value set here is not read back later. A registered service takes
 * over through the static pointer and gives it up in its destructor.
 */
#include "Services/AMiniGameService.h"

#include "Vorlen/TPString8.h"

using namespace Vorlen;

AMiniGameService* AMiniGameService::ms_pService = TNULL;

namespace services {

class ASilentMiniGames : public AMiniGameService
{
public:
  TINT32 GetNumMiniGames() const override { return 0; }
  const AMiniGame* GetMiniGame(TINT32) const override { return TNULL; }
  TINT32 FindMiniGame(const char*) const override { return -1; }
  // Null here, while the library and class names are empty strings, so this result needs a null
  // check before use as text.
  const char* GetMiniGameName(TINT32) const override { return TNULL; }
  const char* GetMiniGameLibraryName(TINT32) const override { return ""; }
  const char* GetMiniGameClassName(TINT32) const override { return ""; }
  // Overwrites the caller's string, so an earlier title does not linger.
  void GetMiniGameTitle(TPString8& a_rOut, TINT32) const override { a_rOut = TPString8(); }
  const char* GetInstructionPictureName(TINT32) const override { return ""; }
  TINT32 GetNumAnticsMiniGames() const override { return 0; }
  const AMiniGame* GetAnticsMiniGame(TINT32) const override { return TNULL; }
  TINT32 GetAnticsMiniGameIndex(TINT32) const override { return -1; }
  AMiniGameResult* GetAnticsScoreboard() override { return TNULL; }
  void ResetAnticsResults() override {}
  TINT32 GetCurrentMiniGameID() const override { return -1; }
  TINT32 GetCurrentMiniGameIndex() const override { return -1; }
  const AMiniGame* GetCurrentMiniGame() const override { return TNULL; }
  void SetCurrentMiniGameID(TINT32) override {}
  void ClearCurrentMiniGame() override {}
  TINT32 GetCurrentInstructionTextId() const override { return -1; }
  // Level 0 rather than -1, unlike the game indices above.
  TINT32 GetLevelIndex() const override { return 0; }
  void SetLevelIndex(TINT32) override {}
  void ClearNextMiniGameFlag() override {}
  void SetMiniGameVariant(TINT32) override {}
  void SetQuitRequested(TBOOL) override {}
  void AddRequiredAIPlayers(TINT32) override {}
  const TPString8& GetRequestedMiniGame() const override { return m_strNone; }
  void RequestMiniGame(const TPString8&, TINT32) override {}
  void ClearStartFlag() override {}
  void FindReplayMiniGame(AReplayableGame*) const override {}

private:
  // GetRequestedMiniGame returns a reference, so the string must outlive the call; RequestMiniGame
  // does not change it.
  TPString8 m_strNone;
};

}  // namespace services

AMiniGameService::~AMiniGameService()
{
  if (ms_pService == this) ms_pService = TNULL;
}

AMiniGameService& AMiniGameService::Silent()
{
  static services::ASilentMiniGames s_oSilent;
  return s_oSilent;
}
