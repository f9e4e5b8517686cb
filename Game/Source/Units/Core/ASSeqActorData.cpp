/*
 * Maps actor names to small integer kinds and back through one fixed table, where a name's
 * position is its kind. Parse takes the name from the property block and stores the kind in the
 * unit type's data, with -1 standing for no kind. Since the numbers are positions, inserting,
 * removing or reordering a name changes the kind of the names after it, which breaks whatever
 * holds kinds as numbers. Near-identical spellings such as "ssveg_vegcnrtl" and "ssveg_vegcntrl"
 * are separate entries with separate kinds, so neither can be merged into the other without
 * shifting the rest.
 */
#include "Units/Core/ASSeqActorData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqActorData, AUnitStaticData, 0, 1)

const char* const ASSeqActorData::ms_aKindNames[NUM_ACTOR_KINDS] = {
    "mastertrack", "parentnodetrack", "ss_camera", "cfp_americanm", "cfp_ormond", "americanm", "ss_ulric", "ss_gslingshot", "ss_marek",
    "ss_ormond", "ss_tamsin", "ss_quadcow", "ss_truck", "ss01_actorb", "ss01_camerab", "ss_vo", "ss_farmer", "ss_pig", "ss_player_quad",
    "ss_sfx", "ss_tovin", "ss_player", "ss_bull", "ss_gen_rac", "ss02_actorb", "ss02_camerab", "ss03_actorb", "ss03_camerab",
    "ss04_camerab", "ss05_actorb", "ss05_camerab", "ss_gen_coyote", "ss06_actorb", "ss06_camerab", "ss07_actorb", "ss07_camerab",
    "ss08_actorb", "ss08_camerab", "ss09_actorb", "ss09_camerab", "ss10_actorb", "ss10_camerab", "ss11_actorb", "ss11_camerab", "ss_mrsp",
    "ss_f_inout_actorb", "ss_f_inout_camerab", "ss01_farmer", "ss_truck_ntrailer", "ss_sbird1", "ss_sbird2", "ss_mrpellow", "ss_gwenda",
    "ss_rennick", "ss_crowd01a", "ss_crowd01b", "ss_crowd01c", "ss_crowd01d", "ss_crowd01e", "ss_crowd02a", "ss_crowd02b", "ss_crowd02c",
    "ss_crowd02d", "ss_crowd02e", "ss_linnea", "ss_tobyn", "ss_gencow", "ss_gengoat", "ss_genrac1", "ss_genrac2", "ss_genrac3", "ss_brodie",
    "ss_leofric", "ss_playerf", "ss_playerf_quad", "ss_pumpkin", "ss_scrate", "ss_genquadcow", "ss_genhen", "ss_fatkid", "ss_copcar",
    "ss_gencoyote1", "ss_gencoyote2", "ss_gencoyote3", "ss_pellowcar", "sstap_actorb", "sstap_camerab", "sstap_playerm", "sstap_alwyn",
    "sstap_gencow", "sswar_actorb", "sswar_camerab", "sswar_ulric", "sswar_ormond", "sswar_puppetormond", "sswar_playerm", "sswar_wacker",
    "sspool_actorb", "sspool_camerab", "sspool_halvard", "sspool_playerm", "ssct_actorb", "ssct_camerab", "ssct_launcher", "ssct_playerm",
    "ssct_tarp", "ssct_fatkid", "ssdart_actorb", "ssdart_camerab", "ssdart_hen01", "ssdart_hen02", "ssdart_hen03", "ssdart_playerm",
    "ssdart_alwyn", "sscop_actorb", "sscop_camerab", "sscop_pellowcar", "sscop_rennick", "sscop_copcar01", "sscop_copcar02", "sscop_tobyn",
    "sscop_brodie", "sscop_playerm", "ssch_actorb", "ssch_camerb", "ssch_playerm", "ssch_bees", "sschdefeat_actorb", "sschdefeat_camerab",
    "sschdefeat_playerm", "sschdefeat_bees", "sschvictory_actorb", "sschvictory_camerab", "sschvictory_playerm", "sschvictory_bees",
    "ssss_actorb", "ssss_camerab", "ssss_glasses", "ssss_playerf", "ssss_playerm", "ssftk_actorb", "ssftk_camerab", "ssftk_pellowcar",
    "ssftk_rennick", "ssftk_tobyn", "ssftk_fatty", "ssftk_girl", "ssftk_brodie", "ssftk_osmund", "ssftk_playerf", "ssftk_playerm",
    "sscc_actorb", "sscc_camerab", "sscc_americanf", "sscc_americanm", "sscc_rennick", "sscc_tobyn", "sscc_genchick01", "sscc_genchick02",
    "sscc_genchick03", "sscc_genchick04", "sscc_genchick05", "sscc_genchick06", "sscc_orla", "sscc_brodie", "ssbr_actorb", "ssbr_camerab",
    "ssbr_actorb_victory", "ssbr_camerab_victory", "ssbr_actorb_defeat", "ssbr_camerab_defeat", "ssbr_rennick", "ssbr_playerm",
    "ssbr_playerm_defeat", "ssbr_playerm_victory", "ssbr_tobyn", "ssccdef_actorb", "ssccdef_camerab", "ssccdef_genchick01",
    "ssccdef_genchick02", "ssccdef_genchick03", "ssccdef_genchick04", "ssccdef_genchick05", "ssccdef_genchick06", "ssccdef_gencoy01",
    "ssccdef_gencoy02", "ssccdef_gencoy03", "ssccdef_genrac01", "ssccdef_genrac02", "ssccdef_genrac03", "ssccdef_orla", "ssccdef_playerf",
    "ssccdef_playerm", "ssef_actorb", "ssef_camerab", "ssef_evilulric01", "ssef_evilulric02", "ssef_evilulric03", "ssef_ulric",
    "ssef_ormond", "ssef_playerf", "ssef_playerm", "ssef_roast01", "ssef_roast02", "ssef_roast03", "ssmj_actorb", "ssmj_camerab",
    "ssmj_gencow", "ssmj_gengoat", "ssmj_genhorse", "ssmj_playerf", "ssmj_playerm", "ssveg_actorb", "ssveg_camerab", "ssveg_americanf",
    "ssveg_americanm", "ssveg_farmer", "ssveg_genrac", "ssveg_vegcnrtl", "ssveg_vegcntrl", "ssveg_sunglasses", "ssveg_vicanddef_actorb",
    "ssveg_vicanddef_camerab", "ssveg_vicanddef_americanm", "ssveg_vicanddef_genrac", "ssveg_vicanddef_sunglasses",
    "ssveg_vicanddef_vegcntrl", "ssveg_vicanddef_farmer", "ssnbo_actorb", "ssnbo_camerab", "sim_marek", "generic_goat_anims",
    "generic_pig_anims", "nightbarn_bull_anims", "halvard_anims", "ssnbc_actorb", "ssnbc_camerab", "ss_thrown", "sim_alwyn", "bull_anims",
    "ssend_actorb", "ssend_camerab", "ssend_playerm", "ssend_alwyn", "ssend_gencow", "ssend_horse", "ssend_halvard", "ssend_tamsin",
    "ss03_crowd01", "ss03_crowd02", "ss03_crowd03", "ss03_crowd04", "ss03_crowd05", "ss03_crowd06", "tovinsgrave", "barndoor",
    "sscc_glasses", "ss04_actorb", "ss_crowd_ss10", "ssbr_marek", "ss01_ulric", "ss01_marek", "ss01_pig", "ssccdef_glasses", "ss_vegskel",
};

