// The tapper's rules on a bar of four straight lanes along +x (lane n at
// z = 2n): taps at x = 0, the bar's far ends and the door at x = 10, the
// dest goals at x = 1.5 and start goals at the door; and a scene that
// records what the rules ask of it. A queued animation plays at once; one
// that is "held" keeps playing until the test lets it go.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/TapperDataWriter.h"
#include "Game/MiniGame/MiniGameDataTestSupport.h"
#include "MiniGame/Tapper/ATapperGame.h"

namespace tappertest {

struct TTapperScene : ATapperWorld
{
  using Key = std::pair<int, int>;

  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override
  {
    auto it = m_oPlaying.find({a_iActor, a_iIndex});
    return it != m_oPlaying.end() && it->second == a_szAnimation;
  }
  Vorlen::TBOOL IsQueued(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override { return TFALSE; }
  void Queue(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override { Play(a_iActor, a_iIndex, a_szAnimation); }
  void Play(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const char* a_szAnimation) override
  {
    m_aAnimations.push_back(std::to_string(a_iActor) + ":" + std::to_string(a_iIndex) + ":" + a_szAnimation);
    // One-shot animations end at once unless held.
    if (m_oHeld.count(a_szAnimation) || std::string(a_szAnimation).find("_lp") != std::string::npos)
      m_oPlaying[{a_iActor, a_iIndex}] = a_szAnimation;
    else
      m_oPlaying.erase({a_iActor, a_iIndex});
  }
  void StopAll(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex) override { m_oPlaying.erase({a_iActor, a_iIndex}); }
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4&) override
  {
    m_aCues.push_back(a_iCue);
    return 100 + a_iCue;
  }
  void CreateEffect(Vorlen::TINT32 a_iEffect, const Vorlen::TVector4&, const Vorlen::TVector4&) override { m_aEffects.push_back(a_iEffect); }
  void ShowPoints(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iPoints) override
  {
    m_aPoints.push_back(a_iPoints);
    m_avPointsAt.push_back(a_rPosition);
  }
  void OnLivesChanged(Vorlen::TINT32 a_iDelta) override { m_iLifeRow += a_iDelta; }
  void OnExtraLife() override { m_iExtraLives++; }
  void ShowFillGauge(Vorlen::TBOOL a_bShown, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fMax) override { m_fGauge = a_bShown ? a_fValue : -1.0f; }
  void SetDancerPicture(Vorlen::TBOOL a_bUp) override { m_bPicture = a_bUp; }
  Vorlen::TBOOL IsDancerPictureUp() override { return m_bPicture; }
  void ShowTables(Vorlen::TINT32 a_iLanes) override { m_iTables = a_iLanes; }
  Vorlen::TBOOL FindGoal(const char* a_szName, Vorlen::TVector4& a_rPosition) override
  {
    m_aGoalsTried.push_back(a_szName);
    auto it = m_oGoals.find(a_szName);
    if (it == m_oGoals.end()) return TFALSE;
    a_rPosition = it->second;
    return TTRUE;
  }
  Vorlen::TBOOL IsCountdownRunning() override { return m_bCountdown; }
  void RestartCountdown() override { m_iCountdowns++; }
  void GameOver() override { m_iGameOvers++; }
  Vorlen::TFLOAT GetTime() override { return m_fTime; }
  Vorlen::TFLOAT RandomFloat() override
  {
    m_iRandomFloats++;
    return m_fRandom;
  }
  Vorlen::TINT32 RandomInt(Vorlen::TINT32 a_iUpper) override
  {
    int iRandom = m_iRandom;
    if (!m_aiRandomInts.empty())
    {
      iRandom = m_aiRandomInts.front();
      m_aiRandomInts.erase(m_aiRandomInts.begin());
    }
    return iRandom < a_iUpper ? iRandom : a_iUpper - 1;
  }
  void Place(Vorlen::TINT32 a_iActor, Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing) override
  {
    m_oFacing[{a_iActor, a_iIndex}] = a_rFacing;
  }
  void PauseAmbient(Vorlen::TBOOL a_bPaused) override { m_aAmbient.push_back(a_bPaused); }
  void UpdateLookAt(Vorlen::TFLOAT a_fDeltaTime) override { m_iLookAbouts++; }

  std::map<Key, std::string> m_oPlaying;
  std::set<std::string> m_oHeld;
  std::vector<std::string> m_aAnimations;
  std::vector<int> m_aCues;
  std::vector<int> m_aEffects;
  std::vector<int> m_aPoints;
  std::vector<Vorlen::TVector4> m_avPointsAt;
  // The ambient sounds paused (true) or resumed, in order.
  std::vector<bool> m_aAmbient;
  std::map<std::string, Vorlen::TVector4> m_oGoals;
  std::vector<std::string> m_aGoalsTried;
  int m_iLifeRow = 0;
  int m_iExtraLives = 0;
  int m_iTables = 0;
  int m_iCountdowns = 0;
  int m_iGameOvers = 0;
  int m_iLookAbouts = 0;
  float m_fGauge = -1.0f;
  bool m_bPicture = false;
  bool m_bCountdown = false;
  float m_fTime = 0.0f;
  float m_fRandom = 0.0f;
  // Random floats asked for (one for every customer kind picked).
  int m_iRandomFloats = 0;
  int m_iRandom = 0;
  // Random integers given first, in order, before m_iRandom.
  std::vector<int> m_aiRandomInts;
  // The facing each model was last placed with.
  std::map<Key, Vorlen::TVector4> m_oFacing;
};

inline Vorlen::TVector4 LanePoint(float a_fX, int a_iLane)
{
  return Vorlen::TVector4(a_fX, 0.0f, 2.0f * float(a_iLane), 1.0f);
}

class ATapperRulesTest : public minigamedatatest::MiniGameDataTest
{
protected:
  ATapperRulesTest()
  {
    m_oFile = fixtures::DemoTapperData();
    m_oGame.m_pWorld = &m_oScene;
    TapperLanes& rLanes = m_oGame.m_oLanes;
    for (int l = 1; l <= 4; l++)
    {
      const int i = l - 1;
      rLanes.m_avTap[i] = LanePoint(0.0f, l);
      rLanes.m_avEnd[i] = LanePoint(10.0f, l);
      rLanes.m_avEnemyStart[i] = LanePoint(10.0f, l);
      rLanes.m_avEnemyEnd[i] = LanePoint(1.0f, l);
      rLanes.m_avBeerStart[i] = LanePoint(1.0f, l);
      rLanes.m_avBeerEnd[i] = LanePoint(8.0f, l);
      rLanes.m_avEmptyStart[i] = LanePoint(8.0f, l);
      rLanes.m_avEmptyEnd[i] = LanePoint(1.0f, l);
      rLanes.m_avDest[i] = LanePoint(1.5f, l);
      rLanes.m_avDancerStart[i] = LanePoint(2.0f, l);
      rLanes.m_avDancerEnd[i] = LanePoint(8.0f, l);
      m_oScene.m_oGoals["start" + std::to_string(l)] = LanePoint(10.0f, l);
    }
    m_oGame.m_iNumDestGoals = 4;
  }

