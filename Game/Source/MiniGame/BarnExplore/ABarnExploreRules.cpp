/*
 * Answers the barn-explore state's questions about floors, the ladder, goals, character placement,
 * skins and saved dishes. It keeps no changing state of its own: the ladder, the skin counter and
 * the barn flags come in by reference and are updated in place. Naming a character takes two
 * steps: LocatorBaseName turns a bone name into a lower-case base name, and ResolveNpcName
 * rewrites such a name in the same buffer into a unit type. Both expect that buffer to hold
 * NAME_SIZE characters.
 */
#include "MiniGame/BarnExplore/ABarnExploreRules.h"

#include <cstring>

#include "Math/TRandom.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace BarnExploreRules {

namespace {

TBOOL BarnRulesStartsWith(const char* a_szText, const char* a_szStart)
{
  return std::strncmp(a_szText, a_szStart, std::strlen(a_szStart)) == 0;
}

TBOOL BarnRulesSame(const char* a_szA, const char* a_szB)
{
  // A null on either side counts as different, so callers may pass optional names and null list
  // entries.
  return a_szA && a_szB && T2String8::CompareNoCase(a_szA, a_szB) == 0;
}

void BarnRulesLower(char* a_szText)
{
  for (char* p = a_szText; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
}

}  // namespace

TINT32 ChooseFloorLevel(TFLOAT a_fY, TINT32 a_iCurrent)
{
  // The result is a change, not the level itself: Y 0 gives 1 from the basement but -1 when
  // already on the main floor.
  if (a_fY > BASEMENT_HEIGHT) return a_iCurrent != LEVEL_BASEMENT ? LEVEL_BASEMENT : -1;
  if (a_fY > LOFT_HEIGHT && a_fY < BASEMENT_HEIGHT) return a_iCurrent != LEVEL_MAIN_FLOOR ? LEVEL_MAIN_FLOOR : -1;
  if (a_fY < LOFT_HEIGHT) return a_iCurrent != LEVEL_LOFT ? LEVEL_LOFT : -1;
  return -1;
}

TBOOL AdvanceLadder(LadderDrop& a_rLadder, TFLOAT a_fDeltaTime)
{
  if (!a_rLadder.m_bDropping) return TFALSE;
  // The offset moves by the speed from before this frame's acceleration. From rest with steps of
  // 0.5, the calls leave offset 0 and speed 2, then 1 and 4; the third reaches 3, is set back to 2
  // and turns speed 6 into -3.
  a_rLadder.m_fOffset += a_fDeltaTime * a_rLadder.m_fSpeed;
  a_rLadder.m_fSpeed += a_fDeltaTime * LADDER_ACCELERATION;
  if (a_rLadder.m_fOffset <= LADDER_DROP) return TFALSE;
  // Without this reset a slow rebound could still be past the bottom next frame, and its speed
  // would be reversed again.
  a_rLadder.m_fOffset = LADDER_DROP;
  a_rLadder.m_fSpeed *= LADDER_BOUNCE;
  if (a_rLadder.m_fSpeed > -LADDER_STOP_SPEED && a_rLadder.m_fSpeed < LADDER_STOP_SPEED)
  {
    a_rLadder.m_bDropping = TFALSE;
    a_rLadder.m_fSpeed = 0.0f;
    return TTRUE;
  }
  return TFALSE;
}

const char* GetBenchGoal(TINT32 a_iCounter)
{
  static const char* const s_aszBenches[NUM_GOALS] = {"bench1", "bench2", "bench3", "bench6", "bench4", "bench5"};
  // Out-of-range counters are clamped to the ends: 3 gives "bench6", -1 gives "bench1" and 9 gives
  // "bench5".
  return s_aszBenches[a_iCounter < 0 ? 0 : a_iCounter >= NUM_GOALS ? NUM_GOALS - 1 : a_iCounter];
}

const char* GetDanceGoal(TINT32 a_iCounter)
{
  static const char* const s_aszDances[NUM_GOALS] = {"dance1", "dance2", "dance3", "dance6", "dance4", "dance5"};
  return s_aszDances[a_iCounter < 0 ? 0 : a_iCounter >= NUM_GOALS ? NUM_GOALS - 1 : a_iCounter];
}

TINT32 NextGoalCounter(TINT32 a_iCounter)
{
  return a_iCounter < NUM_GOALS - 1 ? a_iCounter + 1 : NUM_GOALS - 1;
}

TBOOL LocatorBaseName(const char* a_szBone, char* a_szBase)
{
  // Emptied first, so a false result leaves an empty string and not stale text.
  a_szBase[0] = '\0';
  const size_t uiLength = a_szBone ? std::strlen(a_szBone) : 0;
  if (uiLength < 4 || T2String8::CompareNoCase(a_szBone + uiLength - 4, "_loc") != 0) return TFALSE;
  const size_t uiBase = uiLength - 4 < size_t(NAME_SIZE - 1) ? uiLength - 4 : size_t(NAME_SIZE - 1);
  std::memcpy(a_szBase, a_szBone, uiBase);
  a_szBase[uiBase] = '\0';
  BarnRulesLower(a_szBase);
  // The prefix test guarantees at least six characters, so index 6 is inside the text:
  // "Random_02_loc" ends as "random".
  if (BarnRulesStartsWith(a_szBase, "random")) a_szBase[6] = '\0';
  return TTRUE;
}

TBOOL ResolveNpcName(const char* a_szModelType, char* a_szName, TRandom& a_rRandom)
{
  static const char* const s_aszAtTable[4] = {"nb_generic_goat", "nb_generic_hen", "nb_generic_sheep", "nb_generic_pig"};
  static const char* const s_aszElsewhere[5] = {"nb_generic_goat", "nb_generic_sheep", "nb_generic_horse", "nb_generic_pig", "nb_generic_hen"};
  // The source and target overlap, hence memmove; the extra 1 moves the terminator too.
  // "nb_gen_goat2" becomes "gen_goat2", loses its digit below and ends as "nb_generic_goat".
  if (BarnRulesStartsWith(a_szName, "nb_gen")) std::memmove(a_szName, a_szName + 3, std::strlen(a_szName + 3) + 1);
  if (BarnRulesStartsWith(a_szName, "random"))
  {
    const TINT32 iDraw = a_rRandom.GetInt(5);
    const char* szModel = a_szModelType ? a_szModelType : "";
    const TBOOL bAtTable = BarnRulesSame(szModel, "nb_generic_table") || std::strstr(szModel, "booth");
    // The table list has four names, so a draw of 4 has no entry there; the name is left as
    // "random".
    if (bAtTable && iDraw >= 4) return TFALSE;
    T2String8::CopySafe(a_szName, bAtTable ? s_aszAtTable[iDraw] : s_aszElsewhere[iDraw], TUINT32(NAME_SIZE));
  }
  else
  {
    const size_t uiLength = std::strlen(a_szName);
    // Only one trailing digit goes: "goat12" becomes "goat1".
    if (uiLength > 0 && a_szName[uiLength - 1] >= '0' && a_szName[uiLength - 1] <= '9') a_szName[uiLength - 1] = '\0';
  }
  if (BarnRulesStartsWith(a_szName, "gen_"))
  {
    char szRest[NAME_SIZE];
    // The rest is copied out because Format writes into the buffer it would otherwise be reading
    // from.
    T2String8::CopySafe(szRest, a_szName + 4, TUINT32(sizeof(szRest)));
    T2String8::Format(a_szName, NAME_SIZE, "nb_generic_%s", szRest);
  }
  BarnRulesLower(a_szName);
  return TTRUE;
}

TBOOL IsEntryPlaced(TBOOL a_bHasEntry, TUINT32 a_uiFlags, TINT32 a_iFirstTier, TINT32 a_iLastTier, const char* a_szGroup, const PlacementNight& a_rNight)
{
  if (!a_bHasEntry) return TTRUE;
  // Both tier limits are inclusive, and a last tier of 0 means no upper limit: 3 and 0 place the
  // character from tier 3 on.
  if (a_rNight.m_iAbsTier < a_iFirstTier || (a_iLastTier != 0 && a_rNight.m_iAbsTier > a_iLastTier)) return TFALSE;
  // Bit 0x008 keeps an entry off band nights and bit 0x010 restricts it to them, so an entry with
  // both is not placed on any night.
  if ((a_uiFlags & 0x008) && a_rNight.m_bBandNight) return TFALSE;
  if ((a_uiFlags & 0x010) && !a_rNight.m_bBandNight) return TFALSE;
  if ((a_uiFlags & 0x010) && BarnRulesSame(a_szGroup, "band") && a_rNight.m_bStage) return TFALSE;
  return TTRUE;
}

TINT32 PickSkinVariant(const char* const* a_pszVariants, TINT32 a_iCount, TINT32& a_riCounter, const char* a_szPlayer)
{
  if (a_iCount <= 0) return -1;
  for (TINT32 iTry = 0; iTry < a_iCount; iTry++)
  {
    // Brings a counter left by a list of another length, or a negative one, into range while
    // stepping it: with four variants, 7 gives 0 and -1 gives 0.
    a_riCounter = ((a_riCounter % a_iCount) + a_iCount + 1) % a_iCount;
    const char* szVariant = a_pszVariants[a_riCounter];
    if (!a_szPlayer || !szVariant || std::strcmp(szVariant, a_szPlayer) != 0) return a_riCounter;
  }
  // Every variant is the player's: the next one all the same.
  a_riCounter = (a_riCounter + 1) % a_iCount;
  TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: every skin variant is the player's; variant %d taken\n", a_riCounter);
  return a_riCounter;
}

TBOOL CheckEndOfGame(TUINT8& a_ruiBarnFlags, TBOOL a_bChampion, TBOOL a_bDetailed, TINT32 a_iAbsTier, TINT32 a_iEndTier)
{
  // Cleared before the test, so a failed test is not repeated until the bit is set again.
  a_ruiBarnFlags = TUINT8(a_ruiBarnFlags & ~BARN_FLAG_CHECK_END);
  return a_bChampion && a_bDetailed && a_iAbsTier >= a_iEndTier;
}

TBOOL IsBoothDecorationShown(const char* a_szDecoration, const char* const* a_pszProps, TINT32 a_iProps)
{
  // Ten characters are needed for index 9 to be a character and not the terminator.
  if (!a_szDecoration || std::strlen(a_szDecoration) <= 9) return TFALSE;
  char szBooth[32];
  T2String8::Format(szBooth, TINT32(sizeof(szBooth)), "bn_booth_%c_add", a_szDecoration[9]);
  for (TINT32 i = 0; i < a_iProps; i++)
    if (BarnRulesSame(a_pszProps[i], szBooth)) return TTRUE;
  return TFALSE;
}

TINT32 ReadCookedDishes(const TUINT8* a_pData, TUINT32 a_uiSize, CookedDish* a_pDishes, TINT32 a_iMax)
{
  static constexpr TUINT32 s_uiHeader = 5;
  static constexpr TUINT32 s_uiDish = 6;
  if (!a_pData || a_uiSize < s_uiHeader) return 0;
  TUINT32 uiCount;
  // The count starts at byte 1 and is not aligned, so it is copied out rather than read through a
  // pointer.
  std::memcpy(&uiCount, a_pData + 1, sizeof(uiCount));
  // Dividing the room left avoids the overflow that multiplying a huge count by 6 could cause. A
  // 17-byte record has room for (17 - 5) / 6 = 2 dishes.
  if (uiCount > (a_uiSize - s_uiHeader) / s_uiDish)
  {
    TUtil::Log(TUtil::LogType_Warning, "ABarnExploreMinigameState: %u saved dishes do not fit their record; none placed\n", uiCount);
    return 0;
  }
  TINT32 iRead = 0;
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    if (iRead >= a_iMax)
    {
      TUtil::Log(TUtil::LogType_Info, "ABarnExploreMinigameState: %u saved dishes, only %d placed\n", uiCount, a_iMax);
      break;
    }
    // The recipe takes bytes 0 to 3 of a dish and the kind byte 4; byte 5 is skipped.
    const TUINT8* pDish = a_pData + s_uiHeader + i * s_uiDish;
    std::memcpy(&a_pDishes[iRead].m_iRecipe, pDish, sizeof(TINT32));
    a_pDishes[iRead].m_uiKind = pDish[4];
    iRead++;
  }
  return iRead;
}

}  // namespace BarnExploreRules
