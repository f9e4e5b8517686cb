// Whack-a-raccoon's pop-ups: the level's timed spawns (characters,
// formations, raccoons, barnbucks), each kind's life frame by frame, the
// bouncing barnbucks, the taunt after a failed level and the resets.
#include "MiniGame/WhackARacc/AWhackARaccGame.h"

#include <initializer_list>

using namespace Vorlen;

namespace {

typedef AWhackARaccPopUp WhackPopUp;

constexpr const char* kWhackUp = "up";
constexpr const char* kWhackIdle = "idle_1";
constexpr const char* kWhackDown = "down";
constexpr const char* kWhackHit = "hit";

// A random free hole; -1 when none is free.
TINT32 WhackFreeHole(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld)
{
  // With every hole taken the random tries below could not succeed, so this case is answered
  // first.
  TBOOL bAny = TFALSE;
  for (const AWhackARaccHole& rHole : a_rGame.m_aHoles) bAny |= !rHole.m_bOccupied;
  if (!bAny) return -1;
  // Drawing again on a taken hole keeps the choice even among the free ones, which stepping on to
  // the next free hole would not. The limit bounds the time spent.
  for (TINT32 iTry = 0; iTry < 1000; iTry++)
  {
    const TINT32 iHole = a_rWorld.RandomInt(AWhackARaccGame::NUM_HOLES);
    if (iHole >= 0 && iHole < AWhackARaccGame::NUM_HOLES && !a_rGame.m_aHoles[iHole].m_bOccupied) return iHole;
  }
  // A generator that keeps missing: the first free hole.
  for (TINT32 iHole = 0; iHole < AWhackARaccGame::NUM_HOLES; iHole++)
    if (!a_rGame.m_aHoles[iHole].m_bOccupied) return iHole;
  return -1;
}

// The pop-up an entry's j-th spawn takes; -1 when none is free.
TINT32 WhackPickPopUp(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 a_iKind, TINT32 a_iCharacter)
{
  // Each character exists once, so it is returned even while it is up; WhackSpawnEntry deals with
  // the move to another hole.
  if (a_iKind == AWhackARaccGame::KIND_CHARACTER) return a_iCharacter;
  if (a_iKind == AWhackARaccGame::KIND_BARNBUCK)
  {
    // A coin counts as free by visibility, not by state. LaunchBarnbuck shows it at once, so the
    // next spawn of the same entry takes another one.
    for (TINT32 i = 0; i < AWhackARaccGame::NUM_BARNBUCKS; i++)
      if (!a_rWorld.IsVisible(AWhackARaccGame::KIND_BARNBUCK, i) && !a_rGame.m_aBarnbucks[i].m_bCollecting) return i;
    return -1;
  }
  // A raccoon that found no hole is still idle and is offered again for the next spawn; one that
  // was placed is already rising and is passed over.
  for (TINT32 i = 0; i < AWhackARaccGame::NUM_RACCOONS; i++)
    if (a_rGame.m_aRaccoons[i].m_iState == WhackPopUp::STATE_IDLE) return i;
  return -1;
}

// An entry in decoded form. m_pFormation is TNULL when the holes are to be random, and
// m_iCharacter counts only for the character kind.
struct WhackSpawn
{
  TINT32 m_iCount;
  const AWhackARaccData::Formation* m_pFormation;
  TINT32 m_iKind;
  TINT32 m_iCharacter;
};

// Reads the entry's code in three ways, in this order: a character code gives that one character,
// another value from 0 up is a number of random spawns, and another negative value names a
// formation. Code 3 means three spawns, while -1 means formation 0 and -3 formation 2. The
// character codes must be tested first, or they would be read as a count or a formation.
WhackSpawn WhackDecode(const AWhackARaccGame& a_rGame, const AWhackARaccData::SpawnEntry& a_rEntry)
{
  switch (a_rEntry.m_iCode)
  {
    case AWhackARaccData::CODE_ULRIC: return {1, TNULL, AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::ULRIC};
    case AWhackARaccData::CODE_ORMOND: return {1, TNULL, AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::ORMOND};
    case AWhackARaccData::CODE_EGG: return {1, TNULL, AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::EGG};
    case AWhackARaccData::CODE_COYOTE: return {1, TNULL, AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::COYOTE};
    default: break;
  }
  // Any other kind value in the data becomes a raccoon.
  TINT32 iKind = a_rEntry.m_iKind == 1 || a_rEntry.m_iKind == 2 ? a_rEntry.m_iKind : TINT32(AWhackARaccGame::KIND_RACCOON);
  if (a_rEntry.m_iCode >= 0) return {a_rEntry.m_iCode, TNULL, iKind, AWhackARaccGame::ULRIC};
  // A formation outside the table spawns nothing.
  const AWhackARaccData::Formation* pFormation = a_rGame.m_pData->GetFormation(-(a_rEntry.m_iCode + 1));
  return {pFormation ? pFormation->m_iCount : 0, pFormation, iKind, AWhackARaccGame::ULRIC};
}

// The hole of spawn j: random, or the formation's; -1 to skip.
TINT32 WhackSpawnHole(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, const AWhackARaccData::SpawnEntry& a_rEntry, const WhackSpawn& a_rSpawn,
                      TINT32 a_iJ)
{
  const TBOOL bFormation = a_rEntry.m_iCode < 0 && a_rSpawn.m_iKind != AWhackARaccGame::KIND_CHARACTER && a_rSpawn.m_pFormation;
  if (!bFormation) return WhackFreeHole(a_rGame, a_rWorld);
  // a_iJ stays below the formation's count, because WhackDecode made that the loop limit in
  // WhackSpawnEntry.
  const TINT32 iHole = a_rSpawn.m_pFormation->m_aiHoles[a_iJ];
  // A formation hole that is taken is dropped, not replaced by another, so the pattern may come up
  // with gaps but never shifted.
  if (iHole < 0 || iHole >= AWhackARaccGame::NUM_HOLES || a_rGame.m_aHoles[iHole].m_bOccupied) return -1;
  return iHole;
}

// Carries out one level entry: decode it, then for each spawn pick a pop-up, give it an up time,
// find a hole, and tie the two together. A spawn lacking a pop-up or a hole is skipped and the
// rest go on.
void WhackSpawnEntry(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, AWhackARaccData::SpawnEntry& a_rEntry)
{
  // Set before any spawn is tried, so an entry gets a single chance: what finds no hole now is not
  // retried on later frames.
  a_rEntry.m_iSpawned = 1;
  const WhackSpawn oSpawn = WhackDecode(a_rGame, a_rEntry);
  // Its maximum up time serves entries whose own is 0. With a maximum of 2.0, a random 0.5 gives
  // 0.5 * 1.95 + 0.05 = 1.025.
  const AWhackARaccData::Level& rLevel = a_rGame.GetLevel();
  // The second limit keeps a huge count in the level data from holding up the frame.
  for (TINT32 j = 0; j < oSpawn.m_iCount && j < AWhackARaccGame::NUM_HOLES * 4; j++)
  {
    const TINT32 iIndex = WhackPickPopUp(a_rGame, a_rWorld, oSpawn.m_iKind, oSpawn.m_iCharacter);
    WhackPopUp* pPopUp = a_rGame.GetPopUp(oSpawn.m_iKind, iIndex);
    if (!pPopUp) continue;
    // The up time is the pop-up's even when no hole takes it: a character
    // still up stays up for the new time.
    pPopUp->m_fTimer = a_rEntry.m_fUpTime != 0.0f ? a_rEntry.m_fUpTime : a_rWorld.RandomFloat() * (rLevel.m_fMaxUpTime - 0.05f) + 0.05f;
    const TINT32 iHole = WhackSpawnHole(a_rGame, a_rWorld, a_rEntry, oSpawn, j);
    if (iHole < 0) continue;
    AWhackARaccHole& rHole = a_rGame.m_aHoles[iHole];
    // A character spawned again while up leaves its old hole: a mark left
    // there would let a swing at the empty hole hit it in the new one.
    if (oSpawn.m_iKind == AWhackARaccGame::KIND_CHARACTER && pPopUp->m_iState != WhackPopUp::STATE_IDLE && pPopUp->m_iHole >= 0 &&
        pPopUp->m_iHole < AWhackARaccGame::NUM_HOLES && pPopUp->m_iHole != iHole)
      a_rGame.m_aHoles[pPopUp->m_iHole].Free();
    // ResolveImpact finds its victim through these three fields, and the pop-up's m_iHole points
    // back for the release. Both directions have to be set together.
    rHole.m_bOccupied = TTRUE;
    rHole.m_iOccupant = iIndex;
    rHole.m_iKind = oSpawn.m_iKind;
    pPopUp->m_vPosition = rHole.m_vPosition;
    if (oSpawn.m_iKind == AWhackARaccGame::KIND_CHARACTER) pPopUp->m_vPosition.y -= 0.05f;
    // Position, state and hole come before the launch, because LaunchBarnbuck reads the position
    // and replaces the rising state with STATE_UP.
    pPopUp->m_iState = WhackPopUp::STATE_RISING;
    pPopUp->m_iHole = iHole;
    if (oSpawn.m_iKind == AWhackARaccGame::KIND_BARNBUCK)
      AWhackARaccRules::LaunchBarnbuck(a_rGame, a_rWorld, iIndex);
    else if (a_rWorld.HasAnimation(oSpawn.m_iKind, iIndex, kWhackUp))
      a_rWorld.Queue(oSpawn.m_iKind, iIndex, kWhackUp);
  }
}

// Frees the hole without asking who is in it, so call it only while the pop-up still owns that
// hole. m_iHole keeps its old value, which means nothing once the pop-up is idle; WhackSpawnEntry
// checks the state for that reason.
void WhackFreeHoleOf(AWhackARaccGame& a_rGame, const WhackPopUp& a_rPopUp)
{
  if (a_rPopUp.m_iHole >= 0 && a_rPopUp.m_iHole < AWhackARaccGame::NUM_HOLES) a_rGame.m_aHoles[a_rPopUp.m_iHole].Free();
}

// A character's step; true when it is finished.
TBOOL WhackCharacterStep(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 c, TFLOAT a_fDeltaTime)
{
  WhackPopUp& rPopUp = a_rGame.m_aCharacters[c];
  const TINT32 k = AWhackARaccGame::KIND_CHARACTER;
  switch (rPopUp.m_iState)
  {
    case WhackPopUp::STATE_HIT:
      // The release takes two calls: the stopped clip leads to STATE_FINISHED, and the next call
      // reports the character as done.
      if (a_rWorld.IsStopped(k, c, kWhackHit)) rPopUp.m_iState = WhackPopUp::STATE_FINISHED;
      return TFALSE;
    case WhackPopUp::STATE_FINISHED: return TTRUE;
    case WhackPopUp::STATE_RISING:
      if (!a_rWorld.IsStopped(k, c, kWhackUp)) return TFALSE;
      rPopUp.m_iState = WhackPopUp::STATE_UP;
      if (a_rWorld.HasAnimation(k, c, kWhackIdle)) a_rWorld.Queue(k, c, kWhackIdle);
      // The handle is kept so that WhackHitUlric can stop this cue when he is struck.
      if (c == AWhackARaccGame::ULRIC) a_rGame.m_iUlricCue = a_rWorld.PlayCue(319);
      return TFALSE;
    case WhackPopUp::STATE_UP:
      rPopUp.m_fTimer -= a_fDeltaTime;
      if (rPopUp.m_fTimer > 0.0f) return TFALSE;
      rPopUp.m_iState = WhackPopUp::STATE_GOING_DOWN;
      if (a_rWorld.HasAnimation(k, c, kWhackDown)) a_rWorld.Queue(k, c, kWhackDown);
      return TFALSE;
    case WhackPopUp::STATE_GOING_DOWN:
      if (!a_rWorld.IsStopped(k, c, kWhackDown)) return TFALSE;
      // Letting a character escape spoils a clean level only if hitting it would have earned
      // points; one worth zero or less may leave freely.
      if (a_rGame.GetCharacterValue(c) > 0) a_rGame.GetCurrentPlayer().m_bClean = TFALSE;
      return TTRUE;
    default: return TFALSE;
  }
}

// Runs the same states as WhackCharacterStep, but returns the raccoon to idle and frees its hole
// itself. A hit raccoon leaves by way of STATE_FINISHED, one that was missed by way of
// STATE_GOING_DOWN, and only the second clears the clean flag.
void WhackRaccoonStep(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 r, TFLOAT a_fDeltaTime)
{
  WhackPopUp& rPopUp = a_rGame.m_aRaccoons[r];
  const TINT32 k = AWhackARaccGame::KIND_RACCOON;
  switch (rPopUp.m_iState)
  {
    case WhackPopUp::STATE_HIT:
      if (a_rWorld.IsStopped(k, r, kWhackHit)) rPopUp.m_iState = WhackPopUp::STATE_FINISHED;
      break;
    case WhackPopUp::STATE_FINISHED:
      rPopUp.m_iState = WhackPopUp::STATE_IDLE;
      WhackFreeHoleOf(a_rGame, rPopUp);
      break;
    case WhackPopUp::STATE_RISING:
      // UpdateRaccoons shows the model after the step, so a hidden raccoon that has just spawned
      // waits at least one call here, even if its clip reads as stopped.
      if (a_rWorld.IsVisible(k, r) && a_rWorld.IsStopped(k, r, kWhackUp))
      {
        rPopUp.m_iState = WhackPopUp::STATE_UP;
        a_rWorld.Queue(k, r, kWhackIdle);
      }
      break;
    case WhackPopUp::STATE_UP:
      rPopUp.m_fTimer -= a_fDeltaTime;
      if (rPopUp.m_fTimer > 0.0f) break;
      rPopUp.m_iState = WhackPopUp::STATE_GOING_DOWN;
      a_rWorld.Queue(k, r, kWhackDown);
      break;
    case WhackPopUp::STATE_GOING_DOWN:
      if (!a_rWorld.IsStopped(k, r, kWhackDown)) break;
      rPopUp.m_iState = WhackPopUp::STATE_IDLE;
      WhackFreeHoleOf(a_rGame, rPopUp);
      a_rGame.GetCurrentPlayer().m_bClean = TFALSE;
      break;
    default: break;
  }
}

// Moves a coin whose y grows downwards: negative velocity rises, positive falls. Phase 1 bounces
// for the up time, phase 2 is a last small hop, and phase 3 drops through the floor until the coin
// is hidden.
void WhackBounce(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 b, TFLOAT a_fDeltaTime)
{
  WhackPopUp& rPopUp = a_rGame.m_aBarnbucks[b];
  const TFLOAT fY = rPopUp.m_oMatrix.GetTranslation().y;
  TFLOAT fNewY = fY + a_fDeltaTime * rPopUp.m_fVelocity;
  rPopUp.m_fBounceTime += a_fDeltaTime;
  // The pull grows with the time since the last bounce, which adds up to about 10 * t * t. The
  // launch velocity of -2.8 is used up after roughly 0.53.
  rPopUp.m_fVelocity += 20.0f * rPopUp.m_fBounceTime * a_fDeltaTime;
  // Once set it stays set until the next launch, so a short up time cannot end the flight before
  // the coin has reached its top.
  rPopUp.m_bApex = rPopUp.m_bApex || rPopUp.m_fVelocity >= -0.001f;
  // A launch starts below the floor line, so without the velocity test the first step would snap
  // the coin to the floor and cut off its rise. Phase 3 is left out so that it can fall through.
  if (fNewY > rPopUp.m_vFloor.y && rPopUp.m_fVelocity > 0.0f && rPopUp.m_iPhase != 3)
  {
    fNewY = rPopUp.m_vFloor.y;
    // Landing at 2.0 sends the coin back up at 0.5 in phase 1 and at 1.0 in phase 2. Restarting
    // the bounce time makes the pull build up from nothing again.
    rPopUp.m_fVelocity *= rPopUp.m_iPhase == 2 ? -0.5f : -0.25f;
    rPopUp.m_fBounceTime = 0.0f;
  }
  // Half a unit below the floor the coin is done; returning here keeps the code below from moving
  // a hidden coin.
  if (rPopUp.m_iPhase == 3 && fNewY > rPopUp.m_vFloor.y + 0.5f)
  {
    AWhackARaccRules::HideBarnbuck(a_rGame, a_rWorld, b);
    return;
  }
  rPopUp.m_oMatrix.GetTranslation().y = fNewY;
  rPopUp.m_oMatrix.RotateZ(10.5f * a_fDeltaTime);
  a_rWorld.SetModelMatrix(AWhackARaccGame::KIND_BARNBUCK, b, rPopUp.m_oMatrix);
  rPopUp.m_fTimer -= a_fDeltaTime;
  if (rPopUp.m_fTimer >= 0.0f || !rPopUp.m_bApex) return;
  // The hop lasts until the timer passes -0.1. At -0.05 the coin enters phase 2; a coin that
  // reaches its top only when the timer is at -0.3 skips the hop and drops.
  if (rPopUp.m_fTimer >= -0.1f)
  {
    // The push is given on entry alone; repeated each frame it would hold the coin at a steady
    // climb.
    if (rPopUp.m_iPhase != 2) rPopUp.m_fVelocity = -1.0f;
    rPopUp.m_iPhase = 2;
  }
  else
    rPopUp.m_iPhase = 3;
}

}  // namespace