  // Loads the file as it stands and starts a game of the humans.
  void Start(int a_iHumans = 1)
  {
    ASSERT_TRUE(m_oData.Load(Write("tapper.kvz", fixtures::WriteTapperData(m_oFile)).c_str()));
    m_oGame.m_pData = &m_oData;
    m_oGame.m_iNumHumans = a_iHumans;
    ATapperRules::StartGame(m_oGame);
    ATapperRules::StartLevel(m_oGame);
  }

  void Frames(int a_iCount, float a_fDeltaTime = 1.0f / 30.0f)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      m_oScene.m_fTime += a_fDeltaTime;
      ATapperRules::UpdateFrame(m_oGame, a_fDeltaTime);
    }
  }

  // No customer in the bar, and none to come.
  void Empty()
  {
    ATapperRules::RemoveAllCustomers(m_oGame);
    m_oGame.m_iSpawned = 1000;
  }

  int ActiveCustomer() const
  {
    for (int c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
      if (m_oGame.m_aCustomers[c].m_bActive) return c;
    return -1;
  }

  // A mug thrown down the lane at the speed, as from the tap.
  int SlideMug(int a_iLane, float a_fSpeed)
  {
    ATapperRules::TakeMug(m_oGame);
    const int m = m_oGame.m_oBartender.m_iMug;
    if (m < 0) return -1;
    m_oGame.m_oBartender.m_iMug = -1;
    TapperMug& rMug = m_oGame.m_aMugs[m];
    rMug.m_iState = TapperMug::SLIDING_FULL;
    rMug.m_iLane = a_iLane;
    rMug.m_vPosition = LanePoint(0.7f, a_iLane);
    rMug.m_vVelocity = Vorlen::TVector4(a_fSpeed, 0.0f, 0.0f, 0.0f);
    rMug.m_bFullShown = TTRUE;
    rMug.m_iPoints = 10;
    return m;
  }

  fixtures::TapperData m_oFile;
  ATapperData m_oData;
  ATapperGame m_oGame;
  TTapperScene m_oScene;
};

}  // namespace tappertest