// Overwrites the kind on every path, so a value given earlier through SetActorKind does not
// survive a Parse. The result is true even when no kind was found; callers have to look at
// GetActorKind to learn that.
TBOOL ASSeqActorData::Parse(const PBProperties* a_pProperties)
{
  // A null block and a block without the key both end as a null value here, and so share the
  // branch below.
  const PBPropertyValue* pValue = a_pProperties ? a_pProperties->GetProperty("ActorName") : TNULL;
  // The type is tested before GetPString is called, so a number or a block under "ActorName" is
  // treated like a missing key.
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::String)
  {
    m_iActorKind = -1;
    return TTRUE;
  }
  // This calls the static overload that takes a name, not the getter of the same name. A name
  // outside the table also yields -1, so afterwards a misspelt name cannot be told from an absent
  // one.
  m_iActorKind = GetActorKind(pValue->GetPString().GetCString());
  return TTRUE;
}

// Walks the table from the front and stops at the first match. "SS_Camera" differs from entries 0
// and 1, matches "ss_camera" at index 2 despite the case, and returns 2. The whole name must
// match: "ss_cam" finds nothing. A failed search compares against every entry, so a caller that
// needs the kind often should keep the number.
TINT32 ASSeqActorData::GetActorKind(const char* a_szName)
{
  // A null name is answered here because the comparison below needs a real string.
  if (!a_szName) return -1;
  for (TINT32 i = 0; i < NUM_ACTOR_KINDS; i++)
    if (T2String8::CompareNoCase(a_szName, ms_aKindNames[i]) == 0) return i;
  return -1;
}

// The reverse of the name lookup, giving the table's own lower-case spelling. The pointer refers
// to static storage, so the caller must not free it.
const char* ASSeqActorData::GetActorKindName(TINT32 a_iKind)
{
  // The lower bound matters because -1 is an ordinary stored kind; it gives null instead of
  // reading before the table. The last valid kind is 264, and 265 gives null.
  return a_iKind >= 0 && a_iKind < NUM_ACTOR_KINDS ? ms_aKindNames[a_iKind] : TNULL;
}