// Any kind other than character and barnbuck is looked up as a raccoon. An index outside the list
// gives TNULL, which covers the -1 of WhackPickPopUp.
AWhackARaccPopUp* AWhackARaccGame::GetPopUp(TINT32 a_iKind, TINT32 a_iIndex)
{
  if (a_iKind == KIND_CHARACTER) return a_iIndex >= 0 && a_iIndex < NUM_CHARACTERS ? &m_aCharacters[a_iIndex] : TNULL;
  if (a_iKind == KIND_BARNBUCK) return a_iIndex >= 0 && a_iIndex < NUM_BARNBUCKS ? &m_aBarnbucks[a_iIndex] : TNULL;
  return a_iIndex >= 0 && a_iIndex < NUM_RACCOONS ? &m_aRaccoons[a_iIndex] : TNULL;
}

TINT32 AWhackARaccGame::GetCharacterValue(TINT32 a_iCharacter) const
{
  // Position c holds the number of the integer setting with character c's points, so character 1
  // reads setting 2. The list must follow the order of the character ids.
  static constexpr TINT32 s_aiInts[NUM_CHARACTERS] = {4, 2, 3, 1};
  return a_iCharacter >= 0 && a_iCharacter < NUM_CHARACTERS ? GetInt(s_aiInts[a_iCharacter]) : 0;
}

