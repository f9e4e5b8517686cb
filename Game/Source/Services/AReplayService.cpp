/*
 * Backs Get with a fallback that reports no replay open and drops every change asked of it while
 * no replay service is registered.
 */
#include "Services/AReplayService.h"

using namespace Vorlen;

AReplayService* AReplayService::ms_pService = TNULL;

namespace services {

class ASilentReplays : public AReplayService
{
public:
  TBOOL IsReplayAvailable(const TPString8&, TBOOL) const override { return TFALSE; }
  void SetReplayValues(const TPString8&, TINT32, TINT32, TINT32) override {}
  void ResetReplays() override {}
  void ClearCurrentReplay() override {}
  void CreateMainGameReplayMarkers(TINT32, TINT32) override {}
  void CreateBarnExploreReplayMarkers() override {}
  void DestroyReplayMarkers() override {}
  void HideReplayMarkers() override {}
  void OnDayPhaseChanged(TINT32) override {}
  void SpinReplayMarkers(TFLOAT) override {}
  void UpdateMarkers(TBOOL) override {}
  AReplayableGame* UpdateReplayReach(const TVector4&) override { return TNULL; }
  // The visitor is never called, so whatever a_pUserData points to stays as the caller prepared
  // it.
  void ForEachChallengeShown(TINT32, TINT32, t_ChallengeVisitor, void*) const override {}
  // False without touching the quick save: neither its buffer nor its cursor moves.
  TBOOL Save(AHackedQuickSave&, TINT32) override { return TFALSE; }
  TBOOL Load(AHackedQuickSave&, TINT32) override { return TFALSE; }
};

}  // namespace services

AReplayService::~AReplayService()
{
  // A service replaced through Set before it dies must not unregister its successor.
  if (ms_pService == this) ms_pService = TNULL;
}

AReplayService& AReplayService::Silent()
{
  static services::ASilentReplays s_oSilent;
  return s_oSilent;
}
