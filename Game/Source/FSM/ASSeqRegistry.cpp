/*
 * Holds the fixed table of scripted sequences and looks up a row by its file base name. Two macros
 * fill in the columns that a whole group of rows shares, so a table line gives only what differs.
 * FindRow turns a name into a row index, and GetRow turns that index into the entry.
 */
#include "FSM/ASSeqRegistry.h"

#include "Vorlen/T2String8.h"

using namespace Vorlen;

// Story rows (the title card, a time of day) and the mini-games' intros.
#define SSEQ_REGISTRY_STORY(LIB, TITLE, SEQ, CAM, TERRAIN, PHASE, WEATHER, SET, CARD) {TITLE, LIB, SEQ, CAM, 1, TERRAIN, 0, PHASE, WEATHER, -1, 0, 0, SET, CARD}
// The u## pastes a prefix onto the literal, so "SSCT_Intro" also serves as the 16-bit display name
// u"SSCT_Intro". The first argument must therefore be a plain string literal.
#define SSEQ_REGISTRY_INTRO(LIB, CAM, TERRAIN) {u##LIB, LIB, LIB, CAM, 1, TERRAIN, 1, -1, 0, -1, 0, 0, 2, 0}

// The position is the row index: story rows are 0 to 11 and intros 12 to 28, so inserting or
// moving a line renumbers the sequences after it. Keep NUM_ROWS equal to the number of lines, as a
// missing row would be zero-filled and give FindRow a null name to compare.
const ASSeqRegistryEntry ASSeqRegistry::ms_aRows[NUM_ROWS] = {
    SSEQ_REGISTRY_STORY("SS01_start", u"SS01_start", "SS01_start", "SS01_cameraB", 45, 1, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS02_rac", u"SS02_rac", "SS02_rac", "SS02_cameraB", 46, 2, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS03_story3", u"SS03_story3", "SS03", "SS03_cameraB", 47, 2, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS04_party", u"SS04_party", "SS04", "SS04_cameraB", 48, 4, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS05_story", u"SS05_story", "SS05", "SS05_cameraB", 45, 4, 2, 2, 1),
    SSEQ_REGISTRY_STORY("SS06_story", u"SS06_story", "SS06", "SS06_cameraB", 50, 2, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS07a_stroy", u"SS07a_story", "SS07a", "SS07_cameraB", 51, 4, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS07b_stroy", u"SS07b_story", "SS07b", "SS07_cameraB", 52, 4, 0, 3, 0),
    SSEQ_REGISTRY_STORY("SS08_story", u"SS08_story", "SS08", "SS08_cameraB", 53, 0, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS09_story", u"SS09_story", "SS09", "SS09_cameraB", 54, 3, 0, 2, 1),
    SSEQ_REGISTRY_STORY("SS10_end", u"SS10_end", "SS10", "SS10_cameraB", 55, 4, 0, 2, 0),
    SSEQ_REGISTRY_STORY("SS11_prolog", u"SS11_prologue", "SS11", "SS11_cameraB", 56, 2, 0, 2, 0),
    SSEQ_REGISTRY_INTRO("SSCT_Intro", "SSCT_CameraB", 28),
    SSEQ_REGISTRY_INTRO("SSDART_Intro", "SSDART_CameraB", 43),
    SSEQ_REGISTRY_INTRO("SSPOOL_Intro", "SSPOOL_CameraB", 31),
    SSEQ_REGISTRY_INTRO("SSSS_Intro", "SSSS_CameraB", 0),
    SSEQ_REGISTRY_INTRO("SSTAP_Intro", "SSTAP_CameraB", 33),
    SSEQ_REGISTRY_INTRO("SSWAR_Intro", "SSWAR_CameraB", 32),
    SSEQ_REGISTRY_INTRO("SSFTK_FollowTheKids", "SSFTK_CameraB", 34),
    SSEQ_REGISTRY_INTRO("SSCC_ChasingChicks", "SSCC_CameraB", 37),
    SSEQ_REGISTRY_INTRO("SSBR_Main", "SSBR_CameraB", 0),
    SSEQ_REGISTRY_INTRO("SSCCDef_ChickCoopDefender", "SSCCDef_CameraB", 0),
    SSEQ_REGISTRY_INTRO("SSEF_Main", "SSEF_CameraB", 0),
    SSEQ_REGISTRY_INTRO("SSMJ_Main", "SSMJ_CameraB", 1),
    SSEQ_REGISTRY_INTRO("SSVEG_Intro", "SSVEG_VicAndDef_CameraB", 29),
    SSEQ_REGISTRY_INTRO("SSNBO_main", "SSNBO_CameraB", 0),
    SSEQ_REGISTRY_INTRO("SSNBC_main", "SSNBC_CameraB", 0),
    SSEQ_REGISTRY_INTRO("SSEND_Champ", "SSEND_CameraB", 2),
    SSEQ_REGISTRY_INTRO("SSEND_Detail", "SSEND_CameraB", 2),
};

#undef SSEQ_REGISTRY_STORY
#undef SSEQ_REGISTRY_INTRO

TINT32 ASSeqRegistry::FindRow(const char* a_szFileBase)
{
  // A null name skips the loop and yields -1. The loop has no early exit, so the last duplicate
  // wins; "ss03_STORY3" gives 2.
  TINT32 iRow = -1;
  for (TINT32 i = 0; a_szFileBase && i < NUM_ROWS; i++)
    if (T2String8::CompareNoCase(a_szFileBase, ms_aRows[i].m_szFileBase) == 0) iRow = i;
  return iRow;
}