namespace AWhackARaccRules {

// Looks through the whole list each time, so entries need not be sorted and a long frame catches
// up on all that are due: at 5.0, entries for 4.8 and 5.0 go off and one for 5.1 waits. The
// spawned mark is written into the level data itself, hence the non-const reference.
void UpdateSpawns(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TFLOAT a_fElapsed)
{
  AWhackARaccData::Level& rLevel = a_rGame.GetLevel();
  for (TINT32 i = 0; i < rLevel.m_iNumEntries; i++)
  {
    AWhackARaccData::SpawnEntry& rEntry = rLevel.m_pEntries[i];
    if (rEntry.m_fTime <= a_fElapsed && !rEntry.m_iSpawned) WhackSpawnEntry(a_rGame, a_rWorld, rEntry);
  }
}

// Placing and showing follow the step, so a raccoon that turns idle disappears in the same call.
void UpdateRaccoons(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  for (TINT32 r = 0; r < AWhackARaccGame::NUM_RACCOONS; r++)
  {
    WhackRaccoonStep(a_rGame, a_rWorld, r, a_fDeltaTime);
    const WhackPopUp& rPopUp = a_rGame.m_aRaccoons[r];
    a_rWorld.PlaceModel(AWhackARaccGame::KIND_RACCOON, r, rPopUp.m_vPosition);
    a_rWorld.SetVisible(AWhackARaccGame::KIND_RACCOON, r, rPopUp.m_iState != WhackPopUp::STATE_IDLE);
  }
}

void UpdateCharacters(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  for (TINT32 c = 0; c < AWhackARaccGame::NUM_CHARACTERS; c++)
  {
    WhackPopUp& rPopUp = a_rGame.m_aCharacters[c];
    // An idle character's step returns TFALSE, so the release happens once per appearance.
    // Repeating it would free a hole that may since have gone to another pop-up.
    if (WhackCharacterStep(a_rGame, a_rWorld, c, a_fDeltaTime))
    {
      rPopUp.m_iState = WhackPopUp::STATE_IDLE;
      WhackFreeHoleOf(a_rGame, rPopUp);
    }
    a_rWorld.PlaceModel(AWhackARaccGame::KIND_CHARACTER, c, rPopUp.m_vPosition);
    a_rWorld.SetVisible(AWhackARaccGame::KIND_CHARACTER, c, rPopUp.m_iState != WhackPopUp::STATE_IDLE);
  }
}

void UpdateBarnbucks(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // A hit coin is the collect flight's to move: bounced here as well it
  // would stay in its hole and drop out of sight instead of reaching the
  // counter.
  for (TINT32 b = 0; b < AWhackARaccGame::NUM_BARNBUCKS; b++)
  {
    // Phase 0 marks a coin that is not in play: HideBarnbuck and ResetLevelState set it, and
    // LaunchBarnbuck ends it.
    const WhackPopUp& rPopUp = a_rGame.m_aBarnbucks[b];
    if (a_rWorld.IsVisible(AWhackARaccGame::KIND_BARNBUCK, b) && rPopUp.m_iState != WhackPopUp::STATE_HIT &&
        rPopUp.m_iState != WhackPopUp::STATE_FINISHED && rPopUp.m_iPhase != 0)
      WhackBounce(a_rGame, a_rWorld, b, a_fDeltaTime);
  }
}

// Expects a valid index and m_vPosition already set to the hole's place. With y growing downwards
// and the hole at 1.0, the coin starts at 1.5, climbs to about 0.5 and then bounces on a floor at
// 0.85.
void LaunchBarnbuck(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 a_iIndex)
{
  WhackPopUp& rPopUp = a_rGame.m_aBarnbucks[a_iIndex];
  a_rWorld.SetVisible(AWhackARaccGame::KIND_BARNBUCK, a_iIndex, TTRUE);
  // The collect effect of an earlier hit left it faded.
  a_rWorld.SetOpacity(AWhackARaccGame::KIND_BARNBUCK, a_iIndex, 1.0f);
  rPopUp.m_oMatrix = TMatrix44::IDENTITY;
  rPopUp.m_oMatrix.SetTranslation(TVector4(rPopUp.m_vPosition.x, rPopUp.m_vPosition.y + 0.5f, rPopUp.m_vPosition.z, 1.0f));
  rPopUp.m_oMatrix.RotateX(1.5707964f);
  rPopUp.m_vFloor = rPopUp.m_vPosition;
  rPopUp.m_vFloor.y -= 0.15f;
  rPopUp.m_fVelocity = -2.8f;
  rPopUp.m_fBounceTime = 0.0f;
  rPopUp.m_iPhase = 1;
  // A coin has no rising clip to wait for, so it counts as up from the start.
  rPopUp.m_iState = WhackPopUp::STATE_UP;
  rPopUp.m_bApex = TFALSE;
  a_rWorld.SetModelMatrix(AWhackARaccGame::KIND_BARNBUCK, a_iIndex, rPopUp.m_oMatrix);
  a_rWorld.SetScale(AWhackARaccGame::KIND_BARNBUCK, a_iIndex, 0.5f);
}

// Ends a coin's turn, whether it dropped out of sight in WhackBounce or finished its collect
// flight. After a hit the hole was given back long before, and may hold something else by now.
void HideBarnbuck(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 a_iIndex)
{
  WhackPopUp& rPopUp = a_rGame.m_aBarnbucks[a_iIndex];
  a_rWorld.SetVisible(AWhackARaccGame::KIND_BARNBUCK, a_iIndex, TFALSE);
  rPopUp.m_iPhase = 0;
  rPopUp.m_iState = WhackPopUp::STATE_IDLE;
  // Its hole is freed only while it still holds it.
  if (rPopUp.m_iHole >= 0 && rPopUp.m_iHole < AWhackARaccGame::NUM_HOLES)
  {
    AWhackARaccHole& rHole = a_rGame.m_aHoles[rPopUp.m_iHole];
    if (rHole.m_iKind == AWhackARaccGame::KIND_BARNBUCK && rHole.m_iOccupant == a_iIndex) rHole.Free();
  }
  rPopUp.m_iHole = -1;
}

// Closes what ResolveImpact began with CollectBarnbuck. Both the flag and the visibility must be
// cleared before WhackPickPopUp offers the coin again. An index out of range is ignored.
void OnBarnbuckCollected(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld, TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= AWhackARaccGame::NUM_BARNBUCKS) return;
  a_rGame.m_aBarnbucks[a_iIndex].m_bCollecting = TFALSE;
  HideBarnbuck(a_rGame, a_rWorld, a_iIndex);
}

