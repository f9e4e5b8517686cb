// The golf game's gopher: its mound steer moves it; the unit leaves a ring
// of twenty sod mounds behind it while it tunnels, each fading with its
// tunnel animation, and throws up five dirt chunks when it surfaces that
// sink again when it dives, strikes or leaves the ground.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TGenericListener.h"

class AAnimatableObject;
class AAnimatableObjectType;

class AGolfGopherUnit : public AAnimatedUnit
{
  TDECLARE_CLASS(AGolfGopherUnit, AAnimatedUnit)

public:
  // Listeners of several breakpoint emitters sharing one receiver and
  // callback.
  class ListenerGroup
  {
  public:
    ListenerGroup(void* a_pReceiver, Vorlen::TGenericListener::t_Callback a_fnCallback) : m_pReceiver(a_pReceiver), m_fnCallback(a_fnCallback) {}
    ~ListenerGroup() { Clear(); }
    ListenerGroup(const ListenerGroup&) = delete;
    ListenerGroup& operator=(const ListenerGroup&) = delete;

    void Add(Vorlen::TGenericEmitter& a_rEmitter);
    void Clear();
    Vorlen::TINT32 GetCount() const;

  private:
    struct ListenerNode : public Vorlen::T2DList<ListenerNode>::Node
    {
      Vorlen::TGenericListener m_oListener;
      Vorlen::TGenericEmitter* m_pEmitter = TNULL;
    };

    void* m_pReceiver;
    Vorlen::TGenericListener::t_Callback m_fnCallback;
    Vorlen::T2DList<ListenerNode> m_oNodes;
  };

  static constexpr Vorlen::TINT32 NUM_SODS = 20;
  static constexpr Vorlen::TINT32 NUM_CHUNKS = 5;
  static constexpr Vorlen::TINT32 NUM_SOD_TYPES = 3;
  // A new sod once the gopher is more than 0.4 from the last.
  static constexpr Vorlen::TFLOAT SOD_SPACING_SQ = 0.16f;
  // A fifth of a turn between chunks.
  static constexpr Vorlen::TFLOAT CHUNK_TURN = 1.2566371f;
  static constexpr Vorlen::TFLOAT SUBMERGE_SPEED = 2.0f;

  AGolfGopherUnit();
  ~AGolfGopherUnit() override;

  // The animated unit's creation, flags 0x04 and 0x08, the sods and chunks,
  // the breakpoint listeners (a breakpoint its sets lack is skipped with a
  // warning).
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The sods and chunks go and the surfacing listeners with them.
  void OnDespawn() override;
  // The steer moves, then the trail, sod fading and the chunks; the
  // movement's result.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fDeltaTime) override;

  // After a teleport: no sod until it has moved away from here.
  void ResetTrail(const Vorlen::TVector4& a_rPosition);
  void ShowChunks();
  void SubmergeChunks();

  static Vorlen::TBOOL OnSurfaceBreakpoint(void* a_pReceiver, void* a_pCaller, void* a_pEvent);
  static Vorlen::TBOOL OnDiveBreakpoint(void* a_pReceiver, void* a_pCaller, void* a_pEvent);

  AAnimatableObject* GetSod(Vorlen::TINT32 a_iIndex) const { return m_apSods[a_iIndex]; }
  AAnimatableObject* GetChunk(Vorlen::TINT32 a_iIndex) const { return m_apChunks[a_iIndex]; }
  Vorlen::TINT32 GetNextSod() const { return m_iNextSod; }
  Vorlen::TBOOL AreChunksShown() const { return m_bChunksShown; }
  const Vorlen::TVector4& GetLastSodPosition() const { return m_vLastSodPosition; }
  const ListenerGroup& GetSurfaceListeners() const { return m_oSurfaceListeners; }
  const ListenerGroup& GetDiveListeners() const { return m_oDiveListeners; }

  // The sod type to use after the last one: a random one of three, moved
  // on by one when it repeats the last.
  static Vorlen::TINT32 NextSodType(Vorlen::TINT32 a_iRandom, Vorlen::TINT32 a_iLastType);

private:
  AAnimatableObject* CreateSod(AAnimatableObjectType* const* a_ppTypes, Vorlen::TINT32& a_riLastType);
  void ConnectBreakpoints();
  void ConnectBreakpoint(ListenerGroup& a_rGroup, const char* a_szName);
  Vorlen::TBOOL IsTunnelling() const;
  Vorlen::TBOOL IsPlaying(AAnimatableObject* a_pObject, const char* a_szName) const;
  void LaySod(const Vorlen::TVector4& a_rPosition, Vorlen::TVector4 a_vFacing);
  void FadeSods();
  void FadeChunks();
  void SinkChunks();
  void MakeDust(const Vorlen::TVector4& a_rPosition) const;

  ListenerGroup m_oSurfaceListeners;
  ListenerGroup m_oDiveListeners;
  AAnimatableObject* m_apSods[NUM_SODS];
  AAnimatableObject* m_apChunks[NUM_CHUNKS];
  Vorlen::TVector4 m_vLastSodPosition;
  Vorlen::TINT32 m_iNextSod;
  Vorlen::TBOOL m_bFlipSod;
  Vorlen::TBOOL m_bChunksShown;
  Vorlen::TINT32 m_pMoveEffect;
  Vorlen::TINT32 m_pMoveChunksEffect;
};
