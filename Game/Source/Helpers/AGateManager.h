// The gates of the world: swinging gates and barn doors that open about
// their hinge, padlocks that blink and vanish when unlocked, and the tomato
// gate (two fence borders that give way to a launcher tarp). Each gate is a
// scene object built from a terrain locator named "wgate_..."; the open
// state of every gate goes into the quick save.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Render/TSceneObject.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AFunctionTable;
class AModelInstance;
class ATerrainLocatorList;

namespace Vorlen {
class TManagedModel;
}

class AGateManager : public Vorlen::TObject, public Vorlen::TSingleton<AGateManager>
{
  TDECLARE_CLASS(AGateManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_LOADED_MODELS = 5;
  static constexpr Vorlen::TINT32 MAX_NUM_OPENING_GATES = 8;
  static constexpr Vorlen::TINT32 MAX_NUM_GATES = 40;
  static constexpr Vorlen::TINT32 NUM_MODEL_KINDS = 6;
  static constexpr Vorlen::TINT32 NUM_GATE_TYPES = 9;
  static constexpr Vorlen::TINT32 MODEL_PADLOCK = 5;
  // The characters of "wgate_" that name a gate locator.
  static const Vorlen::TUINT32 ms_uiGatePrefixLength;

  class Gate : public Vorlen::TSceneObject
  {
  public:
    Gate() = default;
    // Swings back shut (a padlock reappears); nothing when not open.
    void Close();
    Vorlen::TBOOL IsPadlock() const { return m_iModel == MODEL_PADLOCK; }
    // The world position of the gate (w = 1).
    Vorlen::TVector4 GetPosition() const;

    ACollisionObjectMesh m_oCollision;
    Vorlen::TINT32 m_iModel = -1;
    Vorlen::TINT32 m_iType = NUM_GATE_TYPES;
    Vorlen::TFLOAT m_fAngle = 0.0f;
    Vorlen::TBOOL m_bOpen = TFALSE;
    Vorlen::TBOOL m_bInverted = TFALSE;
    Vorlen::TINT32 m_iNumber = 0;
    const char* m_pszName = TNULL;
    // A locator that named no kind or type (or whose model did not load)
    // leaves its gate uncreated: nothing draws, updates or finds it.
    Vorlen::TBOOL m_bCreated = TFALSE;
    Vorlen::TBOOL m_bHasCollision = TFALSE;
  };

  struct OpeningGate
  {
    Vorlen::TMatrix44 m_oStartMatrix;
    Gate* m_pGate;
    Vorlen::TFLOAT m_fTime;
  };

  // What a gate locator's name says.
  struct GateName
  {
    Vorlen::TINT32 m_iModel;
    Vorlen::TINT32 m_iType;
    Vorlen::TINT32 m_iNumber;
    Vorlen::TFLOAT m_fAngle;
    Vorlen::TBOOL m_bInverted;
  };

  // Builds every gate from the current terrain's locators (none without a
  // terrain) and, in the main game, the tomato gate.
  AGateManager();
  // The same from the given locator list.
  explicit AGateManager(ATerrainLocatorList* a_pList);
  ~AGateManager() override;
  AGateManager(const AGateManager&) = delete;
  AGateManager& operator=(const AGateManager&) = delete;

  void Update(Vorlen::TFLOAT a_fDeltaTime);
  void Render();

  void OpenGate(Gate* a_pGate, Vorlen::TBOOL a_bAnimate);
  void OpenGatesOfType(Vorlen::TINT32 a_iType, Vorlen::TBOOL a_bAnimate);
  void CloseGatesOfType(Vorlen::TINT32 a_iType);
  Vorlen::TBOOL IsGateOpening(const Gate* a_pGate) const;
  Gate* FindGate(Vorlen::TINT32 a_iType, Vorlen::TINT32 a_iNumber);
  Gate* FindGateOfType(Vorlen::TINT32 a_iType);
  Gate* FindClosestPadlock(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT& a_rfBestDistanceSq,
                           Vorlen::TBOOL a_bSkipOpenState);
  Gate* FindNearbyPadlock(Vorlen::TFLOAT a_fMaxDistanceSq);
  Gate* GetNearbyPadlock() const { return m_pNearbyPadlock; }
  Gate* GetGate(Vorlen::TINT32 a_iIndex) { return a_iIndex >= 0 && a_iIndex < m_iNumGates ? &m_pGates[a_iIndex] : TNULL; }
  Vorlen::TINT32 GetNumGates() const { return m_iNumGates; }
  void SetTomatoGateOpen(Vorlen::TBOOL a_bOpen);

  // The first gate of the type is open; false when the type has none.
  Vorlen::TBOOL IsGateOpen(Vorlen::TINT32 a_iType, Vorlen::TINT32) { return IsOpen(FindGateOfType(a_iType)); }

  // 0..8 for the nine type names, 9 for any other text.
  static Vorlen::TINT32 FindGateType(const Vorlen::TPString8& a_rName);
  static Vorlen::TINT32 FindGateType(const char* a_szName);
  // Reads a gate locator's name; false when it names no kind or no type.
  static Vorlen::TBOOL ParseGateName(const char* a_szName, GateName& a_rOut);

  // By type name, or "tomato".
  void OpenGateType(Vorlen::TPString8 a_strName);
  void CloseGateType(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL IsGateOpen(Vorlen::TPString8 a_strName);
  void SetGate(Vorlen::TPString8 a_strName, Vorlen::TBOOL a_bOpen);
  void OpenClosestGate();

  Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);

  Vorlen::TBOOL IsTomatoGateOpen() const { return m_bTomatoGateOpen; }
  AModelInstance* GetTomatoTarp() const { return m_pTomatoTarp; }
  AModelInstance* GetTomatoFence(Vorlen::TINT32 a_iIndex) const { return a_iIndex == 0 ? m_pTomatoFence1 : m_pTomatoFence2; }
  Vorlen::TINT32 GetNumOpeningGates() const { return m_oOpeningGates.Size(); }

  virtual AFunctionTable* GetFunctionTable();
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  static const char* const ms_aszModelNames[NUM_MODEL_KINDS];
  static const char* const ms_aszTypeNames[NUM_GATE_TYPES];
  static AFunctionTable ms_oFunctionTable;

protected:
  Gate* m_pNearbyPadlock;

private:
  static Vorlen::TBOOL IsOpen(const Gate* a_pGate) { return a_pGate && a_pGate->m_bOpen; }
  void CreateGate(Gate& a_rGate, ATerrainLocatorList* a_pList, Vorlen::TINT32 a_iLocator);
  void CreateTomatoGate(ATerrainLocatorList* a_pList);
  // Opens a gate at once (the load and the name-based operations).
  void OpenAtOnce(Gate& a_rGate);
  Vorlen::TBOOL UpdateOpeningGate(OpeningGate& a_rEntry, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL& a_rbPadlockBusy);

  Gate* m_pGates;
  Vorlen::TINT32 m_iNumGates;
  Vorlen::TManagedModel* m_pModels;
  Vorlen::TManagedModel* m_apKindModels[NUM_MODEL_KINDS];
  Vorlen::T2Vector<OpeningGate, MAX_NUM_OPENING_GATES> m_oOpeningGates;
  Vorlen::TMatrix44 m_oMirrorMatrix;
  AModelInstance* m_pTomatoTarp;
  AModelInstance* m_pTomatoFence1;
  AModelInstance* m_pTomatoFence2;
  ACollisionObjectMesh m_oTomatoCollision;
  Vorlen::TBOOL m_bTomatoGateOpen;
  Vorlen::TFLOAT m_fPadlockTimer;
};