// Sends down the characters still showing, then gives each hole n to raccoon n whatever was there
// before. There must be at least as many raccoons as holes.
void StartTaunt(AWhackARaccGame& a_rGame, AWhackARaccWorld& a_rWorld)
{
  for (TINT32 c = 0; c < AWhackARaccGame::NUM_CHARACTERS; c++)
  {
    WhackPopUp& rPopUp = a_rGame.m_aCharacters[c];
    // Characters that are idle or already leaving are passed over, so their down clip is not
    // queued a second time.
    if (rPopUp.m_iState == WhackPopUp::STATE_IDLE || rPopUp.m_iState == WhackPopUp::STATE_GOING_DOWN ||
        a_rWorld.IsPlaying(AWhackARaccGame::KIND_CHARACTER, c, kWhackDown))
      continue;
    a_rWorld.Queue(AWhackARaccGame::KIND_CHARACTER, c, kWhackDown);
    rPopUp.m_iState = WhackPopUp::STATE_GOING_DOWN;
  }
  for (TINT32 n = 0; n < AWhackARaccGame::NUM_HOLES; n++)
  {
    AWhackARaccHole& rHole = a_rGame.m_aHoles[n];
    rHole.m_bOccupied = TTRUE;
    rHole.m_iKind = AWhackARaccGame::KIND_RACCOON;
    rHole.m_iOccupant = n;
    WhackPopUp& rRaccoon = a_rGame.m_aRaccoons[n];
    rRaccoon.m_vPosition = rHole.m_vPosition;
    rRaccoon.m_iState = WhackPopUp::STATE_RISING;
    rRaccoon.m_iHole = n;
    // Once this time is up, WhackRaccoonStep takes the raccoon down like any other.
    rRaccoon.m_fTimer = a_rGame.GetFloat(5);
    if (a_rWorld.HasAnimation(AWhackARaccGame::KIND_RACCOON, n, kWhackUp)) a_rWorld.Queue(AWhackARaccGame::KIND_RACCOON, n, kWhackUp);
  }
}

// Both forms clear pop-ups, holes, cooldowns and Ulric's sound handles. A full reset also gives
// every player a fresh record and zeroes the dials; otherwise scores and lives carry over.
void ResetLevelState(AWhackARaccGame& a_rGame, TBOOL a_bFull)
{
  for (WhackPopUp* pList : {a_rGame.m_aBarnbucks, a_rGame.m_aRaccoons, a_rGame.m_aCharacters})
  {
    // In the list the arrays are plain pointers without a size, so the length is found again by
    // comparing addresses.
    const TINT32 iCount = pList == a_rGame.m_aBarnbucks ? AWhackARaccGame::NUM_BARNBUCKS
                          : pList == a_rGame.m_aRaccoons ? AWhackARaccGame::NUM_RACCOONS
                                                         : AWhackARaccGame::NUM_CHARACTERS;
    for (TINT32 i = 0; i < iCount; i++)
    {
      pList[i].m_iState = WhackPopUp::STATE_IDLE;
      pList[i].m_vPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
      pList[i].m_iPhase = 0;
      pList[i].m_iHole = -1;
    }
  }
  for (AWhackARaccHole& rHole : a_rGame.m_aHoles)
  {
    rHole.Free();
    rHole.m_iKind = AWhackARaccGame::KIND_RACCOON;
    rHole.m_fCooldown = 0.0f;
  }
  a_rGame.m_fGlobalCooldown = 0.0f;
  a_rGame.m_iUlricCry = -1;
  a_rGame.m_iUlricCue = -1;
  for (AWhackARaccPlayer& rPlayer : a_rGame.m_aPlayers)
  {
    // Kept because the record is overwritten with defaults next; the partial reset puts it back
    // and then changes only the fields below.
    const AWhackARaccPlayer oKept = rPlayer;
    rPlayer = AWhackARaccPlayer();
    if (a_bFull)
    {
      rPlayer.m_iLives = a_rGame.GetInt(5);
      continue;
    }
    rPlayer = oKept;
    rPlayer.m_iRow = rPlayer.m_iColumn = 1;
    rPlayer.m_bClean = TTRUE;
    // Agrees with the centred cursor when holes are counted row by row: 1 * 3 + 1 = 4.
    rPlayer.m_iTargetHole = 4;
    rPlayer.m_fRingPhase = 0.0f;
    rPlayer.m_iSwingState = 0;
  }
  // A partial reset keeps the level score, so the dials keep their angles; zeroed, they would turn
  // all the way up to the same digits again.
  if (a_bFull)
    for (TFLOAT& rfAngle : a_rGame.m_afDialAngles) rfAngle = 0.0f;
}

}  // namespace AWhackARaccRules
